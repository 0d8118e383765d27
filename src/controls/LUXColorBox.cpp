#include "controls/LUXColorBox.h"

#include "controls/LUXButton.h"
#include "controls/LUXComboBox.h"
#include "platform/framework/Canvas.h"
#include "platform/framework/Form.h"
#include "platform/framework/Handles.h"
#include "platform/framework/Wide.h"

#include <windows.h>

#include <algorithm>

namespace controls
{

using namespace framework;

namespace
{

// The form's own colour among the system colours resolves as the program paints it, not as a code
// that Windows has no colour for.
COLORREF ToColorRef(uint32_t color)
{
    return ColorToRgb(color, kColorWindow);
}

} // namespace

TLUXColorBox::TLUXColorBox()
{
    ComboBox::SetStyle(ComboStyle::DropDownList);
    Rebuild();
}

void TLUXColorBox::SetStyle(unsigned style)
{
    m_colorStyle = style;
    Rebuild();
}

void TLUXColorBox::SetDefaultColorColor(uint32_t color)
{
    m_defaultColor = color;
    Rebuild();
}

void TLUXColorBox::Rebuild()
{
    const uint32_t selected = Selected();
    m_colors = ColorBoxItems(m_colorStyle, m_defaultColor);
    std::vector<std::string> names;
    for (const TColorItem& item : m_colors)
        names.push_back(item.name);
    SetItems(std::move(names));
    for (size_t i = 0; i < m_colors.size(); ++i)
        SetColors(static_cast<int>(i), m_colors[i].color);
    if (selected != kColorBoxNone)
        SetSelected(selected);
}

uint32_t TLUXColorBox::Selected() const
{
    const int index = ItemIndex();
    return index >= 0 && index < static_cast<int>(m_colors.size()) ? m_colors[static_cast<size_t>(index)].color
                                                                   : kColorBoxNone;
}

void TLUXColorBox::SetSelected(uint32_t color)
{
    const size_t before = m_colors.size();
    const int index =
        SelectColorItem(m_colors, color, (m_colorStyle & cbCustomColor) != 0, (m_colorStyle & cbPrettyNames) != 0);
    if (m_colors.size() != before)
        ColorBox::AddColorItem(m_colors.back().name, m_colors.back().color);
    if (!m_colors.empty())
        SetColors(0, m_colors.front().color);
    SetItemIndex(index);
    Invalidate();
}

int TLUXColorBox::AddColorItem(const std::string& name, Color color)
{
    m_colors.push_back({name, color});
    return ColorBox::AddColorItem(name, color);
}

bool TLUXColorBox::PickCustomColor()
{
    const bool picked = ColorBox::PickCustomColor();
    if (ColorCount() > 0)
    {
        m_colors.front().color = Colors(0);
        SetSelected(Colors(0));
    }
    return picked;
}

bool TLUXColorBox::OnCommand(WORD code)
{
    const bool handled = ColorBox::OnCommand(code);
    if (code == CBN_SELENDOK && (m_colorStyle & cbCustomColor) && ItemIndex() == 0)
        PickCustomColor();
    return handled;
}

int TLUXColorBox::ItemHeight() const
{
    if (m_itemHeight > 0)
        return m_itemHeight;
    const int dpi = ParentForm() ? ParentForm()->CurrentDpi() : 96;
    return GetFont().PixelHeight(dpi) + ::MulDiv(4, dpi, 96);
}

int TLUXColorBox::ColorRectWidth() const
{
    return m_colorRectWidth >= 0 ? m_colorRectWidth : 2 * (ItemHeight() - 4);
}

void TLUXColorBox::SetColorRectWidth(int width)
{
    m_colorRectWidth = width;
    LayoutChanged();
    Invalidate();
}

void TLUXColorBox::ScaleDesign(int toDpi, int fromDpi)
{
    ColorBox::ScaleDesign(toDpi, fromDpi);
    if (m_colorRectWidth >= 0)
        m_colorRectWidth = ScaleByDpi(m_colorRectWidth, toDpi, fromDpi);
}

Size TLUXColorBox::MeasureContent(int widthLimit) const
{
    Size size = ColorBox::MeasureContent(widthLimit);
    const Control* parent = Parent();
    if (!parent || !parent->Handle())
        return size;
    if (m_subComponent)
    {
        WindowDc dc(parent->Handle());
        Canvas canvas(dc.Get(), ParentForm() ? ParentForm()->CurrentDpi() : 96);
        canvas.SetFont(GetFont());
        const int limit = GetConstraints().maxHeight > 0 ? GetConstraints().maxHeight : 10000;
        const int height = std::min(canvas.TextHeight("Wg"), limit);
        if (height != m_itemHeight)
        {
            m_itemHeight = height;
            if (Handle())
                ::SendMessageW(Handle(), CB_SETITEMHEIGHT, 0, height);
        }
        if ((parent->GetAnchors() & (AnchorLeft | AnchorRight)) == (AnchorLeft | AnchorRight))
            return size;
    }
    // The swatch and the gap before the name beside the longest name.
    constexpr int kColorRectOffset = 6;
    const int width = ComboBoxAutoWidth(*this, size.height);
    if (width >= 0)
        size.width = width + ColorRectWidth() + kColorRectOffset;
    return size;
}

void TLUXColorBox::FillCreateParams(CreateParams& params)
{
    ComboBox::FillCreateParams(params);
    params.style |= CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
}

bool TLUXColorBox::OnMeasureItem(MEASUREITEMSTRUCT& item)
{
    item.itemHeight = static_cast<UINT>(ItemHeight());
    return true;
}

bool TLUXColorBox::OnDrawItem(DRAWITEMSTRUCT& item)
{
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    ::FillRect(item.hDC, &item.rcItem, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (item.itemID >= m_colors.size())
        return true;
    const TColorItem& color = m_colors[item.itemID];
    // The swatch is as wide as two of its heights, framed in the text's colour.
    RECT swatch = item.rcItem;
    ::InflateRect(&swatch, -2, -2);
    swatch.right = swatch.left + (m_colorRectWidth >= 0 ? m_colorRectWidth : 2 * (swatch.bottom - swatch.top));
    // The default item shows the colour it stands for; without one, like "None", no swatch colour.
    const uint32_t shown = color.color == kColorBoxDefault ? m_defaultColor : color.color;
    if (shown != kColorBoxNone && shown != kColorBoxDefault)
    {
        HBRUSH brush = ::CreateSolidBrush(ToColorRef(shown));
        ::FillRect(item.hDC, &swatch, brush);
        ::DeleteObject(brush);
    }
    ::FrameRect(item.hDC, &swatch, ::GetSysColorBrush(COLOR_WINDOWTEXT));
    RECT text = item.rcItem;
    text.left = swatch.right + 4;
    const int oldMode = ::SetBkMode(item.hDC, TRANSPARENT);
    const COLORREF oldColor =
        ::SetTextColor(item.hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const std::wstring name = Widen(color.name);
    ::DrawTextW(item.hDC, name.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SetTextColor(item.hDC, oldColor);
    ::SetBkMode(item.hDC, oldMode);
    if (item.itemState & ODS_FOCUS)
        ::DrawFocusRect(item.hDC, &item.rcItem);
    return true;
}

} // namespace controls

namespace controls
{

TLUXColorBoxButton::TLUXColorBoxButton()
{
    m_button = &Add<TLUXButton>();
    m_button->SetCaption("..");
    m_button->SetAlign(Align::Right);
    m_button->GetBorderSpacing().left = 2;
    m_colorBox = &Add<TLUXColorBox>();
    m_colorBox->SetSubComponent(true);
    m_colorBox->SetAlign(Align::Client);
    m_button->onClick = [this](Control&) { PickColor(); };
    SetTabStop(false);
    SetColor(kColorWindow);
    // The box's own width and, for the button, its height; as tall as the box.
    const Rect box = m_colorBox->GetBounds();
    SetBounds(0, 0, box.Width() + box.Height(), box.Height());
    SetAutoSize(true);
}

void TLUXColorBoxButton::PickColor()
{
    ColorDialog ownDialog;
    ColorDialog& dialog = m_colorDialog ? *m_colorDialog : ownDialog;
    dialog.color = Selected();
    if (!dialog.Execute(this))
        return;
    m_colorBox->SetSelected(dialog.color);
    m_colorBox->Invalidate();
}

void TLUXColorBoxButton::EnabledChanged()
{
    Control::EnabledChanged();
    Font font = m_colorBox->GetFont();
    font.SetColor(Enabled() ? kColorDefault : kColorGrayText);
    m_colorBox->SetFont(font);
    m_colorBox->SetEnabled(Enabled());
    m_button->SetEnabled(Enabled());
}

void TLUXColorBoxButton::ApplyLayout()
{
    Control::ApplyLayout();
    // The button stays at least as wide as it is high; a change lays out once more.
    if (m_button->GetConstraints().minWidth != m_button->Height())
    {
        m_button->GetConstraints().minWidth = m_button->Height();
        LayoutChanged();
    }
}

} // namespace controls
