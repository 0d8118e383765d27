/*
 * Shows a list box of 100000 lines whose text comes from a callback, counts the calls, then grows
 * and shrinks the count to see which selected lines stay.
 */
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/VirtualListBox.h"

#include <windows.h>

namespace framework
{
namespace
{

using VirtualListBoxGuiTest = testing_support::GuiTestFixture;

TEST_F(VirtualListBoxGuiTest, AsksOnlyForTheLinesItDrawsAndKeepsTheSelectionWhenItGrows)
{
    Form form;
    form.SetClientSize(300, 200);
    VirtualListBox& list = form.Add<VirtualListBox>();
    list.SetAlign(Align::Client);
    list.SetMultiSelect(true);
    int asked = 0;
    list.itemText = [&asked](int index)
    {
        ++asked;
        return "line " + std::to_string(index);
    };
    list.SetCount(100000);
    form.Show();
    ::UpdateWindow(list.Handle());
    Settle();
    EXPECT_GT(asked, 0);
    // The callback counts itself, so fewer than 200 calls for 100000 lines means text is not
    // fetched for the whole list.
    EXPECT_LT(asked, 200);
    EXPECT_EQ(::SendMessageW(list.Handle(), LB_GETCOUNT, 0, 0), 100000);

    list.SetSelected(3, true);
    list.SetSelected(7, true);
    EXPECT_EQ(list.SelectedIndexes(), (std::vector<int>{3, 7}));
    list.SetCount(100010);
    EXPECT_EQ(list.SelectedIndexes(), (std::vector<int>{3, 7}));
    list.SetCount(5);
    EXPECT_EQ(list.SelectedIndexes(), (std::vector<int>{3}));
    list.SetItemIndex(1);
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(list.SelectedIndexes(), (std::vector<int>{1}));
}

} // namespace
} // namespace framework
