// The make-directory dialog: what it opens with, what it returns and what the history keeps.
#include "config/ConfigPaths.h"
#include "controls/DialogScript.h"
#include "controls/MkDirDlg.h"
#include "foundation/TestFolder.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <ctime>

namespace controls
{
namespace
{

using namespace framework;
using namespace testing_support;

// Drives the real modal dialog through ShowMkDir. Googletest builds a fresh fixture object for
// each test, so the history starts empty in each one, but it carries over between the Run and
// Enter calls inside a test, which the history checks rely on.
class MkDirDlgGui : public framework::testing_support::GuiTestFixture
{
protected:
    // Runs ShowMkDir with `act` on the dialog once it is up.
    bool Run(std::string& name, const std::function<void(TfrmMkDir&)>& act)
    {
        DialogScript script;
        script.Then(
            [&]
            {
                TfrmMkDir* dialog = OpenForm<TfrmMkDir>();
                if (dialog == nullptr)
                    return false;
                // Has to end by clicking one of the dialog's closing buttons, because ShowMkDir
                // returns only after the dialog has closed.
                act(*dialog);
                return true;
            });
        // The script has to be started before ShowMkDir, as that call blocks until the dialog is
        // gone and nothing placed after it could still act on the dialog.
        script.Start();
        const bool accepted = ShowMkDir(history, name);
        EXPECT_TRUE(script.Finished());
        return accepted;
    }
    // Types `text`, sets the extended syntax and presses OK; the name returned goes to `result`.
    bool Enter(std::string text, bool extended, std::string* example = nullptr)
    {
        // ShowMkDir takes its proposal from the same string it returns the name in, so a result
        // left by an earlier call would become the next proposal.
        result.clear();
        const bool accepted = Run(result,
                                  [&](TfrmMkDir& dialog)
                                  {
                                      dialog.cbMkDir->SetText(text);
                                      dialog.cbExtended->SetChecked(extended);
                                      dialog.RefreshExample();
                                      // The label is read here, before OK is clicked, since the
                                      // dialog is only known to exist while the script step runs.
                                      if (example != nullptr)
                                          *example = dialog.lblExample->Caption();
                                      PostClick(*dialog.btnOK);
                                  });
        return accepted;
    }

    config::THistoryList history;
    std::string result;
};

TEST_F(MkDirDlgGui, OpensWithTheProposalAndDotDotEmpty)
{
    std::string shown;
    std::string name = "..";
    // The parent folder entry ".." is no useful name for a new folder, so it opens as an empty
    // field, while "report" below is taken over unchanged.
    EXPECT_FALSE(Run(name,
                     [&](TfrmMkDir& dialog)
                     {
                         shown = dialog.cbMkDir->Text();
                         PostClick(*dialog.btnCancel);
                     }));
    EXPECT_EQ(shown, "");
    name = "report";
    EXPECT_FALSE(Run(name,
                     [&](TfrmMkDir& dialog)
                     {
                         shown = dialog.cbMkDir->Text();
                         PostClick(*dialog.btnCancel);
                     }));
    EXPECT_EQ(shown, "report");
    // Both runs were cancelled, and a cancelled dialog adds nothing to the history.
    EXPECT_TRUE(history.empty());
}

TEST_F(MkDirDlgGui, ReturnsTheTrimmedNameAndKeepsTheHistory)
{
    // The leading space and the trailing space and dot go: " new folder ." gives "new folder".
    ASSERT_TRUE(Enter(" new folder .", false));
    EXPECT_EQ(result, "new folder");
    ASSERT_TRUE(Enter("..\\sibling", false));
    EXPECT_EQ(result, "..\\sibling");
    // Two names are already stored, so these 19 make 21, one more than the 20 the history keeps.
    for (int i = 0; i < 19; ++i)
        ASSERT_TRUE(Enter("dir" + std::to_string(i), false));
    ASSERT_EQ(history.size(), 20u);
    EXPECT_EQ(history.back().text, "..\\sibling"); // "new folder", the oldest, dropped
    // A name that is already listed moves to the front instead of being added twice, so the size
    // stays at 20.
    ASSERT_TRUE(Enter("dir3", false));
    EXPECT_EQ(history.size(), 20u);
    EXPECT_EQ(history.front().text, "dir3");
}

TEST_F(MkDirDlgGui, ExtendedPatternsExpandButTheHistoryKeepsThePattern)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    // tm_year counts from 1900, so 126 stands for 2026.
    const std::string year = std::to_string(local.tm_year + 1900);

    std::string example;
    // The leading "<" marks the name as a pattern. It is removed from the created name, but the
    // history stores the text as typed, with tag 1 for the extended syntax.
    ASSERT_TRUE(Enter("<backup [yyyy]", true, &example));
    EXPECT_EQ(example, "backup " + year);
    EXPECT_EQ(result, "backup " + year);
    EXPECT_EQ(history.front().text, "<backup [yyyy]");
    EXPECT_EQ(history.front().tag, 1);

    // With the extended syntax off, "<" is an ordinary character and stays in the name, and the
    // example label holds a single space.
    ASSERT_TRUE(Enter("<plain", false, &example));
    EXPECT_EQ(result, "<plain");
    EXPECT_EQ(example, " ");

    // Choosing the extended entry from the history turns the extended syntax on.
    bool checked = false;
    std::string name;
    Run(name,
        [&](TfrmMkDir& dialog)
        {
            // Switched off first, so that a checked box afterwards can only come from the change
            // handler.
            dialog.cbExtended->SetChecked(false);
            // The history is newest first: index 0 is "<plain" and index 1 is "<backup [yyyy]"
            // with tag 1.
            dialog.cbMkDir->SetItemIndex(1);
            dialog.cbMkDirChange();
            checked = dialog.cbExtended->Checked();
            PostClick(*dialog.btnCancel);
        });
    EXPECT_TRUE(checked);
}

TEST_F(MkDirDlgGui, AutoCompletionFollowsItsButtonAndIsKeptInTheWindowPositionFile)
{
    ::testing_support::TestFolder folder;
    // ConfigDir is shared by the whole program, so it is put back at the end. Until then the
    // window-position file is kept in the temporary folder.
    const std::string savedConfigDir = config::ConfigDir;
    config::ConfigDir = folder / "";
    history.push_back({"backup 2026", 0});
    std::string name;
    std::string completed;
    Run(name,
        [&](TfrmMkDir& dialog)
        {
            EXPECT_FALSE(dialog.AutoComplete());
            // Typing: the edit's change after each key.
            const auto type = [&dialog](const char* text)
            {
                dialog.cbMkDir->SetText(text);
                dialog.cbMkDir->onChange(*dialog.cbMkDir);
            };
            type("");
            type("ba");
            EXPECT_EQ(dialog.cbMkDir->Text(), "ba") << "no completion while the button is up";
            dialog.btnAutoComplete->Click();
            EXPECT_TRUE(dialog.AutoComplete());
            // "b" is shorter than the "ba" before it, which counts as deleting.
            type("b");
            EXPECT_EQ(dialog.cbMkDir->Text(), "b") << "deleting back does not complete";
            // Longer than "b" again, so it completes. The match ignores case and the typed letters
            // keep theirs: "bA" plus "ckup 2026" gives "bAckup 2026".
            type("bA");
            completed = dialog.cbMkDir->Text();
            PostClick(*dialog.btnCancel);
        });
    EXPECT_EQ(completed, "bAckup 2026");
    // This run opens a new dialog, so the button state has to come from what the first one saved.
    Run(name,
        [&](TfrmMkDir& dialog)
        {
            EXPECT_TRUE(dialog.AutoComplete()) << "restored from the window-position file";
            EXPECT_TRUE(dialog.btnAutoComplete->Down());
            PostClick(*dialog.btnCancel);
        });
    config::ConfigDir = savedConfigDir;
}

} // namespace
} // namespace controls
