// TViewerControl: the text, binary and dump view of one file or string, a framework control over the
// portable TViewerCore. It opens the file (read whole, mapped, or through the read cache), measures
// with its canvas and paints what the core lays out; keys, the mouse, the wheel and the scroll bars
// become the core's calls, and the core's caret, bars and clipboard text reach the system here.
#pragma once

#include "platform/framework/Canvas.h"
#include "platform/framework/Control.h"
#include "viewer/ViewerCore.h"
#include "viewer/ViewerFile.h"

#include <string>
#include <unordered_map>

namespace viewer
{

class TViewerControl
    : public framework::Control
    , public TViewerCore
{
public:
    TViewerControl();
    ~TViewerControl() override;

    // Opens the file and shows it; an empty name or a failed open leaves the control empty, with
    // LastError saying why in the second case.
    void SetFileName(const std::string& name);
    bool MapFile(const std::string& name);
    // Shows the bytes of a string (the core's SetText; the control has no caption).
    void SetText(std::string text) override;
    std::string Text() const override { return {}; }

    // Opens the files; unset, FileOpen.
    TFileOpenFunction OnFileOpen = nullptr;
    // A large file through the read cache even on a local volume (tests).
    TViewerFileAccess fileAccess = TViewerFileAccess::Automatic;

    void SetViewerMode(TViewerControlMode mode);
    // Shows both bars set from the stored positions (the horizontal one only in vcmText).
    void UpdateScrollbars();
    bool CaretShown() const noexcept { return m_caretShown; }

protected:
    void Paint(framework::Canvas& canvas) override;
    void OnSize() override;
    void FontChanged() override;
    void FillCreateParams(CreateParams& params) override;
    void HandleCreated() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnScroll(UINT message, WORD code, int position) override;
    bool WantsKey(std::uint16_t key, unsigned shift) const override;
    bool OnKeyDown(std::uint16_t& key, unsigned shift) override;
    void OnMouseDown(const framework::MouseEvent& event) override;
    void OnMouseMove(unsigned shift, framework::Point point) override;
    void OnMouseUp(const framework::MouseEvent& event) override;
    void UpdateNow() override;
    void ScrollBarMoved(bool vertical) override;
    void PutOnClipboard(const std::string& text) override;
    void ShowCaretChanged() override;
    framework::Color DefaultColor() const override { return framework::kColorWindow; }
    void ViewChanged() override;
    // Paints the dump rows in vcmHex and vcmDec; LineList is empty when it is called.
    virtual void WriteCustom(framework::Canvas& canvas);
    // Draws laid-out lines in the control's colours, the selected pieces highlighted.
    void DrawPage(framework::Canvas& canvas, const TViewerPage& page);

private:
    class CanvasMeasurer : public IViewerTextMeasurer
    {
    public:
        void Attach(framework::Canvas& canvas, std::string key);
        void Detach() noexcept { m_canvas = nullptr; }
        int TextWidth(std::string_view utf8) override;
        int TextHeight(std::string_view utf8) override;
        int NarrowestCharWidth() override;

    private:
        framework::Canvas* m_canvas = nullptr;
        std::string m_key;
        std::unordered_map<std::string, int> m_charWidths;
        int m_narrowest = 0;
    };

    void PaintEmpty(framework::Canvas& canvas);
    std::string MeasurerKey(const framework::Canvas& canvas) const;
    // Runs `action` with the measurer on a screen canvas in the control's font: the mouse's
    // positions are measured as the paint measured them.
    template <class Action> void Measuring(Action action);
    void CreateSystemCaret();
    void DestroySystemCaret();
    void PlaceCaret(const TViewerPage& page);
    void SetBar(int bar, int position, bool show);
    bool VerticallyScrollable();

    CanvasMeasurer m_measurer;
    bool m_caretCreated = false;
    bool m_caretShown = false;
    int m_caretHeight = 0;
    int m_updatingScrollbars = 0;
    bool m_barsUpdatePosted = false;
    bool m_verticalScrolls = false;
    bool m_horizontalScrolls = false;
    int m_wheelRest = 0;
    int m_horizontalWheelRest = 0;
};

} // namespace viewer
