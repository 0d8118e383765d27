// ravlen.exe with real key events: Alt+F5 packs the marked files into a zip in the other panel through
// our packer, Alt+F9 unpacks it again, Alt+Shift+F9 tests it after the question, Ctrl+PgDn opens a
// zip whatever its name, and packing into an archive panel is refused.
#include "TestData.h"
#include "main/commands/ProgramGuiFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using namespace maintest;

class ArchiveCommandsProgramGui : public ProgramGuiFixture
{
protected:
    ArchiveCommandsProgramGui()
        : ProgramGuiFixture("archive-commands-gui-")
    {
    }

    // The operations log on, for the test's lines, and the test of archives confirmed (bit 5) beside
    // the default confirmations.
    void WriteArchiveConfig()
    {
        std::ofstream config(m_root / "cfg" / "ravlen.xml");
        config << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>False"
                  "</OnlyOneAppInstance></Behaviours><FileOperations><Confirmations>47</Confirmations>"
                  "</FileOperations><Log Enabled=\"True\"><FileName>"
               << (m_root / "operations.log").string() << "</FileName></Log></Velmora>";
    }

    // The folders in the left and the right panel, the cursor on the left's first entry.
    HWND StartWith(const fs::path& left, const fs::path& right)
    {
        fs::create_directories(right);
        const int index = m_programs.Start(m_root / "cfg", m_root / "log.txt",
                                           L"-L \"" + left.wstring() + L"\" -R \"" + right.wstring() + L"\"");
        if (index < 0)
            return nullptr;
        const HWND window = m_programs.WaitForMainWindow(index);
        if (!window)
            return nullptr;
        m_window = window;
        Front();
        // The panels list their folders and the panel has the focus before the first key counts; the
        // cursor goes to the first entry as the shared fixture puts it, as a key can still be lost then.
        Reaches([window] { return ListedEntries(window) > 0 && PanelHasFocus(window); });
        CursorToFirstFile(window);
        return window;
    }

    // The file exists and nobody holds it open any more.
    static bool Finished(const fs::path& file)
    {
        const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return false;
        LARGE_INTEGER size{};
        ::GetFileSizeEx(handle, &size);
        ::CloseHandle(handle);
        return size.QuadPart > 0;
    }

    // The main window in front again: a closed dialog or progress window may leave another in front.
    void Front() const
    {
        const HWND window = m_window;
        Reaches(
            [window]
            {
                if (::GetForegroundWindow() != window)
                    ::SetForegroundWindow(window);
                return ::GetForegroundWindow() == window;
            });
        ::Sleep(300);
    }

    // The other panel becomes the active one, from the command line: a key may reach a window that
    // lost the focus to a closed dialog.
    void SwapPanels()
    {
        Front();
        TypeCommandLine(L"cm_FocusSwap");
        ::Sleep(800);
    }

    // Every path below the test's folder, a line each: what a failed wait shows.
    std::string Tree() const
    {
        std::string lines;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_root))
            lines += entry.path().string() + "\n";
        return lines;
    }

    bool DialogSays(const wchar_t* text) const { return DialogText().find(text) != std::wstring::npos; }

    HWND m_window = nullptr;
};

TEST_F(ArchiveCommandsProgramGui, AltF5PacksIntoTheOtherPanelAltF9UnpacksAndAltShiftF9Tests)
{
    WriteArchiveConfig();
    const fs::path out = m_root / "out";
    ASSERT_TRUE(StartWith(m_root / "work", out));
    TypeCommandLine(L"cm_MarkMarkAll");
    ASSERT_TRUE(Reaches([&] { return ChildContaining(m_window, L"files: 2 of 2"); }));
    Front();
    Press(VK_F5, {VK_MENU});
    // Two files of "work": the archive is named after their folder, in the other panel's folder.
    ASSERT_TRUE(Reaches([&] { return CaptionShown({L"Pack files"}); })) << Captions();
    EXPECT_NE(DialogEditTexts().find((out / "work.zip").wstring()), std::wstring::npos) << Narrow(DialogEditTexts());
    ::Sleep(300);
    Press(VK_RETURN);
    const fs::path zip = out / "work.zip";
    ASSERT_TRUE(Reaches([&] { return Finished(zip) && !CaptionShown({L"Pack files"}); })) << Captions();
    if (const char* keep = std::getenv("RAVLEN_PACK_CHECK_DIR"))
        fs::copy_file(zip, fs::path(keep) / "alt-f5.zip", fs::copy_options::overwrite_existing);

    // In the other panel, the archive under the cursor unpacks into a folder of its name on the left.
    SwapPanels();
    Press('R', {VK_CONTROL});
    ::Sleep(1000);
    Press(VK_HOME);
    Press(VK_DOWN);
    ::Sleep(500);
    Press(VK_F9, {VK_MENU});
    ASSERT_TRUE(Reaches([&] { return CaptionShown({L"Unpack files"}); })) << Captions();
    ::Sleep(300);
    // The separate-folder box, then OK by its key: the focus stays on the box.
    Press('S', {VK_MENU});
    ::Sleep(300);
    Press('O', {VK_MENU});
    EXPECT_TRUE(Reaches([&] { return ReadFile(m_root / "work" / "work" / "beta.txt") == "beta"; }))
        << Captions() << Tree() << ReadFile(m_root / "log.txt");
    EXPECT_EQ(ReadFile(m_root / "work" / "work" / "alpha.txt"), "alpha");

    // The test asks first; answered, its lines reach the operations log.
    Front();
    Press(VK_F9, {VK_MENU, VK_SHIFT});
    ASSERT_TRUE(Reaches([&] { return DialogSays(L"Do you want to test selected archives?"); })) << Captions();
    ::Sleep(300);
    Press(VK_RETURN);
    EXPECT_TRUE(
        Reaches([&] { return ReadFile(m_root / "operations.log").find("Test file integrity") != std::string::npos; }))
        << ReadFile(m_root / "operations.log");
}

TEST_F(ArchiveCommandsProgramGui, CtrlPgDnOpensAZipByContentAndPackingIntoItIsRefused)
{
    WriteArchiveConfig();
    const fs::path out = m_root / "out";
    fs::create_directories(out);
    // A zip under a name no packer claims: Debian's zip made it.
    fs::copy_file(testing_support::TestDataPath("filesources/archives/debian.zip"), out / "x.dat");
    // The archive on the left: the right panel's Alt+F5 then has no folder to pack into.
    ASSERT_TRUE(StartWith(out, m_root / "work"));
    Press(VK_NEXT, {VK_CONTROL});
    ::Sleep(1500);
    Front();
    Press(VK_TAB);
    ::Sleep(500);
    Press(VK_HOME);
    Press(VK_DOWN);
    ::Sleep(300);
    Press(VK_F5, {VK_MENU});
    EXPECT_TRUE(Reaches([&] { return DialogSays(L"Function not supported!"); })) << Captions();
    EXPECT_FALSE(CaptionShown({L"Pack files"}));
}

} // namespace
