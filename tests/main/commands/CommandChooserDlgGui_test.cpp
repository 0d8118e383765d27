// The command chooser over the main window's real command table, and the about box.
#include "MainCommandsFakes.h"
#include "config/ConfigPaths.h"
#include "config/WindowColor.h"
#include "controls/DialogScript.h"
#include "foundation/TestFolder.h"
#include "main/commands/AboutDlg.h"
#include "main/commands/CommandChooserDlg.h"
#include "main/startup/VersionInfo.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Application.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace commands
{
namespace
{

using namespace controls::testing_support;

// A key posted to the filter edit, through the message loop as a typed one goes; Ctrl stays held in
// the thread's key state until the next key.
HWND g_keyTarget = nullptr;
// Needs g_keyTarget set first, which the script's first step does once the dialog is up. The
// messages are only posted, so the function returns before the key has been handled; its effect
// has to be looked for in a later step.
void PressKey(WORD key, bool ctrl = false)
{
    // The whole key table is read and written back, so that Ctrl is the one key whose state
    // changes.
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    // The high bit, 0x80, means the key is down. Each call writes Ctrl one way or the other, so a
    // plain key after Ctrl+End also lets Ctrl go.
    state[VK_CONTROL] = ctrl ? 0x80 : 0;
    ::SetKeyboardState(state);
    ::PostMessageW(g_keyTarget, WM_KEYDOWN, key, 1);
    ::PostMessageW(g_keyTarget, WM_KEYUP, key, 0xC0000001);
}

// Gives each test a TMainCommands over a fake main window and a filled action list, with the
// global configuration folder pointed into a test folder for as long as the test runs.
class CommandChooserDlgGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        m_savedConfigDir = config::ConfigDir;
        config::ConfigDir = m_folder / "";
        FillMainActionList(actions, IsMainCommandBuilt);
        commands = std::make_unique<TMainCommands>(window, &actions);
    }
    void TearDown() override
    {
        // The commands were given the window and the action list, so they go first, while both
        // still exist and the configuration folder is still the test's.
        commands.reset();
        config::ConfigDir = m_savedConfigDir;
        GuiTestFixture::TearDown();
    }

    fakes::TFakeMainWindow window;
    framework::ActionList actions;
    std::unique_ptr<TMainCommands> commands;

private:
    ::testing_support::TestFolder m_folder;
    std::string m_savedConfigDir;
};

// ShowMainCommandDlg does not return until the dialog closes, so the steps are queued beforehand
// and run while it is open. A step returns false while what it waits for has not happened yet.
TEST_F(CommandChooserDlgGui, KeysInTheFilterMoveTheSelectionAndEnterChoosesIt)
{
    TfrmMainCommandsDlg* dialog = nullptr;
    HWND filter = nullptr;
    // Stays -1 if the first step never gets as far as counting the lines, and the check for at
    // least 30 then fails.
    int last = -1;
    std::vector<int> indexes;
    bool focusStayed = true;
    std::string expected;
    DialogScript script;
    // Builds a step that waits for the list to reach a line and then notes it. A negative `wanted`
    // means the last line, looked up only when the step runs, because `last` is not yet known
    // while the script is being put together.
    const auto record = [&](int wanted)
    {
        return [&, wanted]
        {
            if (dialog->lbCommands->ItemIndex() != (wanted < 0 ? last : wanted))
                return false;
            indexes.push_back(dialog->lbCommands->ItemIndex());
            // One lost focus keeps this false for the rest of the test.
            focusStayed = focusStayed && ::GetFocus() == filter;
            return true;
        };
    };
    script
        .Then(
            [&]
            {
                dialog = OpenForm<TfrmMainCommandsDlg>();
                if (dialog == nullptr || !::IsWindowVisible(dialog->Handle()))
                    return false;
                filter = dialog->lbledtFilter->Handle();
                g_keyTarget = filter;
                ::SetForegroundWindow(dialog->Handle());
                ::SetFocus(filter);
                dialog->lbledtFilter->SetText("e");
                // Counted after the filter text is set, so it is the index of the last line left
                // by the filter.
                last = static_cast<int>(dialog->lbCommands->Items().size()) - 1;
                return true;
            })
        .Then(
            [&]
            {
                if (last < 30)
                    return true; // checked below
                dialog->lbCommands->SetItemIndex(0);
                dialog->Model().SelectLine(0);
                PressKey(VK_DOWN);
                return true;
            })
        .Then(record(1))
        .Then(
            [&]
            {
                PressKey(VK_NEXT);
                return true;
            })
        .Then(
            [&]
            {
                if (dialog->lbCommands->ItemIndex() <= 2)
                    return false;
                indexes.push_back(dialog->lbCommands->ItemIndex());
                PressKey(VK_END, true);
                return true;
            })
        .Then(record(-1))
        .Then(
            [&]
            {
                // Passing false releases the Ctrl left held by Ctrl+End; otherwise this would
                // arrive as Ctrl+Up.
                PressKey(VK_UP, false);
                return true;
            })
        .Then(
            [&]
            {
                // With 40 lines left, `last` is 39 and Up from there must give 38.
                if (dialog->lbCommands->ItemIndex() != last - 1)
                    return false;
                // Read from the model before OK closes the dialog, to compare with what
                // ShowMainCommandDlg hands back.
                dialog->Model().Chosen(expected);
                dialog->btnOK->Click();
                return true;
            });
    script.Start();
    std::string chosen;
    // No initial command: "(All)" and its first line.
    const bool accepted = ShowMainCommandDlg(*commands, "", chosen);
    EXPECT_TRUE(script.Finished());
    ASSERT_GE(last, 30) << "the filter \"e\" leaves most of the table";
    EXPECT_TRUE(focusStayed);
    // Stops the test here if a step did not record, since the lines below index three entries.
    ASSERT_EQ(indexes.size(), 3u);
    EXPECT_EQ(indexes[0], 1);
    EXPECT_GT(indexes[1], 2); // a screenful less a line
    EXPECT_EQ(indexes[2], last);
    EXPECT_TRUE(accepted);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(chosen, expected);
}

TEST_F(CommandChooserDlgGui, ClickingASelectionLabelCopiesItsText)
{
    std::vector<std::string> copied;
    // The hook refers to the local `copied`, so it is cleared again before the test ends.
    TfrmMainCommandsDlg::SetClipboardHook([&](const std::string& text) { copied.push_back(text); });
    bool selected = false;
    DialogScript script;
    script.Then(
        [&]
        {
            TfrmMainCommandsDlg* dialog = OpenForm<TfrmMainCommandsDlg>();
            if (dialog == nullptr)
                return false;
            selected = dialog->lblSelectedCommand->Caption() == "cm_Refresh";
            for (framework::Label* label : {dialog->lblSelectedCommand, dialog->lblSelectedCommandCategory})
                label->onClick(*label);
            // Closing with cancel makes ShowMainCommandDlg return false, which is expected below.
            dialog->SetModalResult(framework::mrCancel);
            return true;
        });
    script.Start();
    std::string chosen;
    EXPECT_FALSE(ShowMainCommandDlg(*commands, "cm_Refresh", chosen));
    TfrmMainCommandsDlg::SetClipboardHook({});
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(selected);
    // The order is that of the loop over the labels: the command first, then its category with the
    // caption's whole text.
    EXPECT_EQ(copied, (std::vector<std::string>{"cm_Refresh", "Category: Configuration -"}));
}

class AboutBoxGui : public framework::testing_support::GuiTestFixture
{
protected:
    void TearDown() override
    {
        // Hooks set by a test refer to its locals. Clearing them here also covers a test that ends
        // early.
        config::SetWindowColorDarkQuery({});
        TfrmAbout::SetHooks({}, {});
        GuiTestFixture::TearDown();
    }
};

TEST_F(AboutBoxGui, ShowsTheBuildFactsAndCopiesTheVersionText)
{
    startup::GetVersionInformation();
    std::string copied;
    std::string browsed;
    // Address and title are joined with a space, so one comparison checks both.
    TfrmAbout::SetHooks([&](const std::string& address, const std::string& title) { browsed = address + " " + title; },
                        [&](const std::string& text) { copied = text; });
    TfrmAbout about;
    EXPECT_EQ(about.lblVersion->Caption(), "Version " + startup::VersionNumber);
    EXPECT_EQ(about.lblRevision->Caption(), "Revision Unknown");
    EXPECT_EQ(about.lblCommit->Caption(), std::string("Commit ") + startup::kCommitText);
    // Only the start is compared, so the rest may differ from build to build.
    EXPECT_TRUE(about.lblBuild->Caption().starts_with("Build 20")) << about.lblBuild->Caption();
    EXPECT_TRUE(about.lblPlatform->Caption().starts_with("x86_64-Win64-")) << about.lblPlatform->Caption();
    EXPECT_NE(about.lblOperatingSystem->Caption().find("Windows"), std::string::npos);
    about.btnCopyToClipboardClick();
    EXPECT_EQ(copied, startup::GetVersionText() + "\r\n");
    about.lblHomePageAddressClick();
    EXPECT_EQ(browsed, "https://ravlen.org/ Ravlen Web Site");
}

TEST_F(AboutBoxGui, DarkWindowColoursSwitchTheLinkAndTitleColours)
{
    for (const bool dark : {false, true})
    {
        // Set before the box is constructed, and a new box is made for each pass.
        config::SetWindowColorDarkQuery([dark] { return dark; });
        TfrmAbout about;
        const TAboutColors expected = AboutColors(dark);
        EXPECT_EQ(about.lblTitle->GetFont().GetColor(), expected.highlight) << dark;
        EXPECT_EQ(about.lblHomePageAddress->GetFont().GetColor(), expected.link) << dark;
    }
    // The loop compares the box with AboutColors itself, so a wrong value there would pass; these
    // fixed colours catch it.
    EXPECT_EQ(AboutColors(true).link, framework::Rgb(97, 155, 192));
    EXPECT_EQ(AboutColors(true).highlight, framework::Rgb(192, 102, 97));
    EXPECT_EQ(AboutColors(false).link, framework::Rgb(0, 0, 255));
}

} // namespace
} // namespace commands
