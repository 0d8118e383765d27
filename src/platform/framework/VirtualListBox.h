// A list box that holds no items (LBS_NODATA): it knows only their number and asks for an item's text
// when it draws it, so a list of a hundred thousand lines costs what is on screen.
#pragma once

#include "platform/framework/StdControls.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace framework
{

class VirtualListBox : public Control
{
public:
    VirtualListBox();
    int Count() const noexcept { return m_count; }
    // The list shows this many items; the current one and the selection are cleared when it shrinks.
    void SetCount(int count);
    int ItemIndex() const;
    void SetItemIndex(int index);
    void SetMultiSelect(bool multiSelect) { m_multiSelect = multiSelect; }
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    std::vector<int> SelectedIndexes() const;
    // The widest text the horizontal bar scrolls to, in pixels.
    void SetScrollWidth(int width);
    int ScrollWidth() const noexcept { return m_scrollWidth; }
    // A line's drawn width in the list's font.
    int TextWidth(std::string_view text) const;
    // Only after a window exists: the row height at its density.
    int ItemHeight() const;

    // The text of item `index`; asked only for items being drawn.
    std::function<std::string(int index)> itemText;
    std::function<void(VirtualListBox&)> onSelectionChange;

protected:
    void FillCreateParams(CreateParams& params) override;
    void HandleCreated() override;
    bool OnCommand(WORD code) override;
    bool OnDrawItem(DRAWITEMSTRUCT& item) override;
    bool OnMeasureItem(MEASUREITEMSTRUCT& item) override;
    Color DefaultColor() const override { return kColorWindow; }

private:
    int m_count = 0;
    int m_itemIndex = -1;
    int m_scrollWidth = 0;
    bool m_multiSelect = false;
};

} // namespace framework
