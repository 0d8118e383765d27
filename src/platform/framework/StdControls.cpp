#include "platform/framework/StdControls.h"

#include "platform/framework/Form.h"
#include "platform/framework/Wide.h"

#include <windowsx.h>

#include <algorithm>

namespace framework
{

namespace
{

std::string WindowText(HWND window)
{
    const int length = ::GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ::GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return Narrow(text);
}

int FontHeight(const Control& control)
{
    return control.GetFont().PixelHeight(control.Dpi());
}

} // namespace

// Panel

Panel::Panel()
{
    SetBounds(0, 0, 170, 50);
}

void Panel::SetBevelOuter(Bevel bevel)
{
    m_bevelOuter = bevel;
    Invalidate();
    LayoutChanged();
}

void Panel::SetBevelInner(Bevel bevel)
{
    m_bevelInner = bevel;
    Invalidate();
    LayoutChanged();
}

void Panel::SetBevelWidth(int width)
{
    m_bevelWidth = width;
    Invalidate();
    LayoutChanged();
}

void Panel::SetCaptionAlignment(Alignment alignment)
{
    m_captionAlignment = alignment;
    Invalidate();
}

void Panel::SetShowCaption(bool show)
{
    m_showCaption = show;
    Invalidate();
}

int Panel::BorderTotal() const
{
    return (m_bevelOuter != Bevel::None ? m_bevelWidth : 0) + (m_bevelInner != Bevel::None ? m_bevelWidth : 0);
}

Rect Panel::LayoutClientRect() const
{
    const int border = BorderTotal();
    return Control::LayoutClientRect().Inflate(-border, -border);
}

Size Panel::MeasureContent(int) const
{
    if (!m_showCaption || Text().empty())
        return {};
    const Size text = MeasureText(Text(), TextSingleLine);
    return {text.width + Scale96(8), text.height + Scale96(8)};
}

void Panel::ScaleDesign(int toDpi, int fromDpi)
{
    // A one-pixel bevel stays one pixel; wider ones scale.
    if (m_bevelWidth > 1)
        m_bevelWidth = ScaleByDpi(m_bevelWidth, toDpi, fromDpi);
}

void Panel::Paint(Canvas& canvas)
{
    Rect client = ClientRect();
    canvas.FillRect(client, EffectiveColor());
    auto drawBevel = [&](Bevel bevel)
    {
        if (bevel == Bevel::None)
            return;
        for (int i = 0; i < m_bevelWidth; ++i)
        {
            if (bevel != Bevel::Space)
                canvas.DrawEdge(client, bevel == Bevel::Raised, true);
            client = client.Inflate(-1, -1);
        }
    };
    drawBevel(m_bevelOuter);
    drawBevel(m_bevelInner);
    if (m_showCaption && !Text().empty())
    {
        canvas.SetTextColor(IsEnabled() ? ColorToRgb(GetFont().GetColor(), kColorBtnText) : kColorGrayText);
        const unsigned align = m_captionAlignment == Alignment::Center  ? TextCenter
                               : m_captionAlignment == Alignment::Right ? TextRight
                                                                        : TextLeft;
        canvas.TextRect(client.Inflate(-Scale96(2), 0), Text(),
                        align | TextVCenter | TextSingleLine | (m_showAccelChar ? 0u : unsigned{TextNoPrefix}));
    }
    if (onPaint)
        onPaint(*this, canvas);
}

// Label

Label::Label()
{
    SetAutoSize(true);
    SetBounds(0, 0, 40, 15);
}

void Label::SetAlignment(Alignment alignment)
{
    m_alignment = alignment;
    Invalidate();
}

void Label::SetLayout(VerticalAlignment layout)
{
    m_layout = layout;
    Invalidate();
}

void Label::SetWordWrap(bool wordWrap)
{
    m_wordWrap = wordWrap;
    Invalidate();
    LayoutChanged();
}

void Label::SetShowAccelChar(bool show)
{
    m_showAccelChar = show;
    Invalidate();
    LayoutChanged();
}

void Label::SetTransparent(bool transparent)
{
    m_transparent = transparent;
    Invalidate();
}

void Label::SetEndEllipsis(bool ellipsis)
{
    m_endEllipsis = ellipsis;
    Invalidate();
}

unsigned Label::TextFormat() const
{
    unsigned format = m_showAccelChar ? 0u : static_cast<unsigned>(TextNoPrefix);
    if (m_wordWrap)
        format |= TextWordBreak;
    if (m_endEllipsis)
        format |= TextEndEllipsis | TextSingleLine;
    format |= TextExpandTabs;
    return format;
}

Size Label::MeasureContent(int widthLimit) const
{
    if (m_wordWrap && widthLimit > 0)
        return MeasureText(Text(), TextFormat(), widthLimit);
    return MeasureText(Text(), TextFormat() & ~static_cast<unsigned>(TextWordBreak));
}

Color Label::DefaultColor() const
{
    return Parent() ? Parent()->EffectiveColor() : kColorBtnFace;
}

bool Label::DoMnemonic()
{
    if (m_focusControl && m_focusControl->CanFocus())
    {
        m_focusControl->SetFocus();
        return true;
    }
    return false;
}

void Label::Paint(Canvas& canvas)
{
    const Rect client = ClientRect();
    canvas.FillRect(client, m_transparent && Parent() ? Parent()->EffectiveColor() : EffectiveColor());
    PaintText(canvas, client);
    if (onPaint)
        onPaint(*this, canvas);
}

void Label::PaintText(Canvas& canvas, const Rect& rect)
{
    unsigned format = TextFormat();
    format |= m_alignment == Alignment::Center ? TextCenter : m_alignment == Alignment::Right ? TextRight : TextLeft;
    Rect area = rect;
    if (m_layout != VerticalAlignment::Top)
    {
        const Size size = canvas.MeasureText(Text(), format, rect.Width());
        const int free = rect.Height() - size.height;
        area.top += m_layout == VerticalAlignment::Center ? free / 2 : free;
    }
    canvas.SetTextColor(IsEnabled() ? (GetFont().GetColor() == kColorDefault ? kColorBtnText : GetFont().GetColor())
                                    : kColorGrayText);
    canvas.TextRect(area, Text(), format);
}

// PaintBox

PaintBox::PaintBox()
{
    SetGraphic(true);
    SetBounds(0, 0, 105, 105);
}

Color PaintBox::DefaultColor() const
{
    return Parent() ? Parent()->EffectiveColor() : kColorBtnFace;
}

// Image

Image::Image()
{
    SetBounds(0, 0, 90, 90);
}

void Image::SetBitmap(Bitmap bitmap)
{
    m_bitmap = std::move(bitmap);
    m_icon = Icon();
    Invalidate();
    LayoutChanged();
}

void Image::SetIcon(Icon icon, int size)
{
    m_icon = std::move(icon);
    m_iconSize = size;
    m_bitmap = Bitmap();
    Invalidate();
    LayoutChanged();
}

void Image::SetStretch(bool stretch)
{
    m_stretch = stretch;
    Invalidate();
}

void Image::SetCenter(bool center)
{
    m_center = center;
    Invalidate();
}

void Image::SetProportional(bool proportional)
{
    m_proportional = proportional;
    Invalidate();
}

Color Image::DefaultColor() const
{
    return Parent() ? Parent()->EffectiveColor() : kColorBtnFace;
}

Size Image::MeasureContent(int) const
{
    if (!m_icon.IsEmpty())
        return {Scale96(m_iconSize), Scale96(m_iconSize)};
    return {m_bitmap.Width(), m_bitmap.Height()};
}

void Image::Paint(Canvas& canvas)
{
    const Rect client = ClientRect();
    if (onPaintBackground)
        onPaintBackground(canvas, client);
    else
        canvas.FillRect(client, EffectiveColor());
    Size picture = MeasureContent(-1);
    if (picture.width > 0 && picture.height > 0)
    {
        Rect target = Rect::FromBounds(0, 0, picture.width, picture.height);
        if (m_stretch || (m_proportional && (picture.width > client.Width() || picture.height > client.Height())))
        {
            target = client;
            if (m_proportional)
            {
                const double scale = std::min(static_cast<double>(client.Width()) / picture.width,
                                              static_cast<double>(client.Height()) / picture.height);
                target = Rect::FromBounds(0, 0, static_cast<int>(picture.width * scale),
                                          static_cast<int>(picture.height * scale));
            }
        }
        if (m_center)
            target = target.Offset((client.Width() - target.Width()) / 2, (client.Height() - target.Height()) / 2);
        if (!m_icon.IsEmpty())
            canvas.Draw(target.left, target.top, m_icon, target.Width());
        else
            canvas.StretchDraw(target, m_bitmap);
    }
    if (onPaint)
        onPaint(*this, canvas);
}

// Buttons

ButtonControl::ButtonControl()
{
    SetTabStop(true);
}

void ButtonControl::FillCreateParams(CreateParams& params)
{
    params.className = L"BUTTON";
    params.ownClass = false;
    params.style |= ButtonStyle();
    params.style &= ~static_cast<DWORD>(WS_CLIPCHILDREN);
}

bool ButtonControl::OnCommand(WORD code)
{
    if (code == BN_CLICKED)
    {
        Click();
        return true;
    }
    return false;
}

bool ButtonControl::DoMnemonic()
{
    if (!CanFocus())
        return false;
    SetFocus();
    Click();
    return true;
}

Button::Button()
{
    SetBounds(0, 0, 75, 25);
}

DWORD Button::ButtonStyle() const
{
    return m_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void Button::SetDefault(bool isDefault)
{
    m_default = isDefault;
    if (Handle())
        ::SendMessageW(Handle(), BM_SETSTYLE, ButtonStyle(), TRUE);
}

void Button::SetShield(bool shield)
{
    m_shield = shield;
    if (Handle())
        ::SendMessageW(Handle(), BCM_SETSHIELD, 0, shield ? 1 : 0);
    LayoutChanged();
}

void Button::HandleCreated()
{
    if (m_shield)
        ::SendMessageW(Handle(), BCM_SETSHIELD, 0, 1);
}

void Button::Click()
{
    // The modal result first, so that the handler may take it back.
    if (m_modalResult != mrNone)
        if (Form* form = ParentForm())
            form->SetModalResult(m_modalResult);
    ButtonControl::Click();
}

Size Button::MeasureContent(int) const
{
    const Size text = MeasureText(Text(), TextSingleLine);
    int width = text.width + Scale96(20);
    if (m_shield)
        width += ::GetSystemMetricsForDpi(SM_CXSMICON, static_cast<UINT>(Dpi())) + Scale96(4);
    return {width, std::max(text.height + Scale96(10), Scale96(25))};
}

CheckBox::CheckBox()
{
    SetAutoSize(true);
    SetBounds(0, 0, 90, 19);
}

DWORD CheckBox::ButtonStyle() const
{
    return (m_allowGrayed ? BS_3STATE : BS_CHECKBOX) | (PushLike() ? BS_PUSHLIKE : 0);
}

CheckState CheckBox::State() const
{
    // Without a window (a hidden one not made yet) the state waits here: reading it makes none.
    if (HandleAllocated())
    {
        const LRESULT state = ::SendMessageW(Handle(), BM_GETCHECK, 0, 0);
        return state == BST_CHECKED         ? CheckState::Checked
               : state == BST_INDETERMINATE ? CheckState::Grayed
                                            : CheckState::Unchecked;
    }
    return m_state;
}

void CheckBox::SetState(CheckState state)
{
    const bool changed = state != State();
    m_state = state;
    PutState();
    if (changed && onChange)
        onChange(*this);
}

void CheckBox::PutState()
{
    if (HandleAllocated())
        ::SendMessageW(Handle(), BM_SETCHECK,
                       m_state == CheckState::Checked  ? BST_CHECKED
                       : m_state == CheckState::Grayed ? BST_INDETERMINATE
                                                       : BST_UNCHECKED,
                       0);
}

void CheckBox::HandleCreated()
{
    // The new window starts unchecked: giving it the kept state is no change of the user's.
    PutState();
}

void CheckBox::HandleDestroying()
{
    m_state = State();
}

bool CheckBox::OnCommand(WORD code)
{
    if (code != BN_CLICKED)
        return false;
    // Not an automatic check box: the state is ours, so that a click and a key press behave alike.
    const CheckState next = State() == CheckState::Unchecked                  ? CheckState::Checked
                            : State() == CheckState::Checked && m_allowGrayed ? CheckState::Grayed
                                                                              : CheckState::Unchecked;
    SetState(next);
    ButtonControl::Click();
    return true;
}

void CheckBox::Click()
{
    // Clicking in code toggles as the mouse does.
    OnCommand(BN_CLICKED);
}

Color CheckBox::DefaultColor() const
{
    return Parent() ? Parent()->EffectiveColor() : kColorBtnFace;
}

Size CheckBox::MeasureContent(int) const
{
    const Size text = MeasureText(Text(), TextSingleLine);
    const int box = Scale96(13);
    return {box + Scale96(6) + text.width, std::max(text.height, box) + Scale96(4)};
}

ToggleBox::ToggleBox()
{
    SetAutoSize(false);
    SetBounds(0, 0, 75, 25);
}

Size ToggleBox::MeasureContent(int) const
{
    const Size text = MeasureText(Text(), TextSingleLine);
    return {text.width + Scale96(20), std::max(text.height + Scale96(10), Scale96(25))};
}

RadioButton::RadioButton()
{
    SetAutoSize(true);
    SetBounds(0, 0, 90, 19);
}

DWORD RadioButton::ButtonStyle() const
{
    return BS_RADIOBUTTON;
}

void RadioButton::SetChecked(bool checked)
{
    const bool changed = checked != m_checked;
    m_checked = checked;
    if (HandleAllocated())
        ::SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (checked && Parent())
        for (Control* sibling : Parent()->Controls())
            if (auto* radio = dynamic_cast<RadioButton*>(sibling); radio && radio != this && radio->m_checked)
                radio->SetChecked(false);
    if (changed && onChange)
        onChange(*this);
}

void RadioButton::HandleCreated()
{
    ::SendMessageW(Handle(), BM_SETCHECK, m_checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool RadioButton::OnCommand(WORD code)
{
    if (code != BN_CLICKED)
        return false;
    SetChecked(true);
    ButtonControl::Click();
    return true;
}

void RadioButton::Click()
{
    OnCommand(BN_CLICKED);
}

Color RadioButton::DefaultColor() const
{
    return Parent() ? Parent()->EffectiveColor() : kColorBtnFace;
}

Size RadioButton::MeasureContent(int) const
{
    const Size text = MeasureText(Text(), TextSingleLine);
    const int box = Scale96(13);
    return {box + Scale96(6) + text.width, std::max(text.height, box) + Scale96(4)};
}

// Group boxes

GroupBox::GroupBox()
{
    SetBounds(0, 0, 185, 105);
}

int GroupBox::CaptionHeight() const
{
    return FontHeight(*this);
}

Rect GroupBox::LayoutClientRect() const
{
    const Rect client = Control::LayoutClientRect();
    const int pad = Scale96(6);
    return {client.left + pad, client.top + CaptionHeight() + Scale96(2),
            std::max(client.left + pad, client.right - pad),
            std::max(client.top + CaptionHeight(), client.bottom - pad)};
}

Size GroupBox::MeasureContent(int) const
{
    const Size text = MeasureText(Text(), TextSingleLine);
    return {text.width + Scale96(24), CaptionHeight() + Scale96(8)};
}

Color GroupBox::DefaultColor() const
{
    return Parent() ? Parent()->EffectiveColor() : kColorBtnFace;
}

bool GroupBox::DoMnemonic()
{
    for (Control* child : Controls())
        if (child->CanFocus() && child->TabStop())
        {
            child->SetFocus();
            return true;
        }
    return false;
}

void GroupBox::Paint(Canvas& canvas)
{
    const Rect client = ClientRect();
    canvas.FillRect(client, EffectiveColor());
    const int captionHeight = CaptionHeight();
    Rect frame = client;
    frame.top += captionHeight / 2;
    RECT r{frame.left, frame.top, frame.right, frame.bottom};
    ::DrawEdge(canvas.Handle(), &r, EDGE_ETCHED, BF_RECT);
    if (!Text().empty())
    {
        const Size text = canvas.MeasureText(Text(), TextSingleLine);
        const int left = Scale96(8);
        const Rect caption = Rect::FromBounds(left - Scale96(2), 0, text.width + Scale96(4), captionHeight);
        canvas.FillRect(caption, EffectiveColor());
        canvas.SetTextColor(IsEnabled() ? kColorBtnText : kColorGrayText);
        canvas.TextRect(Rect::FromBounds(left, 0, text.width + 1, captionHeight), Text(), TextSingleLine);
    }
    if (onPaint)
        onPaint(*this, canvas);
}

RadioGroup::RadioGroup()
{
    ChildSizing& sizing = GetChildSizing();
    sizing.layout = ChildLayout::TopToBottomThenLeftToRight;
    sizing.leftRightSpacing = 6;
    sizing.topBottomSpacing = 2;
    sizing.enlargeHorizontal = ChildResize::HomogenousChildResize;
    sizing.enlargeVertical = ChildResize::HomogenousSpaceResize;
}

void RadioGroup::SetItems(const std::vector<std::string>& items)
{
    DisableAlign();
    for (RadioButton* button : m_buttons)
        DestroyComponent(*button);
    m_buttons.clear();
    m_items = items;
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        RadioButton& button = Add<RadioButton>();
        button.SetText(m_items[i]);
        button.SetTag(static_cast<std::intptr_t>(i));
        button.onChange = [this](RadioButton& changed)
        {
            if (!changed.Checked())
                return;
            m_itemIndex = static_cast<int>(changed.Tag());
            if (onSelectionChanged)
                onSelectionChanged(*this);
        };
        m_buttons.push_back(&button);
    }
    if (m_itemIndex >= static_cast<int>(m_buttons.size()))
        m_itemIndex = -1;
    if (m_itemIndex >= 0)
        m_buttons[static_cast<size_t>(m_itemIndex)]->SetChecked(true);
    Arrange();
    EnableAlign();
}

void RadioGroup::SetItemIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(m_buttons.size()))
    {
        for (RadioButton* button : m_buttons)
            button->SetChecked(false);
        m_itemIndex = -1;
        return;
    }
    m_buttons[static_cast<size_t>(index)]->SetChecked(true);
}

void RadioGroup::SetColumns(int columns)
{
    m_columns = std::max(1, columns);
    Arrange();
}

void RadioGroup::Arrange()
{
    const int count = static_cast<int>(m_buttons.size());
    GetChildSizing().controlsPerLine = std::max(1, (count + m_columns - 1) / m_columns);
    LayoutChanged();
}

// Edits

Edit::Edit()
{
    SetTabStop(true);
    SetAutoSize(true);
    SetBounds(0, 0, 80, 23);
}

DWORD Edit::EditStyle() const
{
    DWORD style = ES_AUTOHSCROLL;
    if (m_readOnly)
        style |= ES_READONLY;
    if (m_numbersOnly)
        style |= ES_NUMBER;
    if (m_alignment == Alignment::Center)
        style |= ES_CENTER;
    else if (m_alignment == Alignment::Right)
        style |= ES_RIGHT;
    return style;
}

void Edit::FillCreateParams(CreateParams& params)
{
    params.className = L"EDIT";
    params.ownClass = false;
    params.style |= EditStyle();
    params.style &= ~static_cast<DWORD>(WS_CLIPCHILDREN);
    params.exStyle |= WS_EX_CLIENTEDGE;
}

void Edit::HandleCreated()
{
    if (m_maxLength > 0)
        ::SendMessageW(Handle(), EM_SETLIMITTEXT, static_cast<WPARAM>(m_maxLength), 0);
    if (m_passwordChar)
        ::SendMessageW(Handle(), EM_SETPASSWORDCHAR, m_passwordChar, 0);
    if (!m_textHint.empty())
        ::SendMessageW(Handle(), EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(Widen(m_textHint).c_str()));
    ::SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(m_selStart), static_cast<LPARAM>(m_selStart + m_selLength));
}

void Edit::HandleDestroying()
{
    Control::SetText(Text());
    m_selStart = SelStart();
    m_selLength = SelLength();
}

std::string Edit::Text() const
{
    return Handle() ? WindowText(Handle()) : Control::Text();
}

void Edit::SetText(std::string text)
{
    // The window reports a text set in code (a multi-line one does not): a handler hears the same
    // whether or not the window was made yet.
    const bool report = WindowWaits() && !(EditStyle() & ES_MULTILINE) && text != Control::Text();
    Control::SetText(std::move(text));
    if (report && onChange)
        onChange(*this);
}

bool Edit::WindowWaits() const
{
    const Form* form = ParentForm();
    return !HandleAllocated() && form && form->HandleAllocated();
}

int Edit::SelStart() const
{
    if (!Handle())
        return m_selStart;
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(start);
}

int Edit::SelLength() const
{
    if (!Handle())
        return m_selLength;
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end - start);
}

void Edit::SetSelection(int start, int length)
{
    m_selStart = start;
    m_selLength = length;
    if (Handle())
        ::SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(start + length));
}

void Edit::SelectAll()
{
    SetSelection(0, -1);
    if (Handle())
        ::SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

std::string Edit::SelText() const
{
    // Selections count UTF-16 units, as the edit control does.
    const std::wstring text = Widen(Text());
    const size_t start = std::min(static_cast<size_t>(SelStart()), text.size());
    const size_t length = std::min(static_cast<size_t>(std::max(0, SelLength())), text.size() - start);
    return Narrow(std::wstring_view(text).substr(start, length));
}

void Edit::SetSelText(const std::string& text)
{
    if (Handle())
        ::SendMessageW(Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Widen(text).c_str()));
}

void Edit::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (Handle())
        ::SendMessageW(Handle(), EM_SETREADONLY, readOnly, 0);
}

void Edit::SetPasswordChar(wchar_t character)
{
    m_passwordChar = character;
    if (Handle())
    {
        ::SendMessageW(Handle(), EM_SETPASSWORDCHAR, character, 0);
        Invalidate();
    }
}

void Edit::SetMaxLength(int length)
{
    m_maxLength = length;
    if (Handle())
        ::SendMessageW(Handle(), EM_SETLIMITTEXT, static_cast<WPARAM>(std::max(0, length)), 0);
}

void Edit::SetNumbersOnly(bool numbersOnly)
{
    m_numbersOnly = numbersOnly;
    if (Handle())
    {
        LONG_PTR style = ::GetWindowLongPtrW(Handle(), GWL_STYLE);
        style = numbersOnly ? (style | ES_NUMBER) : (style & ~static_cast<LONG_PTR>(ES_NUMBER));
        ::SetWindowLongPtrW(Handle(), GWL_STYLE, style);
    }
}

void Edit::SetTextHint(std::string hint)
{
    m_textHint = std::move(hint);
    if (Handle())
        ::SendMessageW(Handle(), EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(Widen(m_textHint).c_str()));
}

void Edit::SetAlignment(Alignment alignment)
{
    m_alignment = alignment;
}

bool Edit::Modified() const
{
    return Handle() && ::SendMessageW(Handle(), EM_GETMODIFY, 0, 0) != 0;
}

void Edit::SetModified(bool modified)
{
    if (Handle())
        ::SendMessageW(Handle(), EM_SETMODIFY, modified, 0);
}

bool Edit::CanFocus() const
{
    return Control::CanFocus();
}

bool Edit::OnCommand(WORD code)
{
    if (code == EN_CHANGE)
    {
        if (onChange)
            onChange(*this);
        return true;
    }
    return false;
}

HBRUSH Edit::OnControlColor(HDC dc)
{
    if (GetColor() == kColorDefault && GetFont().GetColor() == kColorDefault)
        return nullptr;
    if ((!IsEnabled() || m_readOnly) && GetColor() == kColorDefault)
        return nullptr;
    ::SetTextColor(dc, ColorToRgb(GetFont().GetColor(), kColorWindowText));
    ::SetBkColor(dc, ColorToRgb(EffectiveColor()));
    return BackgroundBrush();
}

Size Edit::MeasureContent(int) const
{
    return {Width(), FontHeight(*this) + Scale96(8)};
}

Memo::Memo()
{
    SetAutoSize(false);
    SetBounds(0, 0, 150, 90);
}

DWORD Memo::EditStyle() const
{
    DWORD style = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
    if (ReadOnly())
        style |= ES_READONLY;
    if (!m_wordWrap)
        style |= ES_AUTOHSCROLL;
    if (m_scrollBars == ScrollBars::Vertical || m_scrollBars == ScrollBars::Both ||
        m_scrollBars == ScrollBars::AutoVertical)
        style |= WS_VSCROLL;
    if (m_scrollBars == ScrollBars::Horizontal || m_scrollBars == ScrollBars::Both)
        style |= WS_HSCROLL;
    return style;
}

std::vector<std::string> Memo::Lines() const
{
    std::vector<std::string> lines;
    const std::string text = Text();
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
        {
            if (start < text.size())
                lines.push_back(text.substr(start));
            break;
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

void Memo::SetLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (i > 0)
            text += "\r\n";
        text += lines[i];
    }
    SetText(std::move(text));
}

void Memo::Append(const std::string& line)
{
    if (!Handle())
    {
        std::string text = Text();
        if (!text.empty())
            text += "\r\n";
        SetText(text + line);
        // The window reports the text it adds.
        if (WindowWaits() && onChange)
            onChange(*this);
        return;
    }
    const int length = ::GetWindowTextLengthW(Handle());
    ::SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(length), length);
    const std::wstring added = Widen((length > 0 ? "\r\n" : "") + line);
    ::SendMessageW(Handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(added.c_str()));
}

void Memo::SetWordWrap(bool wordWrap)
{
    m_wordWrap = wordWrap;
}

void Memo::SetScrollBars(ScrollBars scrollBars)
{
    m_scrollBars = scrollBars;
}

bool Memo::WantsKey(std::uint16_t key, unsigned) const
{
    switch (key)
    {
    case VK_TAB:
        return m_wantTabs;
    case VK_RETURN:
        return m_wantReturns;
    case VK_ESCAPE:
        return false;
    default:
        return true;
    }
}

Size Memo::MeasureContent(int) const
{
    return {Width(), Height()};
}

// Combo boxes

ComboBox::ComboBox()
{
    SetTabStop(true);
    SetAutoSize(true);
    SetBounds(0, 0, 100, 23);
}

void ComboBox::SetStyle(ComboStyle style)
{
    m_style = style;
}

void ComboBox::FillCreateParams(CreateParams& params)
{
    params.className = L"COMBOBOX";
    params.ownClass = false;
    params.style |= WS_VSCROLL | CBS_AUTOHSCROLL;
    params.style &= ~static_cast<DWORD>(WS_CLIPCHILDREN);
    params.style |= m_style == ComboStyle::DropDownList ? CBS_DROPDOWNLIST
                    : m_style == ComboStyle::Simple     ? CBS_SIMPLE
                                                        : CBS_DROPDOWN;
    if (m_sorted)
        params.style |= CBS_SORT;
}

void ComboBox::FillWindow()
{
    ::SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
    for (const std::string& item : m_items)
        ::SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str()));
}

void ComboBox::HandleCreated()
{
    const std::string text = Control::Text();
    FillWindow();
    ::SendMessageW(Handle(), CB_SETMINVISIBLE, static_cast<WPARAM>(m_dropDownCount), 0);
    if (m_itemIndex >= 0)
        ::SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(m_itemIndex), 0);
    else if (m_style != ComboStyle::DropDownList)
        ::SetWindowTextW(Handle(), Widen(text).c_str());
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    if (::GetComboBoxInfo(Handle(), &info))
    {
        AttachInnerWindow(info.hwndItem);
        AttachInnerWindow(info.hwndList);
    }
    // The height of the selection field follows the font: lay out with what the system made.
    LayoutChanged();
}

void ComboBox::HandleDestroying()
{
    m_itemIndex = ItemIndex();
    Control::SetText(Text());
}

void ComboBox::SetItems(std::vector<std::string> items)
{
    m_items = std::move(items);
    if (m_sorted)
        std::sort(m_items.begin(), m_items.end());
    m_objects.assign(m_items.size(), 0);
    m_itemIndex = -1;
    if (Handle())
        FillWindow();
    LayoutChanged();
}

void ComboBox::AddItem(const std::string& item)
{
    InsertItem(static_cast<int>(m_items.size()), item);
}

void ComboBox::InsertItem(int index, const std::string& item)
{
    index = std::clamp(index, 0, static_cast<int>(m_items.size()));
    m_items.insert(m_items.begin() + index, item);
    m_objects.insert(m_objects.begin() + index, 0);
    if (Handle())
        ::SendMessageW(Handle(), CB_INSERTSTRING, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(Widen(item).c_str()));
}

void ComboBox::DeleteItem(int index)
{
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return;
    m_items.erase(m_items.begin() + index);
    m_objects.erase(m_objects.begin() + index);
    if (Handle())
        ::SendMessageW(Handle(), CB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void ComboBox::ClearItems()
{
    m_items.clear();
    m_objects.clear();
    m_itemIndex = -1;
    if (Handle())
        ::SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
}

int ComboBox::IndexOf(const std::string& item) const
{
    auto it = std::find(m_items.begin(), m_items.end(), item);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

intptr_t ComboBox::ItemObject(int index) const
{
    return index >= 0 && index < static_cast<int>(m_objects.size()) ? m_objects[static_cast<size_t>(index)] : 0;
}

void ComboBox::SetItemObject(int index, intptr_t object)
{
    if (index >= 0 && index < static_cast<int>(m_objects.size()))
        m_objects[static_cast<size_t>(index)] = object;
}

int ComboBox::ItemIndex() const
{
    if (Handle())
        return static_cast<int>(::SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
    return m_itemIndex;
}

void ComboBox::SetItemIndex(int index)
{
    m_itemIndex = index >= 0 && index < static_cast<int>(m_items.size()) ? index : -1;
    if (Handle())
        ::SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(m_itemIndex), 0);
    else if (m_itemIndex >= 0)
        Control::SetText(m_items[static_cast<size_t>(m_itemIndex)]);
}

std::string ComboBox::Text() const
{
    if (Handle())
        return WindowText(Handle());
    if (m_itemIndex >= 0)
        return m_items[static_cast<size_t>(m_itemIndex)];
    return Control::Text();
}

void ComboBox::SetText(std::string text)
{
    if (m_style == ComboStyle::DropDownList)
    {
        SetItemIndex(IndexOf(text));
        return;
    }
    Control::SetText(std::move(text));
}

bool ComboBox::DroppedDown() const
{
    return Handle() && ::SendMessageW(Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void ComboBox::SetDroppedDown(bool dropped)
{
    if (Handle())
        ::SendMessageW(Handle(), CB_SHOWDROPDOWN, dropped, 0);
}

void ComboBox::AddToHistory(const std::string& text, size_t limit)
{
    if (text.empty())
        return;
    const int existing = IndexOf(text);
    if (existing >= 0)
        DeleteItem(existing);
    InsertItem(0, text);
    while (m_items.size() > limit && !m_items.empty())
        DeleteItem(static_cast<int>(m_items.size()) - 1);
    SetText(text);
}

bool ComboBox::OnCommand(WORD code)
{
    switch (code)
    {
    case CBN_EDITCHANGE:
        if (onChange)
            onChange(*this);
        return true;
    case CBN_SELCHANGE:
        m_itemIndex = ItemIndex();
        if (onSelect)
            onSelect(*this);
        if (onChange)
            onChange(*this);
        return true;
    case CBN_DROPDOWN:
        if (onDropDown)
            onDropDown(*this);
        return true;
    case CBN_CLOSEUP:
        if (onCloseUp)
            onCloseUp(*this);
        return true;
    default:
        return false;
    }
}

HBRUSH ComboBox::OnControlColor(HDC dc)
{
    if (GetColor() == kColorDefault && GetFont().GetColor() == kColorDefault)
        return nullptr;
    ::SetTextColor(dc, ColorToRgb(GetFont().GetColor(), kColorWindowText));
    ::SetBkColor(dc, ColorToRgb(EffectiveColor()));
    return BackgroundBrush();
}

int ComboBox::WindowHeightFor(int height) const
{
    if (m_style == ComboStyle::Simple)
        return height;
    return height + Scale96(18) * std::min<int>(m_dropDownCount, std::max<int>(1, static_cast<int>(m_items.size()))) +
           Scale96(4);
}

Size ComboBox::MeasureContent(int) const
{
    if (Handle() && m_style != ComboStyle::Simple)
    {
        RECT window{};
        ::GetWindowRect(Handle(), &window);
        return {Width(), window.bottom - window.top};
    }
    return {Width(), FontHeight(*this) + Scale96(10)};
}

bool ComboBox::WantsKey(std::uint16_t key, unsigned) const
{
    switch (key)
    {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
        return true;
    case VK_RETURN:
    case VK_ESCAPE:
        return DroppedDown();
    default:
        return false;
    }
}

// List boxes

ListBox::ListBox()
{
    SetTabStop(true);
    SetBounds(0, 0, 100, 100);
}

void ListBox::FillCreateParams(CreateParams& params)
{
    params.className = L"LISTBOX";
    params.ownClass = false;
    params.style |= LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT;
    params.style &= ~static_cast<DWORD>(WS_CLIPCHILDREN);
    if (m_multiSelect)
        params.style |= LBS_EXTENDEDSEL;
    if (m_ownerDrawHeight > 0)
        params.style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
    if (m_multiColumn)
        params.style = (params.style | LBS_MULTICOLUMN | WS_HSCROLL) & ~static_cast<DWORD>(WS_VSCROLL);
    params.exStyle |= WS_EX_CLIENTEDGE;
}

void ListBox::HandleCreated()
{
    for (const std::string& item : m_items)
        ::SendMessageW(Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str()));
    if (m_ownerDrawHeight > 0)
        ::SendMessageW(Handle(), LB_SETITEMHEIGHT, 0, Scale96(m_ownerDrawHeight));
    if (m_multiColumn && m_columnWidth > 0)
        ::SendMessageW(Handle(), LB_SETCOLUMNWIDTH, static_cast<WPARAM>(Scale96(m_columnWidth)), 0);
    SetItemIndex(m_itemIndex);
}

void ListBox::HandleDestroying()
{
    m_itemIndex = ItemIndex();
}

void ListBox::SetItems(std::vector<std::string> items)
{
    m_items = std::move(items);
    m_itemIndex = -1;
    if (Handle())
    {
        ::SendMessageW(Handle(), LB_RESETCONTENT, 0, 0);
        for (const std::string& item : m_items)
            ::SendMessageW(Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str()));
    }
}

void ListBox::AddItem(const std::string& item)
{
    m_items.push_back(item);
    if (Handle())
        ::SendMessageW(Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str()));
}

void ListBox::DeleteItem(int index)
{
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return;
    m_items.erase(m_items.begin() + index);
    if (Handle())
        ::SendMessageW(Handle(), LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void ListBox::ClearItems()
{
    m_items.clear();
    m_itemIndex = -1;
    if (Handle())
        ::SendMessageW(Handle(), LB_RESETCONTENT, 0, 0);
}

int ListBox::ItemIndex() const
{
    if (!Handle())
        return m_itemIndex;
    if (m_multiSelect)
        return static_cast<int>(::SendMessageW(Handle(), LB_GETCARETINDEX, 0, 0));
    return static_cast<int>(::SendMessageW(Handle(), LB_GETCURSEL, 0, 0));
}

void ListBox::SetItemIndex(int index)
{
    m_itemIndex = index;
    if (!Handle())
        return;
    if (m_multiSelect)
    {
        ::SendMessageW(Handle(), LB_SETSEL, FALSE, -1);
        if (index >= 0)
        {
            ::SendMessageW(Handle(), LB_SETSEL, TRUE, index);
            ::SendMessageW(Handle(), LB_SETCARETINDEX, static_cast<WPARAM>(index), FALSE);
        }
    }
    else
    {
        ::SendMessageW(Handle(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

bool ListBox::Selected(int index) const
{
    if (!Handle())
        return index == m_itemIndex;
    return ::SendMessageW(Handle(), LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
}

void ListBox::SetSelected(int index, bool selected)
{
    if (!Handle())
    {
        if (selected)
            m_itemIndex = index;
        return;
    }
    if (m_multiSelect)
        ::SendMessageW(Handle(), LB_SETSEL, selected, index);
    else if (selected)
        ::SendMessageW(Handle(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::vector<int> ListBox::SelectedIndexes() const
{
    std::vector<int> indexes;
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
        if (Selected(i))
            indexes.push_back(i);
    return indexes;
}

void ListBox::SetOwnerDraw(int itemHeight)
{
    m_ownerDrawHeight = itemHeight;
}

void ListBox::SetColumnWidth(int width)
{
    m_columnWidth = width;
    if (Handle() && m_multiColumn && width > 0)
    {
        ::SendMessageW(Handle(), LB_SETCOLUMNWIDTH, static_cast<WPARAM>(Scale96(width)), 0);
        Invalidate();
    }
}

int ListBox::ItemAtPos(Point point) const
{
    if (!Handle())
        return -1;
    const LRESULT result = ::SendMessageW(Handle(), LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
    if (HIWORD(result) != 0)
        return -1;
    return LOWORD(result);
}

Size ListBox::MeasureContent(int) const
{
    return {Width(), Height()};
}

bool ListBox::OnCommand(WORD code)
{
    if (code == LBN_SELCHANGE)
    {
        m_itemIndex = ItemIndex();
        if (onSelectionChange)
            onSelectionChange(*this);
        if (onClick)
            onClick(*this);
        return true;
    }
    if (code == LBN_DBLCLK)
    {
        if (onDblClick)
            onDblClick(*this);
        return true;
    }
    return false;
}

bool ListBox::OnMeasureItem(MEASUREITEMSTRUCT& item)
{
    item.itemHeight = static_cast<UINT>(Scale96(m_ownerDrawHeight));
    return true;
}

bool ListBox::OnDrawItem(DRAWITEMSTRUCT& item)
{
    if (item.itemID == static_cast<UINT>(-1))
        return true;
    Canvas canvas(item.hDC, Dpi());
    canvas.SetFont(GetFont());
    const Rect rect{item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom};
    ListItemState state;
    state.selected = (item.itemState & ODS_SELECTED) != 0;
    state.focused = (item.itemState & ODS_FOCUS) != 0;
    state.disabled = (item.itemState & ODS_DISABLED) != 0;
    const int index = static_cast<int>(item.itemID);
    if (onDrawItem)
    {
        onDrawItem(*this, index, canvas, rect, state);
        return true;
    }
    canvas.FillRect(rect, state.selected ? kColorHighlight : EffectiveColor());
    canvas.SetTextColor(state.selected ? kColorHighlightText : kColorWindowText);
    if (index >= 0 && index < static_cast<int>(m_items.size()))
        canvas.TextRect(rect.Inflate(-Scale96(2), 0), m_items[static_cast<size_t>(index)],
                        TextVCenter | TextSingleLine | TextNoPrefix);
    if (state.focused)
        canvas.DrawFocusRect(rect);
    return true;
}

HBRUSH ListBox::OnControlColor(HDC dc)
{
    if (GetColor() == kColorDefault && GetFont().GetColor() == kColorDefault)
        return nullptr;
    ::SetTextColor(dc, ColorToRgb(GetFont().GetColor(), kColorWindowText));
    ::SetBkColor(dc, ColorToRgb(EffectiveColor()));
    return BackgroundBrush();
}

} // namespace framework
