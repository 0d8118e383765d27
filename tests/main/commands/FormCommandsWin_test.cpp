/*
 * Checks that CloneAction, given a menu and a position, also adds an item tied to the clone there,
 * and that clicking it runs the source action's handler.
 */
#include "main/commands/FormCommands.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Menus.h"

#include <gtest/gtest.h>

namespace commands
{
namespace
{

TEST(CloneActionTest, TheCloneGetsAMenuItemAtTheAskedPlace)
{
    framework::ActionList source, target;
    framework::Action& find = source.Add("actFindFiles", "&Find files");
    int runs = 0;
    find.onExecute = [&runs](framework::Action&) { ++runs; };
    framework::MenuItem menu;
    menu.Add("First");
    menu.Add("Last");

    framework::Action& inserted = CloneAction(find, target, &menu, 1);
    ASSERT_EQ(menu.Count(), 3u);
    EXPECT_EQ(menu.Items()[1]->GetAction(), &inserted);
    EXPECT_EQ(menu.Items()[1]->Caption(), "&Find files");
    // Position -1 appends: after First, the first clone and Last, the new item lands at index 3.
    framework::Action& appended = CloneAction(find, target, &menu, -1);
    EXPECT_EQ(menu.Items()[3]->GetAction(), &appended);
    EXPECT_EQ(target.Actions().size(), 2u);
    menu.Items()[1]->Click();
    EXPECT_EQ(runs, 1);
}

} // namespace
} // namespace commands
