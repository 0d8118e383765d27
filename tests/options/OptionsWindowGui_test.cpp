// The options window in real windows under a real main window: opened from the main menu and by
// cm_Options, its page tree and filter, closing by the title bar, and the configuration, language and
// miscellaneous pages over a configuration folder the program wrote.
#include "config/ForeignManager.h"
#include "controls/DialogScript.h"
#include "controls/MsgForm.h"
#include "filesources/archives/PluginInstall.h"
#include "options/OptionsWindowFixture.h"
#include "options/pages/OptionsConfiguration.h"
#include "options/pages/OptionsLanguage.h"
#include "options/pages/OptionsMisc.h"
#include "platform/framework/Wide.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace options
{
namespace
{

using namespace framework;
using namespace testing_support;
using controls::testing_support::ButtonOf;
using controls::testing_support::DialogScript;
using controls::testing_support::PostClick;
using filesources::msmbCancel;
using filesources::msmbOK;
using filesources::msmbYes;

// The command id of the main menu's item with that caption, 0 when there is none.
UINT MenuCommand(HMENU menu, const std::string& caption)
{
    // GetMenuItemCount gives -1 for an invalid menu, so the loop is skipped and the result is 0.
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
    {
        // An item with a submenu has no command id of its own, so it is searched depth first and
        // its own caption is never compared.
        if (HMENU sub = ::GetSubMenu(menu, i))
        {
            if (const UINT id = MenuCommand(sub, caption))
                return id;
            continue;
        }
        wchar_t text[256] = {};
        ::GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        std::wstring shown = text;
        // The shortcut text after the tab is cut off; without a tab, find gives npos and the whole
        // caption stays. The ampersand stays too, so callers pass "&Options...".
        shown = shown.substr(0, shown.find(L'\t'));
        if (Narrow(shown) == caption)
            return ::GetMenuItemID(menu, i);
    }
    return 0;
}

std::string QuestionFor(const std::string& title)
{
    // The script finds a box by this text, so the wording and the line breaks must match what the
    // window asks.
    return "Options have changed in \"" + title + "\"\n\nDo you want to save modifications?";
}

class OptionsWindowGui : public OptionsWindowFixture
{
};

TEST_F(OptionsWindowGui, TheMenuItemOpensTheLanguagePageAndTheCommandOneWindowAtTheNamedPage)
{
    StartConfiguration();
    mainwindow::TfrmMain& main = StartMainWindow();
    const UINT item = MenuCommand(::GetMenu(main.Handle()), "&Options...");
    ASSERT_NE(item, 0u);
    // What choosing the item sends its window.
    ::PostMessageW(main.Handle(), WM_COMMAND, MAKEWPARAM(item, 0), 0);
    // The posted command runs only once messages are processed, so the test waits until the window
    // both exists and is visible before taking a reference to it.
    ASSERT_TRUE(Reaches([] { return GetOptionsForm() && ::IsWindowVisible(GetOptionsForm()->Handle()); }));
    TfrmOptions& window = *GetOptionsForm();
    EXPECT_EQ(CurrentClass(window), "TfrmOptionsLanguage");
    EXPECT_EQ(window.pnlCaption->Caption(), " Language");
    EXPECT_EQ(window.Caption(), "Options");

    // Two names: one window, at the second page; a name of no page leaves it there.
    EXPECT_EQ(&RunOptionsCommand(main, {"TfrmOptionsConfiguration"}), &window);
    EXPECT_EQ(&RunOptionsCommand(main, {"TfrmOptionsMisc"}), &window);
    EXPECT_EQ(CurrentClass(window), "TfrmOptionsMisc");
    EXPECT_TRUE(window.btnHelp->Visible());
    RunOptionsCommand(main, {"TfrmOptionsNoSuchPage"});
    EXPECT_EQ(CurrentClass(window), "TfrmOptionsMisc");
    // Counts over all forms of the screen, since GetOptionsForm gives just one and could not
    // reveal a second.
    int windows = 0;
    for (Form* form : Screen::Instance().Forms())
        windows += dynamic_cast<TfrmOptions*>(form) != nullptr;
    EXPECT_EQ(windows, 1);

    // Closed and opened again without a name: the page shown last.
    Click(*window.btnCancel);
    // The old window must be gone first, or the next command would find it still open and prove
    // nothing about the remembered page.
    ASSERT_TRUE(Reaches([] { return GetOptionsForm() == nullptr; }));
    Settle();
    TfrmOptions& again = RunOptionsCommand(main, {});
    EXPECT_EQ(CurrentClass(again), "TfrmOptionsMisc");
}

TEST_F(OptionsWindowGui, EveryRegisteredClassOpensByItsName)
{
    StartConfiguration();
    StartMainWindow();
    std::vector<const TOptionsEditorClass*> classes;
    ForEachOptionsEditor(OptionsEditorClassList(),
                         [&](const TOptionsEditorClass& editorClass) { classes.push_back(&editorClass); });
    // Guards the loop below, which would pass without checking anything if the list were empty.
    ASSERT_GE(classes.size(), 3u);
    for (const TOptionsEditorClass* editorClass : classes)
    {
        IOptionsHost* host = ShowOptionsByName(editorClass->name);
        ASSERT_NE(host, nullptr);
        TfrmOptions& window = *GetOptionsForm();
        Settle();
        EXPECT_EQ(CurrentClass(window), editorClass->name);
        // A class marked empty shows the label and has no current editor; any other class hides
        // the label and has one.
        EXPECT_EQ(window.lblEmptyEditor->Visible(), editorClass->isEmpty) << editorClass->name;
        EXPECT_EQ(window.CurrentEditor() != nullptr, !editorClass->isEmpty) << editorClass->name;
        if (window.CurrentEditor())
        {
            EXPECT_TRUE(window.CurrentEditor()->IsVisible()) << editorClass->name;
            EXPECT_EQ(window.FindEditor(*editorClass), window.CurrentEditor());
        }
        EXPECT_EQ(window.pnlCaption->Caption(), " " + editorClass->GetTitle());
    }
}

TEST_F(OptionsWindowGui, TheFilterKeepsThePagesWhoseTextsHoldItAndClearingItShowsAll)
{
    StartConfiguration();
    mainwindow::TfrmMain& main = StartMainWindow();
    TfrmOptions& window = RunOptionsCommand(main, {"TfrmOptionsLanguage"});
    // The unfiltered rows, kept to compare with once the filter is cleared.
    const std::vector<std::string> all = ShownTitles(window);
    ASSERT_TRUE(window.TreeFilterEdit->IsVisible()) << "the pages' own texts are searched without a template";
    Click(*window.TreeFilterEdit);
    // Typed keys go to whatever has the focus, so typing must wait for the filter box to get it.
    ASSERT_TRUE(Reaches([&] { return window.TreeFilterEdit->Focused(); }));
    TypeText(L"portable");
    ASSERT_TRUE(Reaches([&] { return window.TreeFilterEdit->Text() == "portable"; }));
    Settle();
    EXPECT_EQ(ShownTitles(window), std::vector<std::string>{"Configuration"});

    // Eight backspaces, one for each letter of "portable".
    TypeText(L"\b\b\b\b\b\b\b\b");
    ASSERT_TRUE(Reaches([&] { return window.TreeFilterEdit->Text().empty(); }));
    Settle();
    EXPECT_EQ(ShownTitles(window), all);

    // Words a user looks for: each finds the pages it is about (with their parents).
    const struct
    {
        std::wstring word;
        std::vector<std::string> titles;
    } searches[] = {
        {L"toolbar", {"Toolbar", "Toolbar Middle", "Toolbar Extra"}},
        {L"font", {"Fonts"}},
    };
    for (const auto& search : searches)
    {
        window.TreeFilterEdit->SetText({});
        Settle();
        TypeText(search.word);
        // Comparing lengths is enough because the box was emptied first: "toolbar" is complete at
        // 7 characters, "font" at 4.
        ASSERT_TRUE(Reaches([&] { return window.TreeFilterEdit->Text().size() == search.word.size(); }));
        Settle();
        const std::vector<std::string> shown = ShownTitles(window);
        // Looks for each title among the rows instead of comparing whole lists, since parents and
        // other matching pages may be shown as well.
        for (const std::string& title : search.titles)
            EXPECT_NE(std::find(shown.begin(), shown.end(), title), shown.end())
                << "\"" << title << "\" is not found by its word";
    }
}

TEST_F(OptionsWindowGui, TitleBarCloseAsksForEachChangedPageAndCancelKeepsTheWindowWithTheFirstApplied)
{
    config::TConfigChain& chain = StartConfiguration();
    mainwindow::TfrmMain& main = StartMainWindow();
    TfrmOptions& window = RunOptionsCommand(main, {"TfrmOptionsConfiguration"});
    auto& configuration = PageOf<TfrmOptionsConfiguration>(window);
    Click(*configuration.chkFolderTabs);
    // The box starts checked, so one click clears it and leaves the page changed.
    ASSERT_TRUE(Reaches([&] { return !configuration.chkFolderTabs->Checked(); }));
    ClickPage(window, "TfrmOptionsMisc");
    ASSERT_TRUE(Reaches([&] { return CurrentClass(window) == "TfrmOptionsMisc"; }));
    auto& misc = PageOf<TfrmOptionsMisc>(window);
    Settle();
    Click(*misc.chkGoToRoot);
    ASSERT_TRUE(Reaches([&] { return misc.chkGoToRoot->Checked(); }));
    // Read after both clicks but before closing, so any later difference in the file comes from
    // the answers given to the boxes.
    const std::string before = ::testing_support::ReadFileBytes(ConfigFolder() + "ravlen.xml");

    DialogScript script;
    // Yes to the first page, then Cancel to the second; the first box must have closed before the
    // second is looked for.
    script.OnBox(QuestionFor("Configuration"), [](controls::TfrmMsg& box) { PostClick(*ButtonOf(box, msmbYes)); })
        .UntilClosed(QuestionFor("Configuration"))
        .OnBox(QuestionFor("Miscellaneous"), [](controls::TfrmMsg& box) { PostClick(*ButtonOf(box, msmbCancel)); });
    // Started before the close is posted, so that the script is ready when the first box opens.
    script.Start();
    ::PostMessageW(window.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(Reaches([&] { return script.Finished(); }));
    Settle();
    ASSERT_EQ(GetOptionsForm(), &window);
    EXPECT_TRUE(::IsWindowVisible(window.Handle()));
    // The page answered with Yes has reached the settings. The cancelled one has not: its box is
    // checked, yet goToRoot is still false.
    EXPECT_FALSE(chain.settings.configurationFolderTabsSave);
    EXPECT_FALSE(chain.settings.goToRoot);
    // What was said Yes to is in the file, as OK would have written it.
    const std::string after = ::testing_support::ReadFileBytes(ConfigFolder() + "ravlen.xml");
    EXPECT_NE(after, before);
    EXPECT_NE(after.find("FolderTabs Save=\"False\""), std::string::npos) << after.substr(0, 2000);
    // Counts the calls of the updateMainWindowView hook that the fixture put into the environment.
    EXPECT_GT(m_viewUpdates, 0);
}

// The hooks start-up fills: the plug-in installer's page by class name and the miscellaneous page
// with the keyboard focus.
TEST_F(OptionsWindowGui, TheInstalledHooksOpenTheirPages)
{
    StartConfiguration();
    StartMainWindow();
    // Passes back the environment that StartConfiguration set, so the installed hooks work over
    // the test's own configuration.
    InstallOptionsWindow(OptionsEnvironment());
    ASSERT_TRUE(filesources::PluginInstallServices().showOptionsByName);
    ASSERT_TRUE(config::HasShowMiscOptionsPage());
    filesources::PluginInstallServices().showOptionsByName("TfrmOptionsConfiguration");
    ASSERT_TRUE(Reaches([] { return GetOptionsForm() && ::IsWindowVisible(GetOptionsForm()->Handle()); }));
    EXPECT_EQ(CurrentClass(*GetOptionsForm()), "TfrmOptionsConfiguration");
    // The window is already open at another page, so this hook has to switch the page as well as
    // set the focus.
    config::ShowMiscOptionsPage();
    TfrmOptions& window = *GetOptionsForm();
    EXPECT_EQ(CurrentClass(window), "TfrmOptionsMisc");
    EXPECT_TRUE(Reaches(
        [&]
        {
            // GetFocus gives null when no window of this thread has the focus. IsChild does not
            // count a window as its own child, so the page's own handle is compared separately.
            const HWND focus = ::GetFocus();
            return focus &&
                   (focus == window.CurrentEditor()->Handle() || ::IsChild(window.CurrentEditor()->Handle(), focus));
        }));
    // Removal destroys the open window and clears both hooks, so the fixture's TearDown finds no
    // window left to destroy.
    RemoveOptionsWindow();
    EXPECT_EQ(GetOptionsForm(), nullptr);
    EXPECT_FALSE(filesources::PluginInstallServices().showOptionsByName);
    EXPECT_FALSE(config::HasShowMiscOptionsPage());
}

} // namespace
} // namespace options
