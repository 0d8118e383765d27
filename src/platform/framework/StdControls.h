// The standard controls: panels, labels, paint boxes and images (painted by us), buttons, check and
// radio buttons, group boxes, edits, memos, combo and list boxes (thin wrappers over the system's).
#pragma once

#include "platform/framework/Control.h"
#include "platform/framework/ImageList.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace framework
{

enum class Alignment
{
    Left,
    Center,
    Right,
};

enum class VerticalAlignment
{
    Top,
    Center,
    Bottom,
};

enum class Bevel
{
    None,
    Lowered,
    Raised,
    Space,
};

class Panel : public Control
{
public:
    Panel();
    Bevel BevelOuter() const noexcept { return m_bevelOuter; }
    void SetBevelOuter(Bevel bevel);
    Bevel BevelInner() const noexcept { return m_bevelInner; }
    void SetBevelInner(Bevel bevel);
    int BevelWidth() const noexcept { return m_bevelWidth; }
    void SetBevelWidth(int width);
    void SetCaptionAlignment(Alignment alignment);
    bool ShowCaption() const noexcept { return m_showCaption; }
    void SetShowCaption(bool show);
    // False: an "&" of the caption is shown as it is, not as the next letter's underline.
    void SetShowAccelChar(bool show)
    {
        m_showAccelChar = show;
        Invalidate();
    }

    Rect LayoutClientRect() const override;
    Size MeasureContent(int widthLimit) const override;
    bool CanFocus() const override { return false; }

protected:
    void Paint(Canvas& canvas) override;
    void ScaleDesign(int toDpi, int fromDpi) override;
    int BorderTotal() const;

private:
    Bevel m_bevelOuter = Bevel::Raised;
    Bevel m_bevelInner = Bevel::None;
    int m_bevelWidth = 1;
    bool m_showCaption = true;
    bool m_showAccelChar = true;
    Alignment m_captionAlignment = Alignment::Center;
};

class Label : public Control
{
public:
    Label();
    Alignment GetAlignment() const noexcept { return m_alignment; }
    void SetAlignment(Alignment alignment);
    VerticalAlignment GetLayout() const noexcept { return m_layout; }
    void SetLayout(VerticalAlignment layout);
    bool WordWrap() const noexcept { return m_wordWrap; }
    void SetWordWrap(bool wordWrap);
    // Off: ampersands are shown as they are, none marks an accelerator.
    bool ShowAccelChar() const noexcept { return m_showAccelChar; }
    void SetShowAccelChar(bool show);
    bool Transparent() const noexcept { return m_transparent; }
    void SetTransparent(bool transparent);
    bool EndEllipsis() const noexcept { return m_endEllipsis; }
    void SetEndEllipsis(bool ellipsis);
    Control* FocusControl() const noexcept { return m_focusControl; }
    void SetFocusControl(Control* control) { m_focusControl = control; }

    Size MeasureContent(int widthLimit) const override;
    bool CanFocus() const override { return false; }
    bool AcceptsMnemonic() const override { return m_showAccelChar && m_focusControl; }
    bool DoMnemonic() override;
    unsigned TextFormat() const;

protected:
    void Paint(Canvas& canvas) override;
    Color DefaultColor() const override;
    // Draws the caption; a label of the program's own draws more around it.
    virtual void PaintText(Canvas& canvas, const Rect& rect);

private:
    Alignment m_alignment = Alignment::Left;
    VerticalAlignment m_layout = VerticalAlignment::Top;
    bool m_wordWrap = false;
    bool m_showAccelChar = true;
    bool m_transparent = true;
    bool m_endEllipsis = false;
    Control* m_focusControl = nullptr;
};

// A control that shows what onPaint draws.
class PaintBox : public Control
{
public:
    PaintBox();
    bool CanFocus() const override { return false; }

protected:
    Color DefaultColor() const override;
};

class Image : public Control
{
public:
    Image();
    void SetBitmap(Bitmap bitmap);
    const Bitmap& GetBitmap() const noexcept { return m_bitmap; }
    // Paints the client rectangle behind the picture instead of the control's colour.
    std::function<void(Canvas&, const Rect&)> onPaintBackground;
    void SetIcon(Icon icon, int size);
    void SetStretch(bool stretch);
    void SetCenter(bool center);
    void SetProportional(bool proportional);
    Size MeasureContent(int widthLimit) const override;
    bool CanFocus() const override { return false; }

protected:
    void Paint(Canvas& canvas) override;
    Color DefaultColor() const override;

private:
    Bitmap m_bitmap;
    Icon m_icon;
    int m_iconSize = 0;
    bool m_stretch = false;
    bool m_center = false;
    bool m_proportional = false;
};

// The base of push buttons, check boxes and radio buttons (system buttons).
class ButtonControl : public Control
{
public:
    ButtonControl();
    bool IsButtonControl() const override { return true; }
    bool AcceptsMnemonic() const override { return true; }
    bool DoMnemonic() override;

protected:
    void FillCreateParams(CreateParams& params) override;
    bool OnCommand(WORD code) override;
    virtual DWORD ButtonStyle() const = 0;
    bool ClicksFromMouse() const override { return false; }
};

class Button : public ButtonControl
{
public:
    Button();
    // Enter presses the default button, Escape the cancel button.
    bool Default() const noexcept { return m_default; }
    void SetDefault(bool isDefault);
    bool Cancel() const noexcept { return m_cancel; }
    void SetCancel(bool cancel) { m_cancel = cancel; }
    // Clicking sets the form's modal result to this.
    int ModalResult() const noexcept { return m_modalResult; }
    void SetModalResult(int result) { m_modalResult = result; }
    // The administrator shield beside the caption.
    void SetShield(bool shield);
    bool IsDefaultButton() const override { return m_default; }
    bool IsCancelButton() const override { return m_cancel; }
    void Click() override;
    Size MeasureContent(int widthLimit) const override;

protected:
    DWORD ButtonStyle() const override;
    void HandleCreated() override;

private:
    bool m_default = false;
    bool m_cancel = false;
    bool m_shield = false;
    int m_modalResult = 0;
};

enum class CheckState
{
    Unchecked,
    Checked,
    Grayed,
};

class CheckBox : public ButtonControl
{
public:
    CheckBox();
    bool Checked() const { return State() == CheckState::Checked; }
    void SetChecked(bool checked) { SetState(checked ? CheckState::Checked : CheckState::Unchecked); }
    CheckState State() const;
    void SetState(CheckState state);
    void SetAllowGrayed(bool allow) { m_allowGrayed = allow; }
    Size MeasureContent(int widthLimit) const override;
    void Click() override;
    std::function<void(CheckBox&)> onChange;

protected:
    DWORD ButtonStyle() const override;
    void HandleCreated() override;
    void HandleDestroying() override;
    Color DefaultColor() const override;
    bool OnCommand(WORD code) override;
    virtual bool PushLike() const { return false; }

private:
    void PutState();
    CheckState m_state = CheckState::Unchecked;
    bool m_allowGrayed = false;
};

// A check box that looks like a button that stays down.
class ToggleBox : public CheckBox
{
public:
    ToggleBox();
    Size MeasureContent(int widthLimit) const override;

protected:
    bool PushLike() const override { return true; }
    Color DefaultColor() const override { return kColorBtnFace; }
};

class RadioButton : public ButtonControl
{
public:
    RadioButton();
    bool Checked() const noexcept { return m_checked; }
    // Checking one unchecks the other radio buttons of the same parent.
    void SetChecked(bool checked);
    Size MeasureContent(int widthLimit) const override;
    void Click() override;
    std::function<void(RadioButton&)> onChange;

protected:
    DWORD ButtonStyle() const override;
    void HandleCreated() override;
    Color DefaultColor() const override;
    bool OnCommand(WORD code) override;

private:
    bool m_checked = false;
};

class GroupBox : public Control
{
public:
    GroupBox();
    Rect LayoutClientRect() const override;
    Size MeasureContent(int widthLimit) const override;
    bool CanFocus() const override { return false; }
    bool AcceptsMnemonic() const override { return true; }
    bool DoMnemonic() override;

protected:
    void Paint(Canvas& canvas) override;
    Color DefaultColor() const override;
    int CaptionHeight() const;
};

// A group box of radio buttons made from a list of captions.
class RadioGroup : public GroupBox
{
public:
    RadioGroup();
    void SetItems(const std::vector<std::string>& items);
    const std::vector<std::string>& Items() const noexcept { return m_items; }
    int ItemIndex() const noexcept { return m_itemIndex; }
    void SetItemIndex(int index);
    void SetColumns(int columns);
    std::function<void(RadioGroup&)> onSelectionChanged;

private:
    void Arrange();
    std::vector<std::string> m_items;
    std::vector<RadioButton*> m_buttons;
    int m_itemIndex = -1;
    int m_columns = 1;
};

class Edit : public Control
{
public:
    Edit();
    std::string Text() const override;
    void SetText(std::string text) override;
    int SelStart() const;
    int SelLength() const;
    void SetSelection(int start, int length);
    void SelectAll();
    std::string SelText() const;
    void SetSelText(const std::string& text);
    bool ReadOnly() const noexcept { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    // The character shown for every character typed (0: the text itself).
    void SetPasswordChar(wchar_t character);
    void SetMaxLength(int length);
    void SetNumbersOnly(bool numbersOnly);
    void SetTextHint(std::string hint);
    void SetAlignment(Alignment alignment);
    bool Modified() const;
    void SetModified(bool modified);
    Size MeasureContent(int widthLimit) const override;
    bool CanFocus() const override;
    std::function<void(Edit&)> onChange;

protected:
    void FillCreateParams(CreateParams& params) override;
    void HandleCreated() override;
    void HandleDestroying() override;
    bool OnCommand(WORD code) override;
    HBRUSH OnControlColor(HDC dc) override;
    Color DefaultColor() const override { return kColorWindow; }
    virtual DWORD EditStyle() const;
    // The window waits until the edit is first shown, while its form has one: the edit then reports
    // a change in code as the window would have.
    bool WindowWaits() const;

private:
    bool m_readOnly = false;
    wchar_t m_passwordChar = 0;
    int m_maxLength = 0;
    bool m_numbersOnly = false;
    Alignment m_alignment = Alignment::Left;
    std::string m_textHint;
    int m_selStart = 0;
    int m_selLength = 0;
};

enum class ScrollBars
{
    None,
    Horizontal,
    Vertical,
    Both,
    AutoVertical, // shown while the text is longer than the memo
};

class Memo : public Edit
{
public:
    Memo();
    std::vector<std::string> Lines() const;
    void SetLines(const std::vector<std::string>& lines);
    void Append(const std::string& line);
    void SetWordWrap(bool wordWrap);
    void SetScrollBars(ScrollBars scrollBars);
    void SetWantTabs(bool wantTabs) { m_wantTabs = wantTabs; }
    void SetWantReturns(bool wantReturns) { m_wantReturns = wantReturns; }
    bool WantsKey(std::uint16_t key, unsigned shift) const override;
    Size MeasureContent(int widthLimit) const override;

protected:
    DWORD EditStyle() const override;

private:
    bool m_wordWrap = true;
    bool m_wantTabs = false;
    bool m_wantReturns = true;
    ScrollBars m_scrollBars = ScrollBars::None;
};

enum class ComboStyle
{
    DropDown,     // an edit field with a list
    DropDownList, // a choice from the list only
    Simple,
};

class ComboBox : public Control
{
public:
    ComboBox();
    void SetStyle(ComboStyle style);
    ComboStyle Style() const noexcept { return m_style; }
    const std::vector<std::string>& Items() const noexcept { return m_items; }
    void SetItems(std::vector<std::string> items);
    void AddItem(const std::string& item);
    void InsertItem(int index, const std::string& item);
    void DeleteItem(int index);
    void ClearItems();
    int IndexOf(const std::string& item) const;
    // A value the owner attaches to an item (0 until set); it moves with the item.
    intptr_t ItemObject(int index) const;
    void SetItemObject(int index, intptr_t object);
    int ItemIndex() const;
    void SetItemIndex(int index);
    std::string Text() const override;
    void SetText(std::string text) override;
    bool DroppedDown() const;
    void SetDroppedDown(bool dropped);
    void SetDropDownCount(int count) { m_dropDownCount = count; }
    void SetSorted(bool sorted) { m_sorted = sorted; }
    // Puts `text` at the top of the items (moving it when present) and keeps at most `limit` items:
    // the history of an input field.
    void AddToHistory(const std::string& text, size_t limit = 25);
    Size MeasureContent(int widthLimit) const override;
    bool WantsKey(std::uint16_t key, unsigned shift) const override;

    std::function<void(ComboBox&)> onChange;
    std::function<void(ComboBox&)> onSelect;
    std::function<void(ComboBox&)> onDropDown;
    std::function<void(ComboBox&)> onCloseUp;

protected:
    void FillCreateParams(CreateParams& params) override;
    void HandleCreated() override;
    void HandleDestroying() override;
    bool OnCommand(WORD code) override;
    HBRUSH OnControlColor(HDC dc) override;
    Color DefaultColor() const override { return kColorWindow; }
    int WindowHeightFor(int height) const override;

private:
    void FillWindow();
    ComboStyle m_style = ComboStyle::DropDown;
    std::vector<std::string> m_items;
    std::vector<intptr_t> m_objects; // one an item
    int m_itemIndex = -1;
    int m_dropDownCount = 16;
    bool m_sorted = false;
};

struct ListItemState
{
    bool selected = false;
    bool focused = false;
    bool disabled = false;
};

class ListBox : public Control
{
public:
    ListBox();
    const std::vector<std::string>& Items() const noexcept { return m_items; }
    void SetItems(std::vector<std::string> items);
    void AddItem(const std::string& item);
    void DeleteItem(int index);
    void ClearItems();
    int ItemIndex() const;
    void SetItemIndex(int index);
    void SetMultiSelect(bool multiSelect) { m_multiSelect = multiSelect; }
    bool MultiSelect() const noexcept { return m_multiSelect; }
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    std::vector<int> SelectedIndexes() const;
    // Owner drawn: every item is drawn by onDrawItem in rows of `itemHeight` (at 96 pixels per inch).
    void SetOwnerDraw(int itemHeight);
    // Items in columns of that width (at 96 pixels per inch) side by side; set before the window exists.
    void SetMultiColumn(bool multiColumn) { m_multiColumn = multiColumn; }
    void SetColumnWidth(int width);
    int ItemAtPos(Point point) const;
    Size MeasureContent(int widthLimit) const override;

    std::function<void(ListBox&)> onSelectionChange;
    std::function<void(ListBox&, int index, Canvas& canvas, const Rect& rect, ListItemState state)> onDrawItem;

protected:
    void FillCreateParams(CreateParams& params) override;
    void HandleCreated() override;
    void HandleDestroying() override;
    bool OnCommand(WORD code) override;
    bool OnDrawItem(DRAWITEMSTRUCT& item) override;
    bool OnMeasureItem(MEASUREITEMSTRUCT& item) override;
    Color DefaultColor() const override { return kColorWindow; }
    HBRUSH OnControlColor(HDC dc) override;

private:
    std::vector<std::string> m_items;
    int m_itemIndex = -1;
    bool m_multiSelect = false;
    int m_ownerDrawHeight = 0;
    bool m_multiColumn = false;
    int m_columnWidth = 0;
};

} // namespace framework
