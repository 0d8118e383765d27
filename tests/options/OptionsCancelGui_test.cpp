// Cancel, and a title-bar close answered No, over the changes that pages make at once (the tree order,
// the plug-in group's auto-tweak, a new hot key): the program has its old order and keys again and
// the files written at exit are byte for byte those of before.
#include "config/DefaultHotkeys.h"
#include "main/commands/FormCommands.h"
#include "main/window/MainWindow.h"
#include "options/EditHotkey.h"
#include "options/OptionsWindowFixture.h"
#include "options/pages/OptionsHotkeys.h"
#include "options/pages/OptionsPlugins.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace options
{
namespace
{

using namespace framework;
using namespace testing_support;
using controls::testing_support::DialogScript;
using controls::testing_support::OpenForm;

// CaseName uses the value of each enumerator as an index into its kChanges table, so a new change
// needs its name there at the same position.
enum class Change
{
    TreeOrder,
    AutoTweak,
    Hotkey,
};
enum class Leave
{
    Cancel,
    TitleBarNo,
};

struct CancelCase
{
    Change change;
    Leave leave;
};

// ApplyMakesTheChangeStand uses this fixture through TEST_F and so has no parameter. The helpers
// therefore take the change and the way out as arguments instead of calling GetParam.
class OptionsCancelGui
    : public OptionsWindowFixture
    , public ::testing::WithParamInterface<CancelCase>
{
protected:
    void SetUp() override
    {
        OptionsWindowFixture::SetUp();
        foundation::InitKeyboard();
        // TearDown does not undo the registration, so a later test in the same process finds the
        // form and must not register it again.
        if (commands::GetCommandsForm("Main") == nullptr)
            mainwindow::RegisterMainWindowCommands();
        m_savedManager = hotkeys::HotMan();
        hotkeys::SetHotMan(&config::ProgramHotKeyManager());
        // The manager belongs to the program, not to the test, so keys left in it would show up in
        // MainKeys.
        hotkeys::HotMan()->ClearAll();
        hotkeys::THMForm& main = hotkeys::HotMan()->Forms().FindOrCreate("Main");
        // cm_Copy is the command that gets a second key in MakeChange; cm_Exit is a bystander that
        // must come through unchanged.
        main.Hotkeys.Add({"F5"}, {}, "cm_Copy");
        main.Hotkeys.Add({"Alt+X"}, {}, "cm_Exit");
        config::ConfigChainHooks hooks;
        // HotMan() is asked when the hook runs, so it saves the keys of whichever manager is
        // installed at that moment.
        hooks.saveHotkeys = [](const std::string& fileName) { hotkeys::HotMan()->Save(fileName); };
        StartConfiguration(std::move(hooks));
        OptionsSettings().nameShortcutFile = "shortcuts.scf";
        // These two start values are the opposite of what MakeChange waits for (0 and true), so a
        // click without effect cannot pass.
        OptionsSettings().configurationSortOrder = 1;
        OptionsSettings().pluginsAutoTweak = false;
    }
    void TearDown() override
    {
        // Clearing comes before the old manager is put back; the other way round it would empty
        // the old manager.
        hotkeys::HotMan()->ClearAll();
        hotkeys::SetHotMan(m_savedManager);
        OptionsWindowFixture::TearDown();
    }

    // What the program writes at exit.
    std::map<std::string, std::string> FilesAtExit()
    {
        // Saving first makes the files reflect the settings and keys in memory at this moment, so
        // two calls can be compared.
        m_chain->SaveConfiguration();
        std::map<std::string, std::string> files;
        for (const char* name : {"ravlen.xml", "shortcuts.scf"})
            files[name] = ::testing_support::ReadFileBytes(ConfigFolder() + name);
        return files;
    }

    // Gives entries such as "F5=cm_Copy" in the order of the list, so a changed order counts as a
    // difference too. Only the first key of a sequence is shown, and a missing form gives an empty
    // list.
    static std::vector<std::string> MainKeys()
    {
        std::vector<std::string> keys;
        const hotkeys::THMForm* main = hotkeys::HotMan()->Forms().Find("Main");
        for (size_t i = 0; main && i < main->Hotkeys.Count(); ++i)
            keys.push_back(main->Hotkeys[i].Shortcuts.front() + "=" + main->Hotkeys[i].Command);
        return keys;
    }

    // Makes the change as the user would, and checks that it took effect at once.
    void MakeChange(TfrmOptions& window, Change change)
    {
        switch (change)
        {
        case Change::TreeOrder:
        {
            const std::vector<std::string> sorted = ShownTitles(window);
            auto& page = PageOf<TfrmOptionsConfiguration>(window);
            window.SelectPage("TfrmOptionsConfiguration");
            Settle();
            Click(*page.gbSortOrderConfigurationOption->Controls()[0]);
            ASSERT_TRUE(Reaches([] { return OptionsSettings().configurationSortOrder == 0; }));
            Settle();
            // The titles only get an EXPECT, so the test still goes on to check that leaving puts
            // the order back.
            EXPECT_NE(ShownTitles(window), sorted) << "the classic order shows at once";
            break;
        }
        case Change::AutoTweak:
        {
            auto& page = PageOf<TfrmOptionsPluginsGroup>(window);
            window.SelectPage("TfrmOptionsPluginsGroup");
            Settle();
            Click(*page.ckbAutoTweak);
            ASSERT_TRUE(Reaches([] { return OptionsSettings().pluginsAutoTweak; }));
            break;
        }
        case Change::Hotkey:
        {
            auto& page = PageOf<TfrmOptionsHotkeys>(window);
            window.SelectPage("TfrmOptionsHotkeys");
            Settle();
            // The key is to go to a command that already has one (F5), so its row is selected
            // before AddHotkey runs.
            for (int row = 1; row < page.stgCommands->RowCount(); ++row)
                if (page.stgCommands->Cell(0, row) == "cm_Copy")
                    page.stgCommands->SetRow(row);
            DialogScript script;
            // The step has to act while AddHotkey is still running with its dialog open, which is
            // why the script starts before that call. It returns false as long as no dialog is
            // found, and mrOk then closes the dialog as accepted.
            script.Then(
                []
                {
                    TfrmEditHotkey* dialog = OpenForm<TfrmEditHotkey>();
                    if (dialog == nullptr)
                        return false;
                    dialog->SetShortcuts({"Ctrl+Alt+K"});
                    dialog->SetModalResult(mrOk);
                    return true;
                });
            script.Start();
            page.AddHotkey();
            ASSERT_TRUE(script.Finished());
            ASSERT_NE(hotkeys::HotMan()->Forms().Find("Main")->Hotkeys.Find({"Ctrl+Alt+K"}), nullptr)
                << "the key works at once";
            break;
        }
        }
    }

    void LeaveWindow(TfrmOptions& window, Leave leave)
    {
        if (leave == Leave::Cancel)
        {
            Click(*window.btnCancel);
            ASSERT_TRUE(Reaches([] { return GetOptionsForm() == nullptr; }));
        }
        else
        {
            // The answerer must live until the window is gone: WM_CLOSE is only posted, so the
            // question comes up during the wait below. It matches only a box whose text begins
            // with "Options have changed".
            const BoxAnswerer no([](const std::string& text) { return text.find("Options have changed") == 0; },
                                 filesources::msmbNo);
            ::PostMessageW(window.Handle(), WM_CLOSE, 0, 0);
            ASSERT_TRUE(Reaches([] { return GetOptionsForm() == nullptr; }));
        }
        Settle();
    }

private:
    // Not owned; it is kept only so that TearDown can install it again.
    hotkeys::THotKeyManager* m_savedManager = nullptr;
};

TEST_P(OptionsCancelGui, PutsBackWhatThePageChangedAtOnce)
{
    mainwindow::TfrmMain& main = StartMainWindow();
    const std::map<std::string, std::string> before = FilesAtExit();
    const std::vector<std::string> keysBefore = MainKeys();

    TfrmOptions& window = RunOptionsCommand(main, {"TfrmOptionsLanguage"});
    // A copy of the titles, because the window no longer exists when they are compared with those
    // of the second opening.
    const std::vector<std::string> titlesBefore = ShownTitles(window);
    MakeChange(window, GetParam().change);
    // An ASSERT inside MakeChange leaves only that function, so the test has to stop itself here.
    if (HasFatalFailure())
        return;
    LeaveWindow(window, GetParam().leave);

    // All three states are checked in every case, so a change that spills over into another
    // setting is found as well.
    EXPECT_EQ(OptionsSettings().configurationSortOrder, 1);
    EXPECT_FALSE(OptionsSettings().pluginsAutoTweak);
    EXPECT_EQ(MainKeys(), keysBefore);
    const std::map<std::string, std::string> after = FilesAtExit();
    for (const auto& [name, bytes] : before)
        EXPECT_TRUE(after.at(name) == bytes) << name << " changed";

    // The next opening shows the order the program has.
    TfrmOptions& again = RunOptionsCommand(main, {"TfrmOptionsLanguage"});
    EXPECT_EQ(ShownTitles(again), titlesBefore);
}

// Each change is paired with both ways of leaving.
const CancelCase kCases[] = {
    {Change::TreeOrder, Leave::Cancel},     {Change::AutoTweak, Leave::Cancel},     {Change::Hotkey, Leave::Cancel},
    {Change::TreeOrder, Leave::TitleBarNo}, {Change::AutoTweak, Leave::TitleBarNo}, {Change::Hotkey, Leave::TitleBarNo},
};

// Joins both parts into the test's name: {Hotkey, TitleBarNo} takes index 2 and gives
// "HotkeyTitleBarNo". GoogleTest needs these names to be unique within the suite.
std::string CaseName(const ::testing::TestParamInfo<CancelCase>& info)
{
    static const char* const kChanges[] = {"TreeOrder", "AutoTweak", "Hotkey"};
    return std::string(kChanges[static_cast<int>(info.param.change)]) +
           (info.param.leave == Leave::Cancel ? "Cancel" : "TitleBarNo");
}

INSTANTIATE_TEST_SUITE_P(EachChange, OptionsCancelGui, ::testing::ValuesIn(kCases), CaseName);

// Apply makes the change stand: Cancel afterwards keeps it.
TEST_F(OptionsCancelGui, ApplyMakesTheChangeStand)
{
    mainwindow::TfrmMain& main = StartMainWindow();
    TfrmOptions& window = RunOptionsCommand(main, {"TfrmOptionsLanguage"});
    // Two changes from different pages are made before the one Apply, so it has to cover both of
    // them.
    MakeChange(window, Change::Hotkey);
    MakeChange(window, Change::AutoTweak);
    if (HasFatalFailure())
        return;
    Click(*window.btnApply);
    Settle();
    LeaveWindow(window, Leave::Cancel);
    EXPECT_TRUE(OptionsSettings().pluginsAutoTweak);
    EXPECT_NE(hotkeys::HotMan()->Forms().Find("Main")->Hotkeys.Find({"Ctrl+Alt+K"}), nullptr);
}

} // namespace
} // namespace options
