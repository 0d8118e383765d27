// ravlen.exe with real key events: the file-tool commands from the command line open their dialogs,
// and what is typed there reaches the disk.
#include "main/commands/ProgramGuiFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using namespace maintest;

class FileToolsProgramGui : public ProgramGuiFixture
{
protected:
    FileToolsProgramGui()
        : ProgramGuiFixture("file-tools-gui-")
    {
    }
};

TEST_F(FileToolsProgramGui, HardLinkCommandMakesALinkInTheActiveFolderFromABareName)
{
    // One file alone, marked through the command line: no cursor key needs to land first.
    fs::remove(m_root / "work" / "beta.txt");
    WriteConfig(false);
    const HWND main = Start();
    ASSERT_TRUE(main);
    TypeCommandLine(L"cm_MarkMarkAll");
    ASSERT_TRUE(Reaches([main] { return ChildContaining(main, L"files: 1 of 1"); }));
    TypeCommandLine(L"cm_HardLink");
    // The dialog up with its proposal: the file under the cursor and a link of its name.
    ASSERT_TRUE(Reaches(
        [&]
        { return CaptionShown({L"Create hard link"}) && DialogEditTexts().find(L"alpha.txt") != std::wstring::npos; }))
        << Captions();
    // The focus is in the link's name: the whole of it is typed over.
    Reaches([&] { return FocusInCaption(L"Create hard link"); });
    Press(VK_END);
    Press(VK_HOME, {VK_SHIFT});
    Type(L"linked.txt");
    Reaches([&] { return DialogEditHolds(L"linked.txt"); });
    Press(VK_RETURN);
    EXPECT_TRUE(Reaches([&] { return ReadFile(m_root / "work" / "linked.txt") == "alpha"; })) << Captions()
                                                                                              << [&]
    {
        const std::wstring texts = DialogEditTexts();
        return std::string(texts.begin(), texts.end());
    }();
    // A link, not a copy: a change through one name shows through the other.
    std::ofstream(m_root / "work" / "alpha.txt", std::ios::app) << " and more";
    EXPECT_EQ(ReadFile(m_root / "work" / "linked.txt"), "alpha and more");
}

TEST_F(FileToolsProgramGui, SplitCommandOnAFolderSaysTheSelectionIsInvalid)
{
    // Only a folder and "..": wherever the cursor stands, no split takes it.
    fs::remove(m_root / "work" / "alpha.txt");
    fs::remove(m_root / "work" / "beta.txt");
    fs::create_directories(m_root / "work" / "sub");
    WriteConfig(false);
    ASSERT_TRUE(Start());
    TypeCommandLine(L"cm_FileSpliter");
    EXPECT_TRUE(Reaches([&] { return DialogText().find(L"Invalid selection.") != std::wstring::npos; })) << Captions();
}

} // namespace

namespace
{

// The visible children of the program's windows with this caption, top to bottom.
std::vector<HWND> ChildrenCaptioned(const std::vector<HWND>& windows, const std::wstring& caption)
{
    struct Search
    {
        const std::wstring* caption;
        std::vector<HWND> found;
    } search{&caption, {}};
    for (HWND window : windows)
        ::EnumChildWindows(
            window,
            [](HWND child, LPARAM raw) -> BOOL
            {
                auto& search = *reinterpret_cast<Search*>(raw);
                wchar_t text[256] = {};
                ::GetWindowTextW(child, text, 256);
                if (::IsWindowVisible(child) && *search.caption == text)
                    search.found.push_back(child);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
    std::sort(search.found.begin(), search.found.end(),
              [](HWND a, HWND b)
              {
                  RECT boxA{}, boxB{};
                  ::GetWindowRect(a, &boxA);
                  ::GetWindowRect(b, &boxB);
                  return boxA.top < boxB.top;
              });
    return search.found;
}

void ClickOn(HWND control)
{
    RECT box{};
    ::GetWindowRect(control, &box);
    // Left of centre: a check box toggles by its box and its caption alike.
    const POINT point{box.left + 8, (box.top + box.bottom) / 2};
    ::SetCursorPos(point.x, point.y);
    ::Sleep(100);
    ClickWhereShown(point, control);
    // Apart, so that the next click, on the same box too, is no double click.
    ::Sleep(300);
}

// A click on the check box, and the wait for its state to change, before the next click.
void ToggleCheck(HWND box)
{
    const LRESULT before = ::SendMessageW(box, BM_GETCHECK, 0, 0);
    ClickOn(box);
    Reaches([&] { return ::SendMessageW(box, BM_GETCHECK, 0, 0) != before; });
}

int ModifiedYear(const fs::path& file)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ::GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data);
    SYSTEMTIME time{};
    ::FileTimeToSystemTime(&data.ftLastWriteTime, &time);
    return time.wYear;
}

} // namespace

TEST_F(FileToolsProgramGui, SetFilePropertiesChangesTheAttributesAndTimeOfEveryMarkedFile)
{
    std::ofstream(m_root / "work" / "gamma.txt") << "gamma";
    const fs::path names[] = {m_root / "work" / "alpha.txt", m_root / "work" / "beta.txt",
                              m_root / "work" / "gamma.txt"};
    for (const fs::path& file : names)
    {
        const HANDLE handle =
            ::CreateFileW(file.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        const FILETIME old{0xD53E8000, 0x01D61F1A}; // in May 2020
        ::SetFileTime(handle, nullptr, nullptr, &old);
        ::CloseHandle(handle);
    }
    ::SetFileAttributesW(names[0].c_str(), FILE_ATTRIBUTE_HIDDEN);
    ::SetFileAttributesW(names[1].c_str(), FILE_ATTRIBUTE_HIDDEN);
    ASSERT_EQ(ModifiedYear(names[2]), 2020);
    WriteConfig(false, "<ShowSystemFiles>True</ShowSystemFiles>");
    const HWND main = Start();
    ASSERT_TRUE(main);
    TypeCommandLine(L"cm_MarkMarkAll");
    ASSERT_TRUE(Reaches([main] { return ChildContaining(main, L"files: 3 of 3"); }));
    TypeCommandLine(L"cm_SetFileProperties");
    ASSERT_TRUE(Reaches([&] { return CaptionShown({L"Change attributes"}); })) << Captions();
    Reaches([&] { return FocusInCaption(L"Change attributes"); });
    const std::vector<HWND> windows = TopWindowsOf(m_programs.ProcessId(0));
    const std::vector<HWND> readOnly = ChildrenCaptioned(windows, L"Read only");
    const std::vector<HWND> hidden = ChildrenCaptioned(windows, L"Hidden");
    const std::vector<HWND> now = ChildrenCaptioned(windows, L"Now");
    const std::vector<HWND> ok = ChildrenCaptioned(windows, L"&OK");
    ASSERT_EQ(readOnly.size(), 1u);
    ASSERT_EQ(hidden.size(), 1u);
    ASSERT_EQ(now.size(), 3u);
    ASSERT_EQ(ok.size(), 1u);
    // Several files: each box starts grey; a click clears, a second one sets.
    ToggleCheck(readOnly[0]);
    ToggleCheck(readOnly[0]);
    ToggleCheck(hidden[0]);
    ClickOn(now[1]); // the modification time's
    ClickOn(ok[0]);
    EXPECT_TRUE(Reaches([&] { return !CaptionShown({L"Change attributes"}); })) << Captions();
    SYSTEMTIME today{};
    ::GetSystemTime(&today);
    for (const fs::path& file : names)
    {
        EXPECT_TRUE(Reaches(
            [&]
            {
                const DWORD attributes = ::GetFileAttributesW(file.c_str());
                return (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN)) == FILE_ATTRIBUTE_READONLY;
            }))
            << file << " " << ::GetFileAttributesW(file.c_str()) << "\n"
            << ReadFile(m_root / "log.txt");
        EXPECT_GE(ModifiedYear(file), today.wYear - 1) << file;
        ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}
