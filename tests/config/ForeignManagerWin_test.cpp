// The other manager's files on disk and its window among the system's top-level windows.
#include "config/DirectoryHotlist.h"
#include "config/ForeignManager.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/Format.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

namespace config
{
namespace
{

using testing_support::TestFolder;
using testing_support::Wide;
using testing_support::WriteFileBytes;

// An installation of the other manager in a folder of its own: "QZ\qz.exe", "Settings\qz.ini",
// the tool-bar folder "Bars".
struct Installation
{
    // Declared first because the paths below are built from it; it is also destroyed after them.
    TestFolder folder;
    std::string exe = folder / "QZ\\qz.exe";
    std::string ini = folder / "Settings\\qz.ini";
    std::string bars = folder / "Bars";
    std::vector<std::string> errors;
    int miscPageShown = 0;
    TForeignManagerServices services;

    // Sets up everything CheckForeignManagerReady looks for. The tests then delete or rewrite
    // single parts.
    Installation()
    {
        for (const char* sub : {"QZ", "Settings", "Bars"})
            ::CreateDirectoryW(Wide(folder / sub).c_str(), nullptr);
        WriteFileBytes(exe, "");
        WriteFileBytes(ini, "[Buttonbar]\r\nButtonheight=37\r\n");
        WriteFileBytes(folder / "QZ\\DEFAULT.bar", "[Buttonbar]\r\nButtoncount=0\r\n");
        // The callback holds this, so an Installation must stay where it was built and not be
        // copied.
        services.error = [this](const std::string& text) { errors.push_back(text); };
        // False stands for Cancel, so a check that finds the other manager running would give up
        // at once.
        services.askRetry = [](const std::string&) { return false; };
        // The window test has a test of its own, among those that use the display.
        services.isForeignManagerRunning = [] { return false; };
        // The page callback is set for the whole program, not for one manager. The destructor
        // clears it, or a later call would reach a destroyed Installation.
        SetShowMiscOptionsPage([this] { ++miscPageShown; });
    }
    ~Installation() { SetShowMiscOptionsPage({}); }
    // An empty argument means the "Bars" folder made by the constructor.
    TForeignManager Manager(std::string toolbarPath = {})
    {
        return TForeignManager(SystemConfigFiles(), {exe, ini, toolbarPath.empty() ? bars : toolbarPath},
                               folder / "RvConfig\\", folder / "Rv\\", services);
    }
};

TEST(ForeignManagerFilesOnDisk, EachMissingFileGivesItsMessageAndTheMiscPage)
{
    // Each message is built from the damaged installation, since the paths differ from one test
    // folder to the next. In the "named main bar" row DEFAULT.bar still exists, but an ini that
    // names a bar is followed, and the absent gone.bar is an error.
    const struct
    {
        const char* what;
        std::function<void(Installation&)> damage;
        std::function<std::string(Installation&)> message;
    } cases[] = {
        {"executable", [](Installation& i) { ::DeleteFileW(Wide(i.exe).c_str()); },
         [](Installation& i) { return "Error! Cannot find the QZ configuration executable:\n" + i.exe; }},
        {"configuration file", [](Installation& i) { ::DeleteFileW(Wide(i.ini).c_str()); },
         [](Installation& i) { return "Error! Cannot find the QZ configuration file:\n" + i.ini; }},
        {"main bar", [](Installation& i) { ::DeleteFileW(Wide(i.folder / "QZ\\DEFAULT.bar").c_str()); },
         [](Installation&) { return std::string("Cannot find reference to default bar file"); }},
        {"named main bar",
         [](Installation& i) { WriteFileBytes(i.ini, "[Buttonbar]\r\nButtonbar=%NAVIGATOR_PATH%gone.bar\r\n"); },
         [](Installation&) { return std::string("Cannot find reference to default bar file"); }},
        {"tool-bar folder", [](Installation& i) { ::RemoveDirectoryW(Wide(i.bars).c_str()); },
         [](Installation& i) { return "Error! Cannot find the desired wanted QZ toolbar output folder:\n" + i.bars; }},
    };
    for (const auto& c : cases)
    {
        // A new installation for each row keeps the damages apart, so exactly one message and one
        // call of the page can be expected.
        Installation installation;
        c.damage(installation);
        TForeignManager manager = installation.Manager();
        EXPECT_FALSE(manager.CheckForeignManagerReady()) << c.what;
        EXPECT_EQ(installation.errors, std::vector<std::string>{c.message(installation)}) << c.what;
        EXPECT_EQ(installation.miscPageShown, 1) << c.what;
    }

    Installation whole;
    TForeignManager manager = whole.Manager();
    EXPECT_TRUE(manager.CheckForeignManagerReady());
    EXPECT_TRUE(whole.errors.empty());
    EXPECT_EQ(whole.miscPageShown, 0);
    // The check has stored the bar it found, here the one beside the executable, as the ini names
    // none and its own folder has none.
    EXPECT_EQ(manager.MainBarFile(), whole.folder / "QZ\\DEFAULT.bar");
}

TEST(ForeignManagerFilesOnDisk, FindsTheMainBarBesideTheConfigurationThenTheExecutable)
{
    Installation installation;
    {
        // Each block makes its manager after the files were changed, so no answer rests on an ini
        // read earlier.
        TForeignManager manager = installation.Manager();
        EXPECT_EQ(manager.FindForeignMainBarFile(), installation.folder / "QZ\\DEFAULT.bar");
        EXPECT_EQ(manager.ExportIconSize(), 32);
    }
    // DEFAULT.bar now lies in both folders, and the one beside the ini wins.
    WriteFileBytes(installation.folder / "Settings\\DEFAULT.bar", "");
    WriteFileBytes(installation.ini, "[Configuration]\r\nx=1\r\n");
    {
        TForeignManager manager = installation.Manager();
        EXPECT_EQ(manager.FindForeignMainBarFile(), installation.folder / "Settings\\DEFAULT.bar");
        EXPECT_EQ(manager.ExportIconSize(), 32) << "no height: 37";
    }
    // The variable with the first "\.." becomes the Settings folder, the second "\.." leads up
    // from it, and the path ends in QZ\my.bar. That file was never written: a bar named in the ini
    // is returned without a look at the disk. The height 29 gives icons of 24, as 37 gives 32.
    WriteFileBytes(installation.ini, "[Buttonbar]\r\nButtonbar=%NAVIGATOR_INI%\\..\\..\\QZ\\my.bar\r\n"
                                     "Buttonheight=29\r\n");
    {
        TForeignManager manager = installation.Manager();
        EXPECT_EQ(manager.FindForeignMainBarFile(), installation.folder / "QZ\\my.bar");
        EXPECT_EQ(manager.ExportIconSize(), 24);
    }
}

TEST(ForeignManagerFilesOnDisk, FollowsARedirectedMenuAndEndsALoop)
{
    Installation installation;
    WriteFileBytes(installation.ini, "[DirMenu]\r\nRedirectSection=%NAVIGATOR_INI%\\..\\menu.ini\r\n");
    WriteFileBytes(installation.folder / "Settings\\menu.ini",
                   "[DirMenu]\r\nmenu1=Home\r\ncmd1=cd %NAVIGATOR_PATH%home\\\r\n");
    TForeignManager manager = installation.Manager();
    EXPECT_EQ(manager.ResolveRedirectSection(installation.ini, "DirMenu"), installation.folder / "Settings\\menu.ini");
    TDirectoryHotlist hotlist;
    // The import is given the first ini and follows the redirection itself. The trailing backslash
    // of the "cd" path is dropped on the way.
    ASSERT_EQ(hotlist.ImportForeignMenu(manager, installation.ini), 1u);
    EXPECT_EQ(hotlist.GetHotDir(0).path, installation.folder / "QZ\\home");

    // menu.ini now points back to qz.ini, which the walk has already seen, so it stays at
    // menu.ini. The name "Looped" shows that the same manager reads the rewritten file.
    WriteFileBytes(installation.folder / "Settings\\menu.ini",
                   "[DirMenu]\r\nRedirectSection=%NAVIGATOR_INI%\r\nmenu1=Looped\r\n");
    EXPECT_EQ(manager.ResolveRedirectSection(installation.ini, "DirMenu"), installation.folder / "Settings\\menu.ini");
    TDirectoryHotlist looped;
    ASSERT_EQ(looped.ImportForeignMenu(manager, installation.ini), 1u);
    EXPECT_EQ(looped.GetHotDir(0).name, "Looped");
}

// A stand-in for the other manager's main window; with `own` it carries our property and is one of
// ours.
class DummyMainWindow
{
public:
    explicit DummyMainWindow(bool own)
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = ::DefWindowProcW;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        // The search goes by this class name; the property set below tells our own window from the
        // other manager's.
        windowClass.lpszClassName = L"TQZ_MAIN";
        ::RegisterClassW(&windowClass);
        // Created without WS_VISIBLE and never shown, yet it is a top-level window that the search
        // can find.
        m_window = ::CreateWindowExW(0, L"TQZ_MAIN", L"QZ", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                     windowClass.hInstance, nullptr);
        if (own)
            ::SetPropW(m_window, L"WinControlRV", reinterpret_cast<HANDLE>(1));
    }
    ~DummyMainWindow() { Close(); }
    // May be called twice: the test closes the window early and the destructor calls again, which
    // the null handle turns into a no-op. The property is removed first, as Windows expects before
    // a window is destroyed.
    void Close()
    {
        if (m_window == nullptr)
            return;
        ::RemovePropW(m_window, L"WinControlRV");
        ::DestroyWindow(m_window);
        m_window = nullptr;
    }
    bool Exists() const noexcept { return m_window != nullptr; }

private:
    HWND m_window = nullptr;
};

TEST(ForeignManagerGui, WaitsWhileTheOtherManagersWindowIsOpen)
{
    // Looks at the real desktop, so an open QZ window on the machine fails the test here.
    EXPECT_FALSE(IsForeignManagerRunning());
    {
        // The block destroys this window before the foreign one is made, so each check sees one
        // window of the class.
        DummyMainWindow ours(true);
        ASSERT_TRUE(ours.Exists());
        EXPECT_FALSE(IsForeignManagerRunning()) << "our own window carries the property";
    }

    Installation installation;
    installation.services.isForeignManagerRunning = {}; // the system's windows
    DummyMainWindow foreign(false);
    ASSERT_TRUE(foreign.Exists());
    EXPECT_TRUE(IsForeignManagerRunning());

    // Cancel: nothing is exported.
    std::vector<std::string> asked;
    installation.services.askRetry = [&](const std::string& text)
    {
        asked.push_back(text);
        return false;
    };
    TDirectoryHotlist hotlist;
    auto entry = std::make_unique<THotDir>();
    entry->kind = hdkChangePath;
    entry->name = "Work";
    entry->path = "C:\\Work";
    hotlist.Add(std::move(entry));
    {
        TForeignManager manager = installation.Manager();
        EXPECT_FALSE(manager.CheckForeignManagerReady());
        EXPECT_FALSE(ExportHotlistToForeignManager(hotlist, manager, true));
    }
    // One question came from the check and one from the export, which makes the check again by
    // itself.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "Error! QZ is still running but it should be closed for this operation.\n"
                        "Close it and press OK or press CANCEL to abort.");
    EXPECT_EQ(testing_support::ReadFileBytes(installation.ini), "[Buttonbar]\r\nButtonheight=37\r\n");

    // OK while it still runs asks again; closed, OK goes on.
    asked.clear();
    installation.services.askRetry = [&](const std::string& text)
    {
        asked.push_back(text);
        // The first OK finds the window still open and leads to a second question; the window is
        // closed during that one, so the next look finds nothing and the export runs. Two
        // questions in all.
        if (asked.size() == 2)
            foreign.Close();
        return true;
    };
    TForeignManager manager = installation.Manager();
    EXPECT_TRUE(ExportHotlistToForeignManager(hotlist, manager, true));
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_NE(testing_support::ReadFileBytes(installation.ini).find("cmd1=cd C:\\Work"), std::string::npos);
}

} // namespace
} // namespace config
