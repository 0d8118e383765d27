/*
 * Exercises the helpers that tie the windows to the shell: main window setup, shortcut creation,
 * network names on the clipboard, icon choice and context menus. The shortcut test answers real
 * dialogs through a script that is started before the blocking call. The icon and context menu
 * tests replace the dialogs and menus with callbacks that write what they receive into a log, and
 * then compare the log, so the order of the calls is checked too.
 */
#include "DialogScript.h"
#include "controls/OSFormHelpers.h"
#include "controls/OSForms.h"
#include "filesources/filesystem/FileSourceUtilServices.h"
#include "foundation/DriveRecord.h"
#include "foundation/FilePrimitives.h"
#include "foundation/SystemText.h"
#include "foundation/TestFolder.h"
#include "foundation/WindowsInfo.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/Menus.h"

#include <windows.h>

#include <objbase.h>

#include <fstream>

namespace controls
{
namespace
{

using namespace framework;
using namespace testing_support;

class OSFormHelpersGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        InstallDialogs();
        // S_FALSE, for a thread that already has COM initialised, is a success as well and needs
        // its own CoUninitialize. A failure, such as a different threading model, must not be
        // balanced, hence the flag.
        m_comInitialized = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    }
    void TearDown() override
    {
        // COM is released before the base fixture is torn down, the reverse of the order in SetUp.
        if (m_comInitialized)
            ::CoUninitialize();
        GuiTestFixture::TearDown();
    }

private:
    bool m_comInitialized = false;
};

// Lists a menu's items in order. An item with an action appears under the action's name, which
// shows that the right action was attached, and other items under their caption.
std::vector<std::string> CaptionsOf(const MenuItem& menu)
{
    std::vector<std::string> captions;
    for (const MenuItem* item : menu.Items())
        captions.push_back(item->GetAction() ? item->GetAction()->Name() : item->Caption());
    return captions;
}

TEST_F(OSFormHelpersGui, MainFormCreateSetsUpTheMainWindow)
{
    TAloneForm main;
    main.SetCaption("Velmora");
    ActionList& actions = main.Make<ActionList>();
    actions.Add("actMapNetworkDrive", "Map Network &Drive...");
    actions.Add("actCopyNetNamesToClip", "Copy names with UNC path");
    Action& makeDir = actions.Add("actMakeDir", "&Make directory");
    MainMenu& menu = main.Make<MainMenu>();
    menu.Add("&Network").Add("Connect");
    MenuItem& files = menu.Add("&Files");
    files.Add("Pack");
    // This item has no caption of its own. MainFormCreate has to find it by its action to place
    // "Create Shortcut..." right behind it.
    files.Add("").SetAction(&makeDir);
    files.Add("Properties");
    main.SetMenu(&menu);
    main.Show();

    int associationChanges = 0;
    TMainFormServices services;
    services.actions = &actions;
    // Fixed to true so that the " - Administrator" suffix does not depend on the rights of the
    // test process.
    services.isElevated = [] { return true; };
    services.associationsChanged = [&] { ++associationChanges; };
    MainFormCreate(main, services);

    EXPECT_EQ(main.Caption(), "Velmora - Administrator");
    // The existing "Connect" stays first, and the new entries follow it in groups parted by
    // separators.
    EXPECT_EQ(CaptionsOf(*menu.Items().Items()[0]),
              (std::vector<std::string>{"Connect", "-", "actMapNetworkDrive", "Disconnect Network Drive...", "-",
                                        "actCopyNetNamesToClip"}));
    EXPECT_EQ(CaptionsOf(files), (std::vector<std::string>{"Pack", "actMakeDir", "Create Shortcut...", "Properties"}));
    // Only the main form stands in the task bar: the framework has no application window of its own.
    EXPECT_EQ(::GetWindow(main.Handle(), GW_OWNER), nullptr);

    ::SendMessageW(main.Handle(), WM_USER + 201, 0, 0);
    // SendMessageW returns only after the window has handled the message, so the count can be
    // checked at once.
    EXPECT_EQ(associationChanges, 1);

    // The test writes a value to the user's real environment key, tells the main window about the
    // change and deletes the value again straight away.
    HKEY key = nullptr;
    ASSERT_EQ(
        ::RegCreateKeyExW(HKEY_CURRENT_USER, L"Environment", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    // The size passed with it includes the terminating zero that REG_SZ data needs: 9 characters
    // of 2 bytes make 18.
    const wchar_t value[] = L"reloaded";
    ::RegSetValueExW(key, L"RAVLEN_TEST_VARIABLE", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof(value));
    ::SendMessageW(main.Handle(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"));
    ::RegDeleteValueW(key, L"RAVLEN_TEST_VARIABLE");
    ::RegCloseKey(key);
    // Filled with zeros, so a missing variable reads as an empty string and fails the comparison.
    wchar_t read[32] = {};
    ::GetEnvironmentVariableW(L"RAVLEN_TEST_VARIABLE", read, 32);
    // The registry value is already gone here, but no message announced its removal, so the
    // process still holds the reloaded copy until the next line clears it.
    EXPECT_STREQ(read, L"reloaded");
    ::SetEnvironmentVariableW(L"RAVLEN_TEST_VARIABLE", nullptr);
}

// Builds a file list from a folder and bare names. The files need not exist, and they get no
// attributes, which keeps the "attributes" part out of the context menu log for them.
std::unique_ptr<filesources::TFiles> FilesOf(const std::string& folder, std::initializer_list<const char*> names)
{
    auto files = std::make_unique<filesources::TFiles>(folder);
    for (const char* name : names)
    {
        auto file = std::make_unique<filesources::TFile>(folder);
        file->SetName(name);
        // The list takes ownership of the file, so the pointer must not be used after this line.
        files->Add(std::move(file));
    }
    return files;
}

void WriteFile(const std::string& path)
{
    // The UTF-8 path is widened first, because a narrow path would be read in the system's code
    // page and could miss names outside it.
    std::ofstream(foundation::detail::WideFromUtf8(path).c_str()) << "x";
}

TEST_F(OSFormHelpersGui, CreateShortcutAsksBeforeReplacingALink)
{
    ::testing_support::TestFolder source, target;
    WriteFile(source / "a.txt");
    WriteFile(source / "a.doc");
    // The link is named after the file without its extension, so a.txt and a.doc both lead to
    // a.lnk. That clash is what brings up the overwrite question later.
    const std::string link = target / "a.lnk";
    // Reads the link from disk at each call, so it shows what the latest CreateShortcutForFiles
    // left there.
    const auto resolved = [&]
    {
        std::string path;
        filesources::ResolveShellLink(link, path);
        return path;
    };

    DialogScript create;
    create.Then(
        []
        {
            Form* form = nullptr;
            // The dialog is recognised by its caption among the open forms. Return then accepts
            // the proposed link.
            for (Form* open : Screen::Instance().Forms())
                if (IsOpenForm(open) && open->Caption() == "Create Shortcut...")
                    form = open;
            if (form)
                PostKey(VK_RETURN);
            return form != nullptr;
        });
    create.Start();
    CreateShortcutForFiles(true, *FilesOf(source.Path(), {"a.txt"}), target.Path());
    EXPECT_TRUE(create.Finished());
    EXPECT_TRUE(foundation::FileNamesEqual(resolved(), source / "a.txt")) << resolved();

    // The order matters: "No" comes first and must leave the link on a.txt, then "Yes" points it
    // at a.doc. The other way round, the "No" round would find a.doc in the link.
    for (const bool replace : {false, true})
    {
        DialogScript again;
        again
            .Then(
                []
                {
                    for (Form* open : Screen::Instance().Forms())
                        if (IsOpenForm(open) && open->Caption() == "Create Shortcut...")
                        {
                            PostKey(VK_RETURN);
                            return true;
                        }
                    return false;
                })
            .OnBox("File " + link + " exists, overwrite?", [replace](TfrmMsg& box)
                   { PostClick(*ButtonOf(box, replace ? filesources::msmbYes : filesources::msmbNo)); });
        again.Start();
        // Blocks until both the shortcut dialog and the question have been answered by the script.
        CreateShortcutForFiles(true, *FilesOf(source.Path(), {"a.doc"}), target.Path());
        EXPECT_TRUE(again.Finished());
        EXPECT_TRUE(foundation::FileNamesEqual(resolved(), source / (replace ? "a.doc" : "a.txt"))) << resolved();
    }
}

TEST_F(OSFormHelpersGui, NetworkNamesReachTheClipboardOnePerLine)
{
    // Wine maps no network drives: local paths stay as they are.
    CopyNetNamesToClip(*FilesOf("C:\\dir\\", {"a.txt", "b.txt"}));
    EXPECT_EQ(ClipboardText(), "C:\\dir\\a.txt\r\nC:\\dir\\b.txt");
}

TEST(OSFormHelpers, TheIconChooserFollowsTheReference)
{
    // One row per path through the chooser: the starting name, the answers of the two dialogs, the
    // expected result and name, and the expected log of dialogs.
    struct Case
    {
        const char* name;
        bool picked; // what the picture dialog answers
        const char* pictureChoice;
        bool confirmed; // what the icon picker answers
        bool result;
        const char* expected;
        const char* dialogs;
    } const cases[] = {
        {"C:\\lib.dll,3", false, "", true, true, "C:\\lib.dll,7", "icons C:\\lib.dll at 3;"},
        {"C:\\lib.dll,3", false, "", false, true, "C:\\lib.dll", "icons C:\\lib.dll at 3;"},
        {"C:\\pic.ico,3", true, "C:\\new.png", true, true, "C:\\new.png", "picture C:\\pic.ico;"},
        {"C:\\pic.ico", true, "C:\\lib.dll", true, true, "C:\\lib.dll,7",
         "picture C:\\pic.ico;icons C:\\lib.dll at 0;"},
        {"C:\\pic.ico", false, "", true, false, "C:\\pic.ico", "picture C:\\pic.ico;"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string dialogs;
        TOpenIconDialogs hooks;
        hooks.openPicture = [&](std::string& name)
        {
            dialogs += "picture " + name + ";";
            // The name changes only when the picture dialog is accepted, as with a real dialog
            // that was cancelled.
            if (c.picked)
                name = c.pictureChoice;
            return c.picked;
        };
        hooks.shellIconPicker = [&](std::string& name, int32_t& index)
        {
            dialogs += "icons " + name + " at " + std::to_string(index) + ";";
            // Differs from the starting indexes 0 and 3, so a ",7" in the result can only come
            // from the picker.
            if (c.confirmed)
                index = 7;
            return c.confirmed;
        };
        // Decides by the name alone, so none of the files in the table has to exist.
        hooks.isPortableExecutable = [](const std::string& name) { return name.ends_with(".dll"); };
        std::string name = c.name;
        // Cancelling the icon picker still returns true and drops the index: "C:\lib.dll,3"
        // becomes "C:\lib.dll". Cancelling the picture dialog returns false and leaves the name
        // alone. A library chosen as picture leads on to the icon picker at index 0.
        EXPECT_EQ(ShowOpenIconDialog(name, hooks), c.result);
        EXPECT_EQ(name, c.expected);
        EXPECT_EQ(dialogs, c.dialogs);
    }
}

// Stands in for the shell's menu and only logs where it would pop up. It keeps a reference to the
// log, which therefore has to outlive it.
class TRecordedMenu : public IShellContextMenu
{
public:
    explicit TRecordedMenu(std::vector<std::string>& log)
        : m_log(log)
    {
    }
    void PopUp(int32_t x, int32_t y) override
    {
        m_log.push_back("popup " + std::to_string(x) + "," + std::to_string(y));
    }

private:
    std::vector<std::string>& m_log;
};

TEST(OSFormHelpers, ContextMenusGoToTheShellsMenuWithTheirFiles)
{
    std::vector<std::string> log;
    // The first callback creates menus for files, the second handles virtual drives. Both write to
    // the local log, so they must not stay installed after this test.
    SetShellContextMenuFactory(
        [&](Control*, std::unique_ptr<filesources::TFiles> files, bool background, int32_t kind, std::function<void()>)
        {
            // The list can be null: the recycle bin's menu comes without files and is logged as
            // "no files".
            std::string entry = files ? std::to_string(files->GetCount()) + " files" : "no files";
            if (files && files->GetCount() > 0)
            {
                const filesources::TFile& file = *(*files)[0];
                entry += " " + file.GetFullPath();
                // Attributes are logged only when they were assigned. The list from FilesOf has
                // none, while the file made for drive D: does.
                if (file.GetAssignedProperties().Contains(filesources::fpAttributes))
                    entry += " attributes " + std::to_string(file.GetAttributes());
            }
            log.push_back(entry + (background ? " background" : "") + " kind " + std::to_string(kind));
            return std::make_unique<TRecordedMenu>(log);
        },
        [&](const foundation::TDrive& drive, int32_t, int32_t, std::function<void()>)
        { log.push_back("virtual " + drive.DisplayName); });

    // The empty list is dropped before the factory is asked, so neither a creation nor a popup is
    // logged.
    ShowContextMenu(nullptr, std::make_unique<filesources::TFiles>("C:\\"), 1, 2, false, {});
    EXPECT_TRUE(log.empty()) << "an empty list shows nothing";
    ShowContextMenu(nullptr, FilesOf("C:\\d\\", {"a"}), 1, 2, true, {}, 3);
    ShowRecycleBinContextMenu(nullptr, 5, 6, {});
    foundation::TDrive drive;
    drive.Path = "D:\\";
    drive.DriveType = foundation::dtHardDisk;
    ShowDriveContextMenu(nullptr, drive, 7, 8, {});
    foundation::TDrive virtualDrive;
    virtualDrive.DisplayName = "FTP";
    virtualDrive.DriveType = foundation::dtVirtual;
    // A virtual drive goes to the second callback alone, so no popup entry follows "virtual FTP".
    ShowDriveContextMenu(nullptr, virtualDrive, 9, 9, {});
    // Takes the callbacks out before the log they refer to goes out of scope.
    SetShellContextMenuFactory({});

    EXPECT_EQ(log,
              (std::vector<std::string>{"1 files C:\\d\\a background kind 3", "popup 1,2", "no files kind 0",
                                        "popup 5,6", "1 files D:\\ attributes 80 kind 0", "popup 7,8", "virtual FTP"}));
}

} // namespace
} // namespace controls
