// TViewerControl: the text, binary and dump view of one file or string, a framework control over the
// portable TViewerCore. It opens the file (read whole, mapped, or through the read cache), measures
// with its canvas and paints what the core lays out.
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

    void SetViewerMode(TViewerControlMode mode) { TViewerCore::SetViewerMode(mode); }

protected:
    void Paint(framework::Canvas& canvas) override;
    void OnSize() override;
    void FontChanged() override;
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

    CanvasMeasurer m_measurer;
};

} // namespace viewer
