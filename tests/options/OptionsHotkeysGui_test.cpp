// The hot-keys page in the real options window over a real main window and configuration folder: the
// commands of "Main" with their keys, a new key through the edit-hotkey dialog that is live at once
// and reaches the setup file on OK, and the setup files copied, renamed, deleted and restored.
#include "config/DefaultHotkeys.h"
#include "main/commands/FormCommands.h"
#include "main/window/MainWindow.h"
#include "options/EditHotkey.h"
#include "options/OptionsWindowFixture.h"
#include "options/pages/OptionsHotkeys.h"
#include "platform/rtl/Utf8Case.h"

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
using controls::testing_support::FindControl;
using controls::testing_support::OpenForm;
using controls::testing_support::PostClick;

class OptionsHotkeysGui : public OptionsWindowFixture
{
protected:
    void SetUp() override
    {
        OptionsWindowFixture::SetUp();
        foundation::InitKeyboard();
        if (commands::GetCommandsForm("Main") == nullptr)
            mainwindow::RegisterMainWindowCommands();
        m_savedManager = hotkeys::HotMan();
        hotkeys::SetHotMan(&config::ProgramHotKeyManager());
        hotkeys::HotMan()->ClearAll();
        hotkeys::THMForm& main = hotkeys::HotMan()->Forms().FindOrCreate("Main");
        main.Hotkeys.Add({"F5"}, {}, "cm_Copy");
        main.Hotkeys.Add({"Alt+X"}, {}, "cm_Exit");
        StartConfiguration();
        ASSERT_TRUE(hotkeys::HotMan()->Save(ConfigFolder() + "shortcuts.scf"));
        OptionsSettings().nameShortcutFile = "shortcuts.scf";
        OptionsSettings().hotKeySortOrder = 0;
    }
    void TearDown() override
    {
        hotkeys::HotMan()->ClearAll();
        hotkeys::SetHotMan(m_savedManager);
        OptionsWindowFixture::TearDown();
    }

    TfrmOptionsHotkeys& OpenPage(TfrmOptions*& window)
    {
        mainwindow::TfrmMain& main = StartMainWindow();
        // The file holds what the manager holds once the window is up.
        EXPECT_TRUE(hotkeys::HotMan()->Save(ConfigFolder() + OptionsSettings().nameShortcutFile));
        window = &RunOptionsCommand(main, {"TfrmOptionsHotkeys"});
        return PageOf<TfrmOptionsHotkeys>(*window);
    }

    static int RowOf(const StringGrid& grid, const std::string& command)
    {
        for (int row = 1; row < grid.RowCount(); ++row)
            if (grid.Cell(0, row) == command)
                return row;
        return -1;
    }

    // Answers the next "New name" box with `name`, and every later one with Cancel.
    static DialogScript::Step TypeNewName(const std::string& name)
    {
        return [name]
        {
            Form* box = OpenForm<Form>([](Form& form) { return form.Caption() == "New name"; });
            if (box == nullptr)
                return false;
            Edit* edit = FindControl<Edit>(*box);
            edit->SetText(name);
            PostClick(*controls::testing_support::FindButton(*box, controls::MsgBoxCaptions[filesources::msmbOK]));
            return true;
        };
    }

    std::string ReadSetup(const std::string& fileName) const
    {
        return ::testing_support::ReadFileBytes(ConfigFolder() + fileName);
    }
    bool SetupExists(const std::string& fileName) const
    {
        return ::GetFileAttributesW(::testing_support::Wide(ConfigFolder() + fileName).c_str()) !=
               INVALID_FILE_ATTRIBUTES;
    }

private:
    hotkeys::THotKeyManager* m_savedManager = nullptr;
};

TEST_F(OptionsHotkeysGui, MainComesFirstWithItsKeysAndTheFilterNarrowsTheRows)
{
    TfrmOptions* window = nullptr;
    TfrmOptionsHotkeys& page = OpenPage(window);
    ASSERT_FALSE(page.lbxCategories->Items().empty());
    EXPECT_EQ(page.lbxCategories->Items().front(), "Main");
    EXPECT_EQ(page.SelectedFormName(), "Main");
    const int copy = RowOf(*page.stgCommands, "cm_Copy");
    ASSERT_GT(copy, 0);
    EXPECT_EQ(page.stgCommands->Cell(1, copy), "F5");
    EXPECT_GT(page.stgCommands->RowCount(), 50) << "every command of the main window";
    EXPECT_EQ(page.lbSCFilesList->Text(), "shortcuts.scf");

    page.edtFilter->SetText("copy");
    ASSERT_GT(RowOf(*page.stgCommands, "cm_Copy"), 0);
    for (int row = 1; row < page.stgCommands->RowCount(); ++row)
    {
        const std::string text = rtl::Utf8LowerCase(page.stgCommands->Cell(0, row) + page.stgCommands->Cell(2, row));
        EXPECT_NE(text.find("copy"), std::string::npos) << page.stgCommands->Cell(0, row);
    }
    // A key's letter: Alt+X is no key A.
    page.edtFilter->SetText("x");
    EXPECT_GT(RowOf(*page.stgCommands, "cm_Exit"), 0);
    page.edtFilter->SetText("alt+x");
    EXPECT_EQ(page.stgCommands->RowCount(), 2);

    // Sorting by keys puts the rows with keys first, function keys before the others.
    page.edtFilter->SetText({});
    page.SelectSortOrder(1);
    EXPECT_EQ(page.stgCommands->Cell(1, 1).substr(0, 1), "F");
    bool keyless = false;
    for (int row = 1; row < page.stgCommands->RowCount(); ++row)
    {
        if (page.stgCommands->Cell(1, row).empty())
            keyless = true;
        else
            EXPECT_FALSE(keyless) << "row " << row << " has keys after a row without";
    }
    EXPECT_TRUE(keyless);
    EXPECT_EQ(OptionsSettings().hotKeySortOrder, 1);
}

TEST_F(OptionsHotkeysGui, ANewKeyThroughTheDialogIsLiveAtOnceAndReachesTheSetupOnOk)
{
    TfrmOptions* window = nullptr;
    TfrmOptionsHotkeys& page = OpenPage(window);
    const std::string before = ReadSetup("shortcuts.scf");
    page.stgCommands->SetRow(RowOf(*page.stgCommands, "cm_Copy"));
    ASSERT_TRUE(page.actAddHotKey->Enabled());
    EXPECT_EQ(page.stgHotkeys->RowCount(), 2);

    DialogScript script;
    script.Then(
        []
        {
            TfrmEditHotkey* dialog = OpenForm<TfrmEditHotkey>();
            if (dialog == nullptr)
                return false;
            dialog->SetShortcuts({"Ctrl+Alt+K"});
            // As OK does; the captured keys come from the edit-hotkey dialog's own tests.
            dialog->SetModalResult(mrOk);
            return true;
        });
    script.Start();
    page.AddHotkey();
    EXPECT_TRUE(script.Finished());

    hotkeys::THMForm* main = hotkeys::HotMan()->Forms().Find("Main");
    ASSERT_NE(main, nullptr);
    const hotkeys::THotkey* added = main->Hotkeys.Find({"Ctrl+Alt+K"});
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Command, "cm_Copy");
    EXPECT_EQ(page.stgCommands->Cell(1, RowOf(*page.stgCommands, "cm_Copy")), "F5;Ctrl+Alt+K");
    EXPECT_EQ(page.stgHotkeys->RowCount(), 3);
    EXPECT_EQ(page.stgHotkeys->Cell(0, page.stgHotkeys->Row()), "Ctrl+Alt+K");
    EXPECT_TRUE(page.Modified());
    EXPECT_EQ(ReadSetup("shortcuts.scf"), before) << "the file waits for OK";

    Click(*window->btnOK);
    ASSERT_TRUE(Reaches([] { return GetOptionsForm() == nullptr; }));
    EXPECT_NE(ReadSetup("shortcuts.scf").find("Ctrl+Alt+K"), std::string::npos);
}

TEST_F(OptionsHotkeysGui, MovedColumnsKeepWhatTheyShow)
{
    TfrmOptions* window = nullptr;
    TfrmOptionsHotkeys& page = OpenPage(window);
    // The command column dropped behind the description: hot keys, description, command.
    page.stgCommands->MoveColumn(0, 2);
    EXPECT_EQ(page.stgCommands->Cell(0, 0), "Hotkeys");
    EXPECT_EQ(page.stgCommands->Cell(2, 0), "Command");
    int copyRow = -1;
    for (int row = 1; row < page.stgCommands->RowCount(); ++row)
        if (page.stgCommands->Cell(2, row) == "cm_Copy")
            copyRow = row;
    ASSERT_GT(copyRow, 0);
    EXPECT_EQ(page.stgCommands->Cell(0, copyRow), "F5");
    EXPECT_EQ(page.stgCommands->hotkeysColumn, 0) << "the keys stay red where they are";
    page.stgCommands->SetRow(copyRow);
    EXPECT_EQ(page.stgHotkeys->Cell(0, 1), "F5") << "the hot keys of the command, not of its keys' text";
    ASSERT_TRUE(page.actAddHotKey->Enabled());

    // A refill by the filter keeps the order, and the title of the keys sorts by keys.
    page.edtFilter->SetText("copy");
    EXPECT_EQ(page.stgCommands->Cell(2, 1).rfind("cm_", 0), 0u);
    page.stgCommandsHeaderClick(0);
    EXPECT_EQ(page.cbCommandSortOrder->ItemIndex(), 1);
    EXPECT_EQ(page.stgCommands->Cell(2, 1), "cm_Copy") << "the one keyed row comes first";
}

TEST_F(OptionsHotkeysGui, OkWithoutAChangeLeavesTheSetupAsItWas)
{
    TfrmOptions* window = nullptr;
    OpenPage(window);
    const std::string before = ReadSetup("shortcuts.scf");
    Click(*window->btnOK);
    ASSERT_TRUE(Reaches([] { return GetOptionsForm() == nullptr; }));
    EXPECT_EQ(ReadSetup("shortcuts.scf"), before);
}

TEST_F(OptionsHotkeysGui, SetupsAreCopiedRenamedAndRestoredOnlyAsPlainFilesOfTheFolder)
{
    TfrmOptions* window = nullptr;
    TfrmOptionsHotkeys& page = OpenPage(window);

    // "Work.scf" and "Work" name one file; a path is refused and asked again.
    DialogScript copy;
    copy.Then(TypeNewName("..\\elsewhere"))
        .OnBox("A setup name is a file name in the configuration folder: no folder, drive or device.",
               [](controls::TfrmMsg& box)
               { PostClick(*controls::testing_support::ButtonOf(box, filesources::msmbOK)); })
        .Then(TypeNewName("Work.scf"));
    copy.Start();
    page.CopySetup(false);
    EXPECT_TRUE(copy.Finished());
    EXPECT_TRUE(SetupExists("Work.scf"));
    EXPECT_FALSE(SetupExists("..\\elsewhere.scf"));
    EXPECT_EQ(OptionsSettings().nameShortcutFile, "Work.scf");
    EXPECT_EQ(page.lbSCFilesList->Items(), (std::vector<std::string>{"Work.scf", "shortcuts.scf"}));

    // Renaming to the name it has keeps the file.
    DialogScript same;
    same.Then(TypeNewName("Work"))
        .OnBox("A setup with that name already exists.\nDo you want to overwrite it?", [](controls::TfrmMsg& box)
               { PostClick(*controls::testing_support::ButtonOf(box, filesources::msmbYes)); });
    same.Start();
    page.CopySetup(true);
    EXPECT_TRUE(same.Finished());
    EXPECT_TRUE(SetupExists("Work.scf"));

    // Restore default gives exactly the built-in keys.
    DialogScript restore;
    restore.OnBox("Are you sure you want to restore default?", [](controls::TfrmMsg& box)
                  { PostClick(*controls::testing_support::ButtonOf(box, filesources::msmbYes)); });
    restore.Start();
    page.RestoreDefault();
    EXPECT_TRUE(restore.Finished());
    const std::string restored = ReadSetup("Work.scf");
    hotkeys::HotMan()->ClearAll();
    std::string name = "Work.scf";
    ::DeleteFileW(::testing_support::Wide(ConfigFolder() + name).c_str());
    config::AddDefaultHotkeys(*hotkeys::HotMan(), config::SystemConfigFiles(), ConfigFolder(), name);
    EXPECT_EQ(restored, ReadSetup(name));
}

TEST_F(OptionsHotkeysGui, DeletingTheActiveSetupLoadsTheOneShownSoSaveNeverWritesTheDeletedKeysOverIt)
{
    // "Other" holds one key of its own.
    hotkeys::HotMan()->ClearAll();
    hotkeys::HotMan()->Forms().FindOrCreate("Main").Hotkeys.Add({"F3"}, {}, "cm_View");
    ASSERT_TRUE(hotkeys::HotMan()->Save(ConfigFolder() + "Other.scf"));
    hotkeys::HotMan()->Load(ConfigFolder() + "shortcuts.scf");
    const std::string other = ReadSetup("Other.scf");

    TfrmOptions* window = nullptr;
    TfrmOptionsHotkeys& page = OpenPage(window);
    page.lbSCFilesList->SetItemIndex(1); // shortcuts.scf, the active one
    DialogScript erase;
    erase.OnBox("Are you sure you want to erase setup \"shortcuts\"?", [](controls::TfrmMsg& box)
                { PostClick(*controls::testing_support::ButtonOf(box, filesources::msmbYes)); });
    erase.Start();
    page.DeleteSetup();
    EXPECT_TRUE(erase.Finished());
    EXPECT_FALSE(SetupExists("shortcuts.scf"));
    EXPECT_EQ(page.lbSCFilesList->Text(), "Other.scf");
    EXPECT_EQ(OptionsSettings().nameShortcutFile, "Other.scf");
    EXPECT_EQ(page.stgCommands->Cell(1, RowOf(*page.stgCommands, "cm_View")), "F3");

    Click(*window->btnOK);
    ASSERT_TRUE(Reaches([] { return GetOptionsForm() == nullptr; }));
    EXPECT_EQ(ReadSetup("Other.scf"), other);

    // With one setup left nothing is deleted.
    OpenPage(window);
    DialogScript keep;
    keep.OnBox("You must keep at least one shortcut file.", [](controls::TfrmMsg& box)
               { PostClick(*controls::testing_support::ButtonOf(box, filesources::msmbOK)); });
    keep.Start();
    PageOf<TfrmOptionsHotkeys>(*window).DeleteSetup();
    EXPECT_TRUE(keep.Finished());
    EXPECT_TRUE(SetupExists("Other.scf"));
}

} // namespace
} // namespace options
