/*
 * Runs the search commands with hooks that log what they are asked to open, and checks which file
 * sources let a search start. The hooks are installed before each test and replaced by empty ones
 * afterwards.
 */
#include "MainCommandsFakes.h"

#include <gtest/gtest.h>

namespace commands::fakes
{
namespace
{

class MainCommandsSearchTest : public MainCommandsTest
{
protected:
    void SetUp() override
    {
        TFindWindowHooks hooks;
        // Logs the name followed by the kind of window, so a search without a name appears as "
        // last" or " new".
        hooks.showFindDlg = [this](IMainWindow&, const std::string& name, bool newWindow)
        { shown.push_back(name + (newWindow ? " new" : " last")); };
        hooks.viewSearches = [this] { shown.push_back("view"); };
        hooks.deleteSearches = [this] { shown.push_back("delete"); };
        SetFindWindowHooks(std::move(hooks));
    }
    // The hooks capture this fixture, so they must not outlive it.
    void TearDown() override { SetFindWindowHooks({}); }
    std::vector<std::string> shown;
};

TEST_F(MainCommandsSearchTest, AReusedSearchOpensForLocalFoldersAndArchivesOnlyANewOneAnywhere)
{
    EXPECT_TRUE(IsMainCommandBuilt("cm_Search"));
    commands.ExecuteCommand("cm_Search", {});
    commands.ExecuteCommand("cm_AddNewSearch", {"Docs"});
    window.active.source = new TFakeSource("archive", {});
    commands.ExecuteCommand("cm_Search", {"Big files"});
    // Here cm_Search is refused with the one error message expected below, while cm_AddNewSearch
    // still opens and logs " new".
    window.active.source = new TFakeSource("multilist", {});
    commands.ExecuteCommand("cm_Search", {});
    commands.ExecuteCommand("cm_AddNewSearch", {});
    commands.ExecuteCommand("cm_ViewSearches", {});
    commands.ExecuteCommand("cm_DeleteSearches", {});
    EXPECT_EQ(shown, (std::vector<std::string>{" last", "Docs new", "Big files last", " new", "view", "delete"}));
    EXPECT_EQ(window.messages, (std::vector<std::string>{"error Function not supported!"}));
}

} // namespace
} // namespace commands::fakes
