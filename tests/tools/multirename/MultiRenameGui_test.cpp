// The multi-rename window in a real window over real files: a counter mask and F9 rename them and
// write the log, a swap goes through temporary names, and a rename the file system refuses is logged
// "FAILED  " and keeps its name.
#include "config/ConfigKeys.h"
#include "config/ConfigPaths.h"
#include "config/Histories.h"
#include "controls/DialogScript.h"
#include "controls/HotkeysForDialogs.h"
#include "controls/ShowMsg.h"
#include "filesources/CommandServices.h"
#include "filesources/FileFunctions.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "foundation/PathVariables.h"
#include "foundation/TestFolder.h"
#include "foundation/XmlConfig.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/Wide.h"
#include "tools/multirename/MultiRename.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace multirename
{
namespace
{

// The open multi-rename window; it is not modal.
TfrmMultiRename* OpenWindow()
{
    // Forms without a handle or not visible are passed over, so a closed window counts as gone
    // even if its form is still listed. With two windows open the first one listed is returned.
    for (framework::Form* form : framework::Screen::Instance().Forms())
        if (auto* window = dynamic_cast<TfrmMultiRename*>(form);
            window && window->Handle() && ::IsWindowVisible(window->Handle()))
            return window;
    return nullptr;
}

// Opens the window on files made in one temporary folder and keeps its configuration in another,
// so configuration files do not turn up among the files being renamed.
class MultiRenameGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        // The window keeps its place and column widths in session.ini there.
        m_savedConfigDir = config::ConfigDir;
        config::ConfigDir = m_configFolder / "";
    }
    void TearDown() override
    {
        // A test may have replaced a file system call; the defaults come back first, whether or
        // not the test ended early.
        filesources::FileSystemCalls() = filesources::DefaultFileSystemCalls();
        // The window is closed while ConfigDir still points to the temporary folder, since what it
        // keeps in session.ini goes there. Putting the folder back first would send that to the
        // real one.
        if (TfrmMultiRename* form = OpenWindow())
            form->Close();
        // Lets the messages of the closing run out before the folder changes.
        Settle();
        config::ConfigDir = m_savedConfigDir;
        GuiTestFixture::TearDown();
    }

    // Makes the files, hands their list to the window and returns the window ready for use. A
    // second call in a test needs the first window closed, as OpenWindow cannot tell two apart.
    TfrmMultiRename& Open(const std::vector<std::string>& names)
    {
        auto files = std::make_unique<filesources::TFiles>(m_folder.Path());
        for (const std::string& name : names)
        {
            // Each file's content is the name it was created with, which lets ContentOf tell where
            // a file went after renaming. The stream is a temporary, closed at the end of the
            // statement, so the file is complete before it is read from disk.
            std::ofstream(std::filesystem::path(framework::Widen(m_folder / name))) << name;
            files->Add(filesources::TFileSystemFileSource::CreateFileFromDisk(m_folder / name));
        }
        ShowMultiRenameForm(filesources::TFileSystemFileSource::GetSharedInstance(), files);
        // The window takes over the list and leaves the caller's pointer empty.
        EXPECT_EQ(files, nullptr);
        TfrmMultiRename* form = OpenWindow();
        // A throw, because an ASSERT needs a function returning void and this one returns a
        // reference.
        if (form == nullptr)
            throw std::runtime_error("the multi-rename window did not open");
        Settle();
        return *form;
    }

    static std::string ContentOfPath(const std::string& fileName)
    {
        // Binary mode keeps "\r\n" as two characters; the checks of line ends depend on it.
        std::ifstream in(std::filesystem::path(framework::Widen(fileName)), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Which name's content is at `name`; empty when there is no such file.
    std::string ContentOf(const std::string& name) const
    {
        // Binary here too, as the log's "\r\n" is compared.
        std::ifstream in(std::filesystem::path(framework::Widen(m_folder / name)), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // A key through the message loop, with Ctrl or Shift held, to the control.
    void PressKey(framework::Control& control, WORD key, BYTE modifier = 0)
    {
        // Starts from the current table so that other keys keep their state.
        BYTE state[256]{};
        ::GetKeyboardState(state);
        if (modifier != 0)
            state[modifier] = 0x80;
        ::SetKeyboardState(state);
        ::PostMessageW(control.Handle(), WM_KEYDOWN, key, 1);
        ::PostMessageW(control.Handle(), WM_KEYUP, key, 0xC0000001);
        // The key is handled in here, while the modifier is still marked as down. Clearing the
        // modifier before this would turn Shift+Down into plain Down.
        Settle();
        // Without a modifier this clears entry 0, which belongs to no key.
        state[modifier] = 0;
        ::SetKeyboardState(state);
    }

    // Posts the key and returns without running the message loop; the caller has to pump until the
    // rename shows.
    static void PressF9(TfrmMultiRename& form)
    {
        form.StringGrid->SetFocus();
        ::PostMessageW(form.StringGrid->Handle(), WM_KEYDOWN, VK_F9, 1);
        ::PostMessageW(form.StringGrid->Handle(), WM_KEYUP, VK_F9, 0xC0000001);
    }

    ::testing_support::TestFolder m_folder;
    ::testing_support::TestFolder m_configFolder;
    std::string m_savedConfigDir;
    // The window's keys are the hot-key manager's, as in the program.
    controls::testing_support::DefaultHotkeysInstalled m_hotkeys;
};

// Takes a rename from mask to disk and checks the four places it must show: the files, the file
// list, the grid and the log.
TEST_F(MultiRenameGui, ACounterMaskAndF9RenameTheFilesAndWriteTheLog)
{
    TfrmMultiRename& form = Open({"photo1.jpg", "photo2.jpg", "photo3.jpg"});
    form.cbName->SetText("2026_[C]");
    // Index 2 is a width of three digits, hence 001 in the names below.
    form.cmbxWidth->SetItemIndex(2);
    form.cbLog->SetChecked(true);
    // The "logs" folder does not exist yet; writing the log has to create it.
    form.fneRenameLogFileFilename->SetText(m_folder / "logs\\rename.log");
    form.RefreshPreview();
    // Cell takes the column first: column 1 holds the new name, and row 1 is the first file, below
    // the header.
    EXPECT_EQ(form.StringGrid->Cell(1, 1), "2026_001.jpg");
    PressF9(form);
    // Waits for the last file of the list, and by content: the name alone would not show which
    // photo got it.
    ASSERT_TRUE(PumpUntil([&] { return ContentOf("2026_003.jpg") == "photo3.jpg"; }));
    EXPECT_EQ(ContentOf("2026_001.jpg"), "photo1.jpg");
    EXPECT_EQ(form.Files().GetItem(0)->GetName(), "2026_001.jpg");
    // The grid shows the new names as the old ones now.
    EXPECT_EQ(form.StringGrid->Cell(0, 1), "2026_001.jpg");
    const std::string log = ContentOf("logs\\rename.log");
    // The result is padded to eight characters, "OK" with six spaces and "FAILED" with two, so the
    // names line up.
    EXPECT_NE(log.find("OK      photo1.jpg -> 2026_001.jpg\r\n"), std::string::npos) << log;
}

// Neither file can take its new name while the other still has it, so a direct rename of either
// would hit an existing file.
TEST_F(MultiRenameGui, ASwapOfRealFilesGoesThroughTemporaryNames)
{
    TfrmMultiRename& form = Open({"a.txt", "b.txt"});
    // One name for each file, in list order: a.txt is to become b.txt and the other way round.
    ASSERT_TRUE(form.SetLoadedNames({"b.txt", "a.txt"}));
    form.cbLog->SetChecked(true);
    form.fneRenameLogFileFilename->SetText(m_folder / "swap.log");
    form.cm_Rename();
    // The content tells the swap from no change at all, since the two names in the folder are the
    // same before and after.
    EXPECT_EQ(ContentOf("b.txt"), "a.txt");
    EXPECT_EQ(ContentOf("a.txt"), "b.txt");
    // Two files with two renames each: to a temporary name, then to the final one.
    EXPECT_EQ(form.LastLogLines().size(), 4u);
    size_t count = 0;
    // Counts everything but the log; two means no temporary name was left behind.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(framework::Widen(m_folder.Path()))))
        count += entry.path().extension() != ".log" ? 1 : 0;
    EXPECT_EQ(count, 2u);
}

// Refuses files whose old path ends in "two.txt" and passes the others on. The error code is set
// before returning, as the real call would do on failure.
bool FailingRename(std::string_view oldName, std::string_view newName)
{
    if (oldName.ends_with("two.txt"))
    {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // Goes to the default table. FileSystemCalls() holds this very function while the test runs,
    // so calling through it would recurse without end.
    return filesources::DefaultFileSystemCalls().RenameFile(oldName, newName);
}

TEST_F(MultiRenameGui, NamesLoadFromAFileOnlyOneALineAndTheEditorsNamesComeBack)
{
    // The program's message boxes, which the script answers; other tests want them answered at once.
    controls::InstallDialogs();
    // Takes the dialogs away on each way out of the test, also when Open throws or an ASSERT
    // returns early.
    const struct Remove
    {
        ~Remove() { controls::RemoveDialogs(); }
    } remove;
    TfrmMultiRename& form = Open({"a.txt", "b.txt", "c.txt"});
    const std::string names = m_folder / "names.lst";
    std::ofstream(std::filesystem::path(framework::Widen(names))) << "one.txt\r\ntwo.txt\r\nthree.txt\r\nfour.txt\r\n";
    // Takes the place of the open dialog: true with the name filled in stands for a chosen file,
    // false for Cancel.
    form.askNamesFile = [&](std::string& fileName)
    {
        fileName = names;
        return true;
    };
    // Four names for three files: said, and nothing changes.
    controls::testing_support::DialogScript script;
    // The box is answered from inside ExecuteCommand, so the script has to be running before the
    // command is.
    script.OnBox("File contains wrong number of lines: 4, should be 3!",
                 [](controls::TfrmMsg& box) { box.SetModalResult(framework::mrOk); });
    script.Start();
    // Success says that the command ran, not that the names were taken; the file with four lines
    // is turned down and the result is the same.
    EXPECT_EQ(form.ExecuteCommand("cm_LoadNamesFromFile"), commands::cerSuccess);
    EXPECT_TRUE(script.Finished());
    // The preview still comes from the default masks, which give each file its own name.
    EXPECT_EQ(form.StringGrid->Cell(1, 1), "a.txt");
    EXPECT_TRUE(form.gbMaska->Enabled());

    // Opening the stream empties the file first, so these three names replace the earlier four.
    std::ofstream(std::filesystem::path(framework::Widen(names))) << "one.txt\ntwo.txt\nthree.txt\n";
    EXPECT_EQ(form.ExecuteCommand("cm_LoadNamesFromFile"), commands::cerSuccess);
    EXPECT_EQ(form.StringGrid->Cell(1, 3), "three.txt");
    EXPECT_FALSE(form.gbMaska->Enabled()) << "loaded names take the masks' place";

    // The editor gets the loaded names; what it leaves in the file is loaded; the file goes.
    std::string edited;
    // Takes the place of the wait dialog: it gets the names file's path, and its result stands for
    // OK or Cancel.
    form.waitForEditor = [&](const std::string& fileName)
    {
        // The path is kept so that the test can check that the file is gone after the command.
        edited = fileName;
        const std::string before = ContentOfPath(fileName);
        EXPECT_EQ(before, "one.txt\r\ntwo.txt\r\nthree.txt\r\n");
        // Written in binary, so the lines end in "\n" alone; the names are handed out with "\r\n"
        // and must load in either form.
        std::ofstream(std::filesystem::path(framework::Widen(fileName)), std::ios::binary) << "x.txt\ny.txt\nz.txt\n";
        return true;
    };
    EXPECT_EQ(form.ExecuteCommand("cm_EditNames"), commands::cerSuccess);
    EXPECT_EQ(form.StringGrid->Cell(1, 1), "x.txt");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(framework::Widen(edited))));

    // Cancel in the wait dialog keeps what was loaded; the new names are the preview's.
    form.waitForEditor = [&](const std::string& fileName)
    {
        // The file now holds the x, y, z names, which are the preview's, not the a, b, c names on
        // disk.
        EXPECT_EQ(ContentOfPath(fileName), "x.txt\r\ny.txt\r\nz.txt\r\n");
        return false;
    };
    EXPECT_EQ(form.ExecuteCommand("cm_EditNewNames"), commands::cerSuccess);
    // The hook returned false, so the preview is as it was before the command.
    EXPECT_EQ(form.StringGrid->Cell(1, 2), "y.txt");
    // Resetting drops the loaded names, so the masks are enabled again and a.txt is previewed as
    // itself.
    form.ExecuteCommand("cm_ResetAll");
    EXPECT_TRUE(form.gbMaska->Enabled());
    EXPECT_EQ(form.StringGrid->Cell(1, 1), "a.txt");
}

// The same command runs twice on the same path, first with no file there and then with one, so
// only the file's existence makes the difference.
TEST_F(MultiRenameGui, TheLogFileIsViewedOrSaidToBeMissing)
{
    // The program's message boxes, which the script answers; other tests want them answered at once.
    controls::InstallDialogs();
    const struct Remove
    {
        ~Remove() { controls::RemoveDialogs(); }
    } remove;
    TfrmMultiRename& form = Open({"a.txt"});
    form.cbLog->SetChecked(true); // the view command follows the log switch
    form.fneRenameLogFileFilename->SetText(m_folder / "missing.log");
    controls::testing_support::DialogScript script;
    // "/" binds tighter than "+", so the full path is joined first and the message is built around
    // it.
    script.OnBox("File \"" + m_folder / "missing.log" + "\" not found.",
                 [](controls::TfrmMsg& box) { box.SetModalResult(framework::mrOk); });
    script.Start();
    EXPECT_EQ(form.ExecuteCommand("cm_ViewRenameLogFile"), commands::cerSuccess);
    EXPECT_TRUE(script.Finished());

    std::vector<std::string> viewed;
    const filesources::TCommandServices services = filesources::CommandServices();
    filesources::TCommandServices recording = services;
    // Records the name instead of starting a viewer, which shows both that the viewer was asked
    // for and with which path.
    recording.showViewerByGlob = [&](const std::string& name) { viewed.push_back(name); };
    filesources::SetCommandServices(std::move(recording));
    std::ofstream(std::filesystem::path(framework::Widen(m_folder / "missing.log"))) << "OK";
    EXPECT_EQ(form.ExecuteCommand("cm_ViewRenameLogFile"), commands::cerSuccess);
    // The recorder refers to a local vector, so the saved services go back as soon as the command
    // has run.
    filesources::SetCommandServices(services);
    EXPECT_EQ(viewed, std::vector<std::string>{m_folder / "missing.log"});
}

TEST_F(MultiRenameGui, ARenameTheFileSystemRefusesIsLoggedAndKeepsItsName)
{
    TfrmMultiRename& form = Open({"one.txt", "two.txt"});
    // Put in after Open, so creating the files is unaffected; the fixture's TearDown restores the
    // table.
    filesources::FileSystemCalls().RenameFile = &FailingRename;
    form.cbName->SetText("[N]_new");
    form.cbLog->SetChecked(true);
    form.fneRenameLogFileFilename->SetText(m_folder / "fail.log");
    form.cm_Rename();
    // "[N]" is the name without its extension, so one.txt becomes one_new.txt. This file passes
    // through FailingRename to the real call.
    EXPECT_EQ(ContentOf("one_new.txt"), "one.txt");
    EXPECT_EQ(ContentOf("two.txt"), "two.txt");
    // An ASSERT, because the next line reads the second entry.
    ASSERT_EQ(form.LastLogLines().size(), 2u);
    EXPECT_EQ(form.LastLogLines()[1], "FAILED  two.txt -> two_new.txt");
    // The list keeps the name the file still has on disk, so a further rename starts from the
    // right one.
    EXPECT_EQ(form.Files().GetItem(1)->GetName(), "two.txt");
}

} // namespace
} // namespace multirename

namespace multirename
{
namespace
{

// Adds a store in memory for presets, settings and mask histories. The window works on these
// members through pointers, so a test can set them before opening and read them after closing.
class MultiRenameWindowCommands : public MultiRenameGui
{
protected:
    void SetUp() override
    {
        MultiRenameGui::SetUp();
        // A root element without content: no presets are stored when a test begins.
        m_config.LoadFromString("<?xml version=\"1.0\"?><ravlen/>");
        // Registered before a test opens its window. The callback stands for writing the
        // configuration and just counts.
        SetMultiRenameStore(
            &m_config, [this] { ++m_saves; }, &m_settings, &m_histories);
    }
    void TearDown() override
    {
        // The base closes the window first, while the store is still there for what closing saves.
        // The pointers are cleared afterwards, since they lead to members of this fixture.
        MultiRenameGui::TearDown();
        SetMultiRenameStore(nullptr, {}, nullptr);
    }

    // The menu each pop-up would show: the captions of its items.
    void RecordPopups(TfrmMultiRename& form)
    {
        // Replaces showing the menu, which would run a message loop of its own and wait for a
        // choice. The list is emptied each time and so holds the latest menu.
        form.popupMenu = [this](framework::PopupMenu& menu, framework::Control&)
        {
            m_popped.clear();
            for (const framework::MenuItem* item : menu.Items().Items())
                m_popped.push_back(item->Caption());
        };
    }

    foundation::TXmlConfig m_config;
    config::TMainSettings m_settings;
    config::THistories m_histories;
    int m_saves = 0;
    std::vector<std::string> m_popped;
};

// Runs the commands by name to see that each resolves, then checks how the preset commands follow
// the entries of the preset box.
TEST_F(MultiRenameWindowCommands, EveryCommandResolvesAndThePresetOnesFollowTheBox)
{
    TfrmMultiRename& form = Open({"a.txt", "b.txt"});
    RecordPopups(form);
    // The number is fixed here, so adding or removing a command must be matched in this test.
    ASSERT_EQ(MultiRenameCommandNames().size(), 44u);
    form.ExecuteCommand("cm_SavePresetAs", {"name=First"});
    form.ExecuteCommand("cm_SavePresetAs", {"name=Second"});
    // The two saved presets and the last-used entry at the top.
    ASSERT_EQ(form.cbPresets->Items().size(), 3u);
    // With "[The last used]" selected the rename and delete questions don't come; the dialogs of the
    // sort and of saving under a new name are tested on their own.
    form.ExecuteCommand("cm_LoadLastPreset");
    // One name a file, so that loading them asks nothing; no dialog for a names file or the editor,
    // and a log file there to be viewed.
    ASSERT_TRUE(framework::SetClipboardText("x.txt\r\ny.txt"));
    // Both hooks return false, the answer of Cancel, so the commands run through without a window
    // waiting for input.
    form.askNamesFile = [](std::string&) { return false; };
    form.waitForEditor = [](const std::string&) { return false; };
    form.fneRenameLogFileFilename->SetText(m_folder / "a.txt");
    const filesources::TCommandServices services = filesources::CommandServices();
    filesources::TCommandServices quiet = services;
    quiet.showViewerByGlob = [](const std::string&) {};
    filesources::SetCommandServices(std::move(quiet));
    for (const std::string& command : MultiRenameCommandNames())
    {
        // Closing would take the window away from the rest of the loop; the other three open a
        // dialog or a list.
        if (command == "cm_Close" || command == "cm_SavePresetAs" || command == "cm_DropDownPresetList" ||
            command == "cm_SortPresets")
            continue;
        // Loaded again before each command, because the one before may have changed the selected
        // preset and with it whether a question comes.
        form.ExecuteCommand("cm_LoadLastPreset");
        // Disabled counts as found here: some numbered preset commands have no preset behind them,
        // and this loop is about names alone.
        EXPECT_NE(form.ExecuteCommand(command), commands::cerNotFound) << command;
    }
    filesources::SetCommandServices(services);
    EXPECT_EQ(form.ExecuteCommand("cm_NoSuchCommand"), commands::cerNotFound);
    // A disabled action runs nothing, through a key or a menu.
    EXPECT_EQ(form.ExecuteCommand("cm_LoadPreset5"), commands::cerDisabled);
    // The box has an entry for the second preset command and none for the fifth.
    EXPECT_TRUE(form.CommandEnabled("cm_LoadPreset2"));
    EXPECT_FALSE(form.CommandEnabled("cm_LoadPreset5"));
    // "index=0" loads the "[Last One]" preset.
    form.ExecuteCommand("cm_LoadPreset", {"index=2"});
    // The index counts the box's entries from 0: the last-used one is 0, "First" is 1 and "Second"
    // is 2.
    EXPECT_EQ(form.cbPresets->Text(), "Second");
    form.ExecuteCommand("cm_LoadPreset", {"index=0"});
    EXPECT_EQ(form.cbPresets->ItemIndex(), 0);
    // With the last-used entry selected there is no named preset to save to.
    EXPECT_FALSE(form.CommandEnabled("cm_SavePreset"));
}

TEST_F(MultiRenameWindowCommands, CtrlF7PopsTheCounterMenuAndATokenReplacesTheSelection)
{
    TfrmMultiRename& form = Open({"a.txt"});
    RecordPopups(form);
    form.cbName->SetFocus();
    BYTE state[256]{};
    ::GetKeyboardState(state);
    // Ctrl is marked as down before F7 is posted and cleared after the menu has come, since the
    // key is judged when it is handled inside PumpUntil.
    state[VK_CONTROL] = 0x80;
    ::SetKeyboardState(state);
    ::PostMessageW(form.cbName->Handle(), WM_KEYDOWN, VK_F7, 1);
    ASSERT_TRUE(PumpUntil([&] { return !m_popped.empty(); }));
    state[VK_CONTROL] = 0;
    ::SetKeyboardState(state);
    EXPECT_EQ(m_popped, (std::vector<std::string>{"[C] Counter", "[G] GUID", "[V:x] Variable on the fly"}));

    // The edit selection from 1 to 3 covers "bc", so the token goes between "a" and "def".
    form.cbName->SetText("abcdef");
    ::SendMessageW(form.cbName->Handle(), CB_SETEDITSEL, 0, MAKELPARAM(1, 3));
    form.InsertMaskText("[C]", 0);
    EXPECT_EQ(form.cbName->Text(), "a[C]def");
    // The counter begins at 1 with one digit by default, so "a[C]def" previews as a1def, and the
    // extension mask adds ".txt".
    EXPECT_EQ(form.StringGrid->Cell(1, 1), "a1def.txt");
}

TEST_F(MultiRenameWindowCommands, AModifiedPresetIsSavedOnLeavingWhenTheSettingSaysSo)
{
    // Set before the window opens. With this value a changed preset is stored when another one is
    // loaded, without a box to answer.
    m_settings.fileOperationsMultiRenameMulRenExitModifiedPreset = 2;
    TfrmMultiRename& form = Open({"a.txt"});
    // Both presets are saved from the same "[N]" mask, so a later difference between them comes
    // from the typing alone.
    form.ExecuteCommand("cm_SavePresetAs", {"name=A"});
    form.ExecuteCommand("cm_SavePresetAs", {"name=B"});
    form.ExecuteCommand("cm_LoadPreset", {"name=A"});
    form.cbName->SetFocus();
    // The text of a combo box is edited in a child window, so the keys go there and the change
    // arrives as typing does.
    const HWND edit = ::GetWindow(form.cbName->Handle(), GW_CHILD);
    ::SendMessageW(edit, WM_KEYDOWN, VK_END, 1);
    ::PostMessageW(edit, WM_CHAR, L'x', 1);
    // End was sent and so handled at once; the posted "x" then lands behind "[N]".
    ASSERT_TRUE(PumpUntil([&] { return form.cbName->Text() == "[N]x"; }));
    EXPECT_FALSE(form.cbPresets->Enabled()); // modified
    // Loading B is what leaves A in its modified state, and so what stores it.
    form.ExecuteCommand("cm_LoadPreset", {"name=B"});
    EXPECT_EQ(form.cbPresets->Text(), "B");
    EXPECT_EQ(form.cbName->Text(), "[N]");
    // Read from the configuration rather than from the window, to see what was really stored.
    const TMultiRenamePresets stored = LoadPresets(m_config);
    // A missing preset gives a negative index; the ASSERT stops the test before it is used below.
    ASSERT_GE(stored.IndexOfName("A"), 0);
    EXPECT_EQ(stored.list[static_cast<size_t>(stored.IndexOfName("A"))].fileName, "[N]x");
}

TEST_F(MultiRenameWindowCommands, TwoWindowsKeepEachOthersPresetsAndTheLastOneIsStoredOnClose)
{
    TfrmMultiRename& first = Open({"a.txt"});
    // Open would return whichever window OpenWindow finds first, so the second is looked up here
    // as the one that is not the first.
    TfrmMultiRename& second = *[&]
    {
        auto files = std::make_unique<filesources::TFiles>(m_folder.Path());
        files->Add(filesources::TFileSystemFileSource::CreateFileFromDisk(m_folder / "a.txt"));
        ShowMultiRenameForm(filesources::TFileSystemFileSource::GetSharedInstance(), files);
        Settle();
        for (framework::Form* form : framework::Screen::Instance().Forms())
            if (auto* window = dynamic_cast<TfrmMultiRename*>(form); window && window != &first)
                return window;
        return static_cast<TfrmMultiRename*>(nullptr);
    }();
    // "One" is saved while the second window is already open. Saving "Two" from there must add to
    // the stored presets, not write back a list without "One".
    first.ExecuteCommand("cm_SavePresetAs", {"name=One"});
    second.cbName->SetText("[N]_second");
    second.ExecuteCommand("cm_SavePresetAs", {"name=Two"});
    second.Close();
    Settle();
    const TMultiRenamePresets stored = LoadPresets(m_config);
    EXPECT_GE(stored.IndexOfName("One"), 0);
    EXPECT_GE(stored.IndexOfName("Two"), 0);
    // Entry 0 is the last-used one; closing the second window put its masks there.
    EXPECT_EQ(stored.list[0].fileName, "[N]_second");
    EXPECT_GT(m_saves, 0);
}

TEST_F(MultiRenameWindowCommands, OneLogForAllGoesToTheFolderOfTheDay)
{
    // These settings have to be in place before Open, because the window sets up its log controls
    // from them.
    m_settings.fileOperationsMultiRenameMulRenSaveRenamingLog = 1;
    m_settings.fileOperationsMultiRenameMultRenDailyIndividualDirLog = true;
    m_settings.fileOperationsMultiRenameMulRenLogFilename = m_folder / "logs\\multirename.log";
    TfrmMultiRename& form = Open({"photo1.jpg"});
    EXPECT_TRUE(form.cbLog->Checked());
    // The log is governed by the settings here, so the box is checked but cannot be changed.
    EXPECT_FALSE(form.cbLog->Enabled());
    SYSTEMTIME today{};
    ::GetLocalTime(&today);
    const std::string day = foundation::FormatVariableDate(today.wYear, today.wMonth, today.wDay);
    // The day's folder goes between the folder and the file name of the configured path:
    // logs\multirename.log becomes logs\, the day, \multirename.log.
    EXPECT_EQ(form.fneRenameLogFileFilename->Text(), m_folder / ("logs\\" + day + "\\multirename.log"));
    form.cbName->SetText("2026_[C]");
    form.cmbxWidth->SetItemIndex(2);
    form.RefreshPreview();
    form.cm_Rename();
    EXPECT_NE(ContentOf("logs\\" + day + "\\multirename.log").find("OK      photo1.jpg -> 2026_001.jpg"),
              std::string::npos);
}

TEST_F(MultiRenameGui, ShiftArrowsMoveAFileAndDeleteDropsItUntilTheLastClosesTheWindow)
{
    TfrmMultiRename& form = Open({"a.txt", "b.txt", "c.txt"});
    form.StringGrid->SetFocus();
    // Row 0 is the header, so this is a.txt.
    form.StringGrid->SetRow(1);
    // Shift+Down swaps the file with the one below: a, b, c becomes b, a, c.
    PressKey(*form.StringGrid, VK_DOWN, VK_SHIFT);
    EXPECT_EQ(form.Files().GetItem(0)->GetName(), "b.txt");
    EXPECT_EQ(form.Files().GetItem(1)->GetName(), "a.txt");
    EXPECT_EQ(form.StringGrid->Row(), 2); // the cursor stays on the moved file
    EXPECT_EQ(form.StringGrid->Cell(0, 2), "a.txt");
    PressKey(*form.StringGrid, VK_UP, VK_SHIFT);
    // The first Up has brought a.txt back to row 1; this second one must change nothing and not
    // run into the header.
    PressKey(*form.StringGrid, VK_UP, VK_SHIFT); // nothing above the first row
    EXPECT_EQ(form.Files().GetItem(0)->GetName(), "a.txt");
    EXPECT_EQ(form.StringGrid->Row(), 1);

    PressKey(*form.StringGrid, VK_DELETE);
    // An ASSERT, as the rest of the test counts on two files being left.
    ASSERT_EQ(form.Files().GetCount(), 2);
    EXPECT_EQ(form.StringGrid->Cell(0, 1), "b.txt");
    // Delete takes the file out of the window's list, not off the disk.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(framework::Widen(m_folder / "a.txt"))));
    PressKey(*form.StringGrid, VK_DELETE);
    // The list is empty after this one and the window closes, so `form` must not be used from here
    // on.
    PressKey(*form.StringGrid, VK_DELETE);
    EXPECT_EQ(OpenWindow(), nullptr);
}

TEST_F(MultiRenameGui, ALeftButtonDragCarriesItsFileToTheRowItIsReleasedOn)
{
    TfrmMultiRename& form = Open({"a.txt", "b.txt", "c.txt"});
    // The middle of a row's first cell, in the grid's client coordinates, as the lParam of a mouse
    // message.
    const auto middleOf = [&](int row)
    {
        const framework::Rect cell = form.StringGrid->CellRect(0, row);
        return MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    };
    const HWND grid = form.StringGrid->Handle();
    ::PostMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, middleOf(1));
    ::PostMessageW(grid, WM_MOUSEMOVE, MK_LBUTTON, middleOf(2));
    ::PostMessageW(grid, WM_MOUSEMOVE, MK_LBUTTON, middleOf(3));
    ::PostMessageW(grid, WM_LBUTTONUP, 0, middleOf(3));
    Settle();
    // The file moves along with the mouse, row by row: a, b, c, then b, a, c, then b, c, a.
    EXPECT_EQ(form.Files().GetItem(0)->GetName(), "b.txt");
    EXPECT_EQ(form.Files().GetItem(1)->GetName(), "c.txt");
    EXPECT_EQ(form.Files().GetItem(2)->GetName(), "a.txt");
    EXPECT_EQ(form.StringGrid->Cell(0, 3), "a.txt");
    // Once released, moving the cursor moves no file.
    form.StringGrid->SetRow(1);
    // Were the drag still going on, the change of row would carry a file with it and alter this
    // order.
    EXPECT_EQ(form.Files().GetItem(0)->GetName(), "b.txt");
}

TEST_F(MultiRenameWindowCommands, TheMenuBarAndTheDotButtonsHoldTheMaskMenus)
{
    filesources::FillFileFunctionList(); // as start-up does
    TfrmMultiRename& form = Open({"a.txt"});
    RecordPopups(form);
    ASSERT_NE(form.Menu(), nullptr);
    const auto captions = [](const framework::MenuItem& menu)
    {
        std::vector<std::string> list;
        for (const framework::MenuItem* item : menu.Items())
            list.push_back(item->Caption());
        return list;
    };
    framework::MenuItem& bar = form.Menu()->Items();
    EXPECT_EQ(captions(bar), (std::vector<std::string>{"&Actions", "&Presets", "&Mask"}));
    EXPECT_EQ(captions(*bar.Items()[0]),
              (std::vector<std::string>{"Reset &All", "Editor", "Confi&guration", "&Rename", "&Close"}));
    EXPECT_EQ(captions(*bar.Items()[1]).front(), "Show Preset Menu");
    // The second entry of the Mask menu. A mask's submenu opens with its own caption and a
    // separator, so its real entries start at index 2.
    framework::MenuItem& extMask = *bar.Items()[2]->Items()[1];
    EXPECT_EQ(captions(extMask), (std::vector<std::string>{"Extension", "-", "Name", "Extension", "Counter", "Date",
                                                           "Time", "Plugins", "-", "Clear", "Reset &All"}));
    EXPECT_EQ(captions(*extMask.Items()[4]),
              (std::vector<std::string>{"Counter", "-", "[C] Counter", "[G] GUID", "[V:x] Variable on the fly"}));

    // A file function of the extension menu goes into the extension mask, wherever the focus is.
    framework::MenuItem& plugins = *extMask.Items()[7];
    // Index 0 is the caption and 1 the separator, so more than two entries are needed for the
    // lookup that follows.
    ASSERT_GT(plugins.Count(), 2u);
    framework::MenuItem* function = plugins.Items()[2];
    // Goes down the first child of each level until an entry without children is reached, as that
    // is the one that inserts a token.
    while (function->Count() > 0)
        function = function->Items()[0];
    // The focus is put on the other mask on purpose: the menu the entry belongs to must decide the
    // target, not the focus.
    form.cbName->SetFocus();
    function->Click();
    EXPECT_EQ(form.cbName->Text(), "[N]");
    EXPECT_NE(form.cbExt->Text().find("[=RV()."), std::string::npos) << form.cbExt->Text();

    // "..." pops the whole menu of its mask.
    form.btnAnyNameMask->Click();
    // The same entries as in the menu bar's submenu without the leading caption and separator,
    // nine instead of eleven.
    EXPECT_EQ(m_popped, (std::vector<std::string>{"Name", "Extension", "Counter", "Date", "Time", "Plugins", "-",
                                                  "Clear", "Reset &All"}));
    // Closed first, because the menu bar setting is tested on a newly opened window.
    form.Close();
    Settle();

    m_settings.fileOperationsMultiRenameMulRenShowMenuBarOnTop = false;
    EXPECT_EQ(Open({"a.txt"}).Menu(), nullptr);
}

TEST_F(MultiRenameWindowCommands, TheColumnWidthsAndTheMaskHistoriesOutliveTheWindow)
{
    // A history from an earlier session, which the name box must offer when the window opens.
    m_histories[config::HistoryKind::RenameNameMask] = {{"[N]_old", 0}};
    TfrmMultiRename& form = Open({"a.txt"});
    EXPECT_EQ(form.cbName->Items(), std::vector<std::string>{"[N]_old"});
    // An unusual width, so that finding it again below cannot be a default.
    form.StringGrid->SetColWidth(0, 123);
    form.cbName->SetText("[N]_new");
    form.RefreshPreview();
    form.cm_Rename();
    EXPECT_EQ(ContentOf("a_new.txt"), "a.txt");
    form.Close();
    Settle();
    // Checked first because front() on an empty list is undefined.
    ASSERT_FALSE(m_histories[config::HistoryKind::RenameNameMask].empty());
    // The newest mask comes first, ahead of "[N]_old". The extension mask was not touched, yet its
    // "[E]" is recorded as well.
    EXPECT_EQ(m_histories[config::HistoryKind::RenameNameMask].front().text, "[N]_new");
    EXPECT_EQ(m_histories[config::HistoryKind::RenameExtMask].front().text, "[E]");

    TfrmMultiRename& again = Open({"b.txt"});
    // The width has come back through session.ini in the temporary configuration folder, while the
    // masks come from the histories member.
    EXPECT_EQ(again.StringGrid->ColWidth(0), 123);
    EXPECT_EQ(again.cbName->Items().front(), "[N]_new");
}

TEST_F(MultiRenameWindowCommands, ResetWithoutRefreshLeavesThePresetCommandsAsTheyWere)
{
    TfrmMultiRename& form = Open({"a.txt"});
    form.ExecuteCommand("cm_SavePresetAs", {"name=One"});
    EXPECT_TRUE(form.CommandEnabled("cm_SavePreset"));
    // The preset box goes to the last-used entry, but the commands' enabled states are not worked
    // out again.
    form.ExecuteCommand("cm_ResetAll", {"refreshcommands=0"});
    EXPECT_EQ(form.cbPresets->ItemIndex(), 0);
    // Still enabled from when "One" was selected, although entry 0 is selected now.
    EXPECT_TRUE(form.CommandEnabled("cm_SavePreset"));
    // Without the parameter the states are refreshed, and saving is disabled for the last-used
    // entry.
    form.ExecuteCommand("cm_ResetAll");
    EXPECT_FALSE(form.CommandEnabled("cm_SavePreset"));
}

} // namespace
} // namespace multirename
