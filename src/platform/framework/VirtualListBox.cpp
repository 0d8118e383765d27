/*
 * Wraps the system LISTBOX in its no-data, owner-drawn form: the window keeps the item count and
 * the selection, and OnDrawItem fetches a row's text through itemText when that row is painted.
 * Count, scroll width and one current index are also kept in members, so they can be set before a
 * window exists; HandleCreated then sends them to it. Once there is a window, the selection
 * queries ask it instead of the members, choosing their messages by m_multiSelect.
 */
#include "platform/framework/VirtualListBox.h"

#include "platform/framework/Canvas.h"

#include <windows.h>

namespace framework
{

VirtualListBox::VirtualListBox()
{
    SetTabStop(true);
    SetBounds(0, 0, 120, 90);
}

// The multi-selection style is read here once, so SetMultiSelect has to be called before the
// window is created; later methods pick their messages by the same flag.
void VirtualListBox::FillCreateParams(CreateParams& params)
{
    params.className = L"LISTBOX";
    params.ownClass = false;
    // LBS_NODATA is valid only together with LBS_OWNERDRAWFIXED, and LBS_NOTIFY makes the list
    // send the codes that OnCommand handles.
    params.style |= LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NODATA | LBS_OWNERDRAWFIXED;
    params.style &= ~static_cast<DWORD>(WS_CLIPCHILDREN);
    if (m_multiSelect)
        params.style |= LBS_EXTENDEDSEL;
    params.exStyle |= WS_EX_CLIENTEDGE;
}

void VirtualListBox::HandleCreated()
{
    ::SendMessageW(Handle(), LB_SETCOUNT, static_cast<WPARAM>(m_count), 0);
    ::SendMessageW(Handle(), LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(m_scrollWidth), 0);
    // Comes after the count, because an index can be selected only once the list has that many
    // items.
    SetItemIndex(m_itemIndex);
}

int VirtualListBox::ItemHeight() const
{
    return GetFont().PixelHeight(Dpi()) + Scale96(3);
}

// Negative counts become 0. m_count changes before the window is asked, so ItemIndex already
// judges by the new count: going from 100 items to 10 with item 50 current gives -1, and no
// current item is restored.
void VirtualListBox::SetCount(int count)
{
    m_count = count < 0 ? 0 : count;
    if (m_itemIndex >= m_count)
        m_itemIndex = -1;
    if (!Handle())
        return;
    // The count resets the current item and the selection; a grown list keeps them.
    const int current = ItemIndex();
    // In a multi-selection these are the window's own indexes, not yet checked against the new
    // count, so the loop below filters them.
    const std::vector<int> selected = SelectedIndexes();
    ::SendMessageW(Handle(), LB_SETCOUNT, static_cast<WPARAM>(m_count), 0);
    for (const int index : selected)
        if (index < m_count)
            SetSelected(index, true);
    if (current >= 0 && current < m_count)
    {
        // Moves only the caret; LB_SETCURSEL is for single-selection lists.
        if (m_multiSelect)
            ::SendMessageW(Handle(), LB_SETCARETINDEX, static_cast<WPARAM>(current), FALSE);
        else
            ::SendMessageW(Handle(), LB_SETCURSEL, static_cast<WPARAM>(current), 0);
    }
}

int VirtualListBox::ItemIndex() const
{
    if (!Handle())
        return m_itemIndex;
    const int index = static_cast<int>(::SendMessageW(Handle(), m_multiSelect ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0));
    // LB_ERR is negative, so an absent current item comes out as -1.
    return index >= 0 && index < m_count ? index : -1;
}

void VirtualListBox::SetItemIndex(int index)
{
    m_itemIndex = index;
    if (!Handle())
        return;
    // A multi-selection is first emptied (index -1 addresses all items), leaving `index` as the
    // only selected item. In a single-selection list, sending -1 clears the selection.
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
        ::SendMessageW(Handle(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

bool VirtualListBox::Selected(int index) const
{
    if (!Handle())
        return index == m_itemIndex;
    // LB_GETSEL answers LB_ERR (-1) for a bad index, which the comparison turns into false.
    return ::SendMessageW(Handle(), LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
}

void VirtualListBox::SetSelected(int index, bool selected)
{
    if (!Handle())
    {
        // Without a window there is room for one index only, so the last one selected wins.
        if (selected)
            m_itemIndex = index;
        return;
    }
    if (m_multiSelect)
        ::SendMessageW(Handle(), LB_SETSEL, selected, index);
    else if (selected)
        ::SendMessageW(Handle(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::vector<int> VirtualListBox::SelectedIndexes() const
{
    std::vector<int> indexes;
    if (!Handle())
    {
        if (m_itemIndex >= 0)
            indexes.push_back(m_itemIndex);
        return indexes;
    }
    // LB_GETSELCOUNT and LB_GETSELITEMS fail on a single-selection list, so its one index comes
    // from ItemIndex.
    if (!m_multiSelect)
    {
        if (const int index = ItemIndex(); index >= 0)
            indexes.push_back(index);
        return indexes;
    }
    const int count = static_cast<int>(::SendMessageW(Handle(), LB_GETSELCOUNT, 0, 0));
    if (count <= 0)
        return indexes;
    indexes.resize(static_cast<size_t>(count));
    const int got = static_cast<int>(
        ::SendMessageW(Handle(), LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(indexes.data())));
    indexes.resize(static_cast<size_t>(got < 0 ? 0 : got));
    return indexes;
}

int VirtualListBox::TextWidth(std::string_view text) const
{
    // The same single-line, no-prefix flags as in OnDrawItem, so an ampersand is measured as it is
    // drawn. The margins OnDrawItem leaves at the sides are not included.
    return MeasureText(text, TextSingleLine | TextNoPrefix).width;
}

void VirtualListBox::SetScrollWidth(int width)
{
    m_scrollWidth = width;
    if (Handle())
        ::SendMessageW(Handle(), LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(width), 0);
}

bool VirtualListBox::OnCommand(WORD code)
{
    if (code == LBN_SELCHANGE)
    {
        // Stored before the handlers run, so they find the member in step with the window.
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

bool VirtualListBox::OnMeasureItem(MEASUREITEMSTRUCT& item)
{
    // With fixed owner drawing one height serves all rows.
    item.itemHeight = static_cast<UINT>(ItemHeight());
    return true;
}

bool VirtualListBox::OnDrawItem(DRAWITEMSTRUCT& item)
{
    // An empty list with the focus asks for drawing with item -1; there is no row to paint.
    if (item.itemID == static_cast<UINT>(-1))
        return true;
    Canvas canvas(item.hDC, Dpi());
    canvas.SetFont(GetFont());
    const Rect rect{item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom};
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    canvas.FillRect(rect, selected ? kColorHighlight : EffectiveColor());
    canvas.SetTextColor(selected ? kColorHighlightText : kColorWindowText);
    const int index = static_cast<int>(item.itemID);
    if (itemText && index >= 0 && index < m_count)
        canvas.TextRect(rect.Inflate(-Scale96(2), 0), itemText(index), TextVCenter | TextSingleLine | TextNoPrefix);
    if ((item.itemState & ODS_FOCUS) != 0)
        canvas.DrawFocusRect(rect);
    return true;
}

} // namespace framework
