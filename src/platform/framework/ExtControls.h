// More controls: status bar, progress bar, page control with tab sheets, track bar, spin edit,
// edit with a button, labelled edit, splitter, scroll box and speed button.
#pragma once

#include "platform/framework/ImageList.h"
#include "platform/framework/StdControls.h"

#include <functional>
#include <string>
#include <vector>

namespace framework
{

struct StatusPanel
{
    std::string text;
    int width = 50; // pixels at the form's density; the last panel takes what is left
    Alignment alignment = Alignment::Left;
    bool ownerDraw = false;
};

class StatusBar : public Control
{
public:
    StatusBar();
    const std::vector<StatusPanel>& Panels() const noexcept { return m_panels; }
    void SetPanels(std::vector<StatusPanel> panels);
    void SetPanelText(size_t index, std::string text);
    // In pixels at the form's density.
    void SetPanelWidth(size_t index, int width);
    // One text across the whole bar while SimplePanel holds.
    void SetSimplePanel(bool simple);
    void SetSimpleText(std::string text);
    void SetSizeGrip(bool sizeGrip) { m_sizeGrip = sizeGrip; }
    Size MeasureContent(int widthLimit) const override;
    bool CanFocus() const override { return false; }
    std::function<void(StatusBar&, size_t panel, Canvas& canvas, const Rect& rect)> onDrawPanel;

protected:
    void FillCreateParams(CreateParams& params) override;
    void HandleCreated() override;
    void OnSize() override;
    bool OnDrawItem(DRAWITEMSTRUCT& item) override;
    void ScaleDesign(int toDpi, int fromDpi) override;
    // A panel's text changed: the window shows the new text.
    virtual void InvalidatePanelText(size_t index);

private:
    void UpdateParts();
    void UpdateText(size_t index);
    std::vector<StatusPanel> m_panels;
    bool m_simplePanel = false;
    bool m_sizeGrip = true;
    std::string m_simpleText;
};

class ProgressBar : public Control
{
public:
    ProgressBar();
    int Min() const noexcept { return m_min; }
    int Max() const noexcept { return m_max; }
    int Position() const noexcept { return m_position; }
    void SetRange(int min, int max);
    void SetMax(int max) { SetRange(m_min, max); }
    void SetPosition(int position);
    // An endless animation instead of a position.
    void SetMarquee(bool marquee);
    bool Marquee() const noexcept { return m_marquee; }
    bool CanFocus() const override { return false; }

protected:
    void FillCreateParams(CreateParams& params) override;
    void HandleCreated() override;

private:
    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
    bool m_marquee = false;
};

class PageControl;

class TabSheet : public Control
{
public:
    TabSheet();
    PageControl* Pages() const;
    int PageIndex() const;
    bool CanFocus() const override { return false; }

protected:
    void TextChanged() override;
};

class PageControl : public Control
{
public:
    PageControl();
    // Creates a page owned by the control, at the end.
    TabSheet& AddPage(std::string caption);
    int PageCount() const;
    TabSheet* Page(int index) const;
    TabSheet* ActivePage() const;
    void SetActivePage(TabSheet* page);
    int ActivePageIndex() const noexcept { return m_activeIndex; }
    void SetActivePageIndex(int index);
    Rect LayoutClientRect() const override;
    void PageCaptionChanged(TabSheet& page);

    std::function<void(PageControl&)> onChange;
    std::function<void(PageControl&, bool& allow)> onChanging;

protected:
    void FillCreateParams(CreateParams& params) override;
    void HandleCreated() override;
    bool OnNotify(NMHDR& header, LRESULT& result) override;
    bool OnKeyDown(std::uint16_t& key, unsigned shift) override;

private:
    std::vector<TabSheet*> Sheets() const;
    void ShowActive();
    int m_activeIndex = -1;
};

enum class Orientation
{
    Horizontal,
    Vertical,
};

class TrackBar : public Control
{
public:
    TrackBar();
    void SetRange(int min, int max);
    int Position() const;
    void SetPosition(int position);
    void SetFrequency(int frequency);
    void SetOrientation(Orientation orientation) { m_orientation = orientation; }
    std::function<void(TrackBar&)> onChange;

protected:
    void FillCreateParams(CreateParams& params) override;
    void HandleCreated() override;
    void OnScroll(UINT message, WORD code, int position) override;

private:
    int m_min = 0;
    int m_max = 10;
    int m_position = 0;
    int m_frequency = 1;
    Orientation m_orientation = Orientation::Horizontal;
};

class UpDown;

// A number field with arrows; integers when DecimalPlaces is 0.
class SpinEdit : public Control
{
public:
    SpinEdit();
    double Value() const;
    void SetValue(double value);
    void SetRange(double min, double max);
    void SetIncrement(double increment) { m_increment = increment; }
    void SetDecimalPlaces(int places);
    // 0 stays 0 below the range (a size where 0 means the default one).
    void SetKeepsZero(bool keepsZero) { m_keepsZero = keepsZero; }
    Edit& Field() noexcept { return *m_edit; }
    void Step(int steps);
    Size MeasureContent(int widthLimit) const override;
    std::function<void(SpinEdit&)> onChange;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnKeyDown(std::uint16_t& key, unsigned shift) override;

private:
    std::string Format(double value) const;
    Edit* m_edit;
    UpDown* m_upDown;
    double m_min = 0;
    double m_max = 100;
    double m_increment = 1;
    int m_decimalPlaces = 0;
    double m_value = 0;
    bool m_keepsZero = false;
};

// An edit with a small button at its right ("...", for a file name, say).
class EditButton : public Control
{
public:
    EditButton();
    std::string Text() const override { return m_edit->Text(); }
    void SetText(std::string text) override { m_edit->SetText(std::move(text)); }
    Edit& Field() noexcept { return *m_edit; }
    Button& ButtonPart() noexcept { return *m_button; }
    Size MeasureContent(int widthLimit) const override;
    std::function<void(EditButton&)> onButtonClick;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The edit and its button grey with the box: a disabled parent window only stops their input.
    void EnabledChanged() override;

private:
    Edit* m_edit;
    Button* m_button;
};

enum class LabelPosition
{
    Above,
    Left,
};

// An edit with its label, which follows it wherever the layout puts it.
class LabeledEdit : public Edit
{
public:
    LabeledEdit();
    Label& EditLabel() noexcept { return *m_label; }
    void SetLabelPosition(LabelPosition position);
    void SetLabelSpacing(int spacing);

protected:
    void ParentChanged() override;

private:
    void AnchorLabel();
    Label* m_label;
    LabelPosition m_position = LabelPosition::Above;
    int m_spacing = 3;
};

// A bar between two aligned controls that the mouse drags to resize the one before it.
class Splitter : public Control
{
public:
    Splitter();
    void SetMinSize(int size) { m_minSize = size; }
    void SetAlign(Align align);
    bool CanFocus() const override { return false; }
    std::function<void(Splitter&)> onMoved;

protected:
    void OnMouseDown(const MouseEvent& event) override;
    void OnMouseMove(unsigned shift, Point point) override;
    void OnMouseUp(const MouseEvent& event) override;
    Color DefaultColor() const override;

private:
    Control* FindResizeControl() const;
    Control* m_target = nullptr;
    Point m_start;
    int m_startSize = 0;
    int m_minSize = 30;
};

// A container whose children may be larger than it; scroll bars show the rest.
class ScrollBox : public Control
{
public:
    ScrollBox();
    Rect LayoutClientRect() const override;
    Point ChildOffset() const override { return m_scroll; }
    void ScrollTo(Point position);
    // Off: the children are as wide as the box and only the vertical bar scrolls.
    void SetHorizontalScrolling(bool horizontal) { m_horizontalScrolling = horizontal; }
    void ApplyLayout() override;

protected:
    void FillCreateParams(CreateParams& params) override;
    void OnScroll(UINT message, WORD code, int position) override;
    void OnSize() override;

private:
    void UpdateScrollBars();
    Size ContentSize() const;
    Point m_scroll;
    mutable bool m_measuring = false;
    bool m_horizontalScrolling = true;
};

// A flat tool button with a glyph from an image list; it can stay down and form groups.
class SpeedButton : public Control
{
public:
    SpeedButton();
    void SetFlat(bool flat);
    void SetImages(ImageList* images, int imageIndex);
    void SetImageIndex(int index);
    void SetGlyph(Bitmap glyph);
    bool Down() const noexcept { return m_down; }
    // Down in a group (group index above 0) puts the others of the parent's group up.
    void SetDown(bool down);
    void SetGroupIndex(int index) { m_groupIndex = index; }
    void SetAllowAllUp(bool allow) { m_allowAllUp = allow; }
    void SetShowCaption(bool show);
    bool ShowCaption() const noexcept { return m_showCaption; }
    int ImageIndex() const noexcept { return m_imageIndex; }
    // A button whose owner runs what it stands for (a tool bar) shows its action's state but leaves
    // running it to the owner, which would otherwise run it a second time.
    void SetRunsAction(bool runs) { m_runsAction = runs; }
    bool CanFocus() const override { return false; }
    void Click() override;
    Size MeasureContent(int widthLimit) const override;
    void ActionChanged(Action& action) override;

protected:
    void Paint(Canvas& canvas) override;
    void OnMouseDown(const MouseEvent& event) override;
    void OnMouseUp(const MouseEvent& event) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    Color DefaultColor() const override;

private:
    bool m_flat = true;
    bool m_down = false;
    bool m_pressed = false;
    bool m_hot = false;
    bool m_allowAllUp = false;
    bool m_showCaption = true;
    bool m_runsAction = true;
    int m_groupIndex = 0;
    ImageList* m_images = nullptr;
    int m_imageIndex = -1;
    Bitmap m_glyph;
};

} // namespace framework
