// ravlen.exe with real key events over archives that Debian's tar, zip and 7z made at test time
// (archive-reading-check.sh, which names their folder by RAVLEN_READ_ARCHIVES): what a user meets on
// opening them (entries listed, an unsafe one said, an archive that cannot be read said), unpacking
// links and password zips with F5, and F5 into a tar panel adding to the tar.
#include "filesources/archives/PackerListing.h"
#include "main/commands/ProgramGuiFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace maintest;

class ArchiveReadingProgramGui : public ProgramGuiFixture
{
protected:
    ArchiveReadingProgramGui()
        : ProgramGuiFixture("archive-reading-gui-")
    {
    }

    void SetUp() override
    {
        ProgramGuiFixture::SetUp();
        if (IsSkipped())
            return;
        const char* dir = std::getenv("RAVLEN_READ_ARCHIVES");
        if (dir == nullptr)
            GTEST_SKIP() << "the archives come from archive-reading-check.sh";
        m_archives = dir;
        std::ofstream(m_root / "cfg" / "ravlen.xml")
            << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>False"
               "</OnlyOneAppInstance></Behaviours></Velmora>";
        fs::create_directories(m_root / "left");
        fs::create_directories(m_root / "out");
    }

    // The archive made by the script, copied into the left panel's folder.
    fs::path Take(const char* name)
    {
        const fs::path archive = m_root / "left" / name;
        fs::copy_file(m_archives / name, archive);
        return archive;
    }

    // The left folder on the left, the out folder on the right, the left panel active.
    HWND StartPanels()
    {
        const int index =
            m_programs.Start(m_root / "cfg", m_root / "log.txt",
                             L"-L \"" + (m_root / "left").wstring() + L"\" -R \"" + (m_root / "out").wstring() + L"\"");
        if (index < 0)
            return nullptr;
        m_window = m_programs.WaitForMainWindow(index);
        if (m_window)
            Front();
        return m_window;
    }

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
    }

    // The cursor on the first entry of the active panel once its listing has come, then the key.
    void OnFirstEntry(WORD key, const std::vector<WORD>& modifiers = {})
    {
        Front();
        const HWND window = m_window;
        // Keys sent before the panel has the focus are lost.
        Reaches([window] { return ListedEntries(window) > 0 && PanelHasFocus(window); });
        Press(VK_HOME);
        Press(VK_DOWN);
        for (const WORD modifier : modifiers)
            SendKey(modifier, false);
        Press(key);
        for (const WORD modifier : modifiers)
            SendKey(modifier, true);
    }

    // The key on the archive, again until the panel shows the archive's path or a dialog comes: a key
    // pressed before the window took keys is lost.
    bool Open(const fs::path& archive, WORD key, const std::vector<WORD>& modifiers)
    {
        for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
             std::chrono::steady_clock::now() < deadline;)
        {
            OnFirstEntry(key, modifiers);
            if (Within(3000, [&] { return ChildContaining(m_window, archive.c_str()) || !DialogText().empty(); }))
                return true;
        }
        return false;
    }
    bool Enter(const fs::path& archive) { return Open(archive, VK_NEXT, {VK_CONTROL}); }

    // The active panel's footer ("files: 0 of 2, folders: 0 of 1"), the first one when both show one.
    std::wstring Footer() const
    {
        std::wstring footer;
        ::EnumChildWindows(
            m_window,
            [](HWND child, LPARAM parameter) -> BOOL
            {
                wchar_t text[512] = {};
                ::GetWindowTextW(child, text, 512);
                if (std::wstring(text).find(L"files: ") == std::wstring::npos)
                    return TRUE;
                *reinterpret_cast<std::wstring*>(parameter) = text;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&footer));
        return footer;
    }

    // Whether a panel has the focus and it is the right one: the focused control's middle right of the
    // window's.
    bool RightPanelFocused() const
    {
        if (!PanelHasFocus(m_window))
            return false;
        RECT panel{};
        RECT window{};
        ::GetWindowRect(FocusedWindow(), &panel);
        ::GetWindowRect(m_window, &window);
        return panel.left + panel.right > window.left + window.right;
    }

    bool DialogSays(const wchar_t* text) const { return DialogText().find(text) != std::wstring::npos; }

    // Every path below the test's folder, a line each: what a failed wait shows.
    std::string Tree() const
    {
        std::string lines;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_root))
            lines += entry.path().string() + "\n";
        return lines;
    }

    fs::path m_archives;
    HWND m_window = nullptr;
};

struct TOpened
{
    const char* archive;
    int listed;           // files and folders at the archive's top
    const wchar_t* error; // what the error box says, else none comes
};

class ArchiveOpeningProgramGui
    : public ArchiveReadingProgramGui
    , public testing::WithParamInterface<TOpened>
{
};

// Ctrl+PgDn into the archive: its entries in the panel, each entry that cannot be listed said by name.
TEST_P(ArchiveOpeningProgramGui, ListsItsEntriesAndSaysWhatItLeftOut)
{
    const TOpened opened = GetParam();
    const fs::path archive = Take(opened.archive);
    ASSERT_TRUE(StartPanels());
    ASSERT_TRUE(Enter(archive)) << Captions();
    if (opened.error != nullptr)
    {
        ASSERT_TRUE(Reaches([&] { return DialogSays(opened.error); })) << Captions();
        Press(VK_RETURN);
        ASSERT_TRUE(Reaches([&] { return DialogText().empty(); })) << Captions();
    }
    EXPECT_TRUE(Reaches([&] { return ListedEntries(m_window) == opened.listed; })) << ListedEntries(m_window);
    EXPECT_TRUE(DialogText().empty()) << Narrow(DialogText());
}

INSTANTIATE_TEST_SUITE_P(
    Archives, ArchiveOpeningProgramGui,
    testing::Values(TOpened{"dot.tar.gz", 2, nullptr},
                    TOpened{"unsafe.tar", 1,
                            L"entries left out for names that would leave the target folder: \"..\\escape.txt\""}),
    [](const testing::TestParamInfo<TOpened>& info)
    {
        std::string name = info.param.archive;
        return name.substr(0, name.find('.'));
    });

struct TUnpacked
{
    const char* archive;
    const wchar_t* password; // typed into the password box, else none is asked
};

class ArchiveUnpackingProgramGui
    : public ArchiveReadingProgramGui
    , public testing::WithParamInterface<TUnpacked>
{
protected:
    // Every entry marked, F5, the copy dialog's OK: the entries go to the other panel's folder.
    void CopyEverything(const fs::path& archive)
    {
        ASSERT_TRUE(Enter(archive)) << Captions();
        ASSERT_TRUE(Reaches([&] { return ListedEntries(m_window) >= 2; })) << ListedEntries(m_window);
        Front();
        Press('A', {VK_CONTROL});
        // Marked when the footer counts no entry unmarked.
        ASSERT_TRUE(Reaches(
            [&]
            {
                const std::wstring footer = Footer();
                return !footer.empty() && footer.find(L": 0 of") == std::wstring::npos;
            }))
            << Narrow(Footer());
        Press(VK_F5);
        ASSERT_TRUE(Reaches([&] { return DialogEditTexts().find((m_root / "out").wstring()) != std::wstring::npos; }))
            << Captions();
        Press(VK_RETURN);
    }
};

// Both kinds of zip encryption, Info-ZIP's traditional one and WinZip AES-256: F5 asks for the
// password, and the files come out whole.
TEST_P(ArchiveUnpackingProgramGui, F5AsksThePasswordAndUnpacks)
{
    const TUnpacked unpacked = GetParam();
    const fs::path archive = Take(unpacked.archive);
    ASSERT_TRUE(StartPanels());
    CopyEverything(archive);
    ASSERT_TRUE(Reaches([&] { return DialogSays(L"Password for"); })) << Captions();
    Type(unpacked.password);
    ASSERT_TRUE(Reaches([&] { return DialogEditTexts().find(unpacked.password) != std::wstring::npos; }))
        << Narrow(DialogEditTexts());
    Press(VK_RETURN);
    EXPECT_TRUE(Reaches([&] { return ReadFile(m_root / "out" / "sub" / "inner.txt") == "inner\n"; }))
        << Captions() << Tree();
    EXPECT_EQ(ReadFile(m_root / "out" / "secret.txt"), "top secret\n");
}

INSTANTIATE_TEST_SUITE_P(Zips, ArchiveUnpackingProgramGui,
                         testing::Values(TUnpacked{"traditional.zip", L"pass word"},
                                         TUnpacked{"aes.zip", L"pass word"}),
                         [](const testing::TestParamInfo<TUnpacked>& info)
                         {
                             std::string name = info.param.archive;
                             return name.substr(0, name.find('.'));
                         });

// Symbolic links to a file and to a folder, a hard link and a link out of the archive's folder: each
// symbolic link a link where Windows lets the user make one, else an error naming the entry (Wine makes
// none), never an empty file in its place; the link out is never made; the hard link is the file.
TEST_F(ArchiveUnpackingProgramGui, F5UnpacksLinksAsLinksOrSaysWhichCouldNotBeMade)
{
    const fs::path archive = Take("links.tar");
    ASSERT_TRUE(StartPanels());
    CopyEverything(archive);
    const fs::path out = m_root / "out";
    std::wstring errors;
    // Each error is answered Skip; the hard link is the last entry.
    ASSERT_TRUE(Reaches(
        [&]
        {
            const std::wstring text = DialogText();
            if (text.find(L"Error: ") != std::wstring::npos)
            {
                errors += text;
                Press(VK_RETURN);
                Within(5000, [&] { return DialogText() != text; });
                return false;
            }
            return ReadFile(out / "hard.txt") == "top secret\n" && text.empty();
        }))
        << Captions() << Tree();
    EXPECT_EQ(ReadFile(out / "sub" / "inner.txt"), "inner\n");
    EXPECT_NE(errors.find(L"links.tar\\sub\\escape"), std::wstring::npos) << Narrow(errors);
    EXPECT_EQ(::GetFileAttributesW((out / "sub" / "escape").c_str()), INVALID_FILE_ATTRIBUTES);
    for (const wchar_t* name : {L"link.txt", L"linkdir"})
    {
        SCOPED_TRACE(Narrow(name));
        const DWORD made = ::GetFileAttributesW((out / name).c_str());
        if (made == INVALID_FILE_ATTRIBUTES)
        {
            EXPECT_NE(errors.find(L"links.tar\\" + std::wstring(name) + L" ->"), std::wstring::npos) << Narrow(errors);
            continue;
        }
        EXPECT_NE(made & FILE_ATTRIBUTE_REPARSE_POINT, 0u) << "a link, not a file in its place";
        if (std::wstring(name) == L"link.txt")
        {
            EXPECT_EQ(ReadFile(out / name), "top secret\n");
        }
    }
}

struct TRefused
{
    const char* archive;
    WORD key;
    std::vector<WORD> modifiers;
};

// An archive that cannot be read says so once, with the archive's name, and the panel stays: a zip cut
// short on Enter and on Ctrl+PgDn (its packer says why), a 7z archive (no packer reads it) on Ctrl+PgDn
// and on the test command, after its question.
class ArchiveRefusedProgramGui
    : public ArchiveReadingProgramGui
    , public testing::WithParamInterface<TRefused>
{
};

TEST_P(ArchiveRefusedProgramGui, SaysTheArchiveCannotBeRead)
{
    const TRefused refused = GetParam();
    const fs::path archive = Take(refused.archive);
    ASSERT_TRUE(StartPanels());
    ASSERT_TRUE(Open(archive, refused.key, refused.modifiers)) << Captions();
    if (DialogSays(L"Do you want to test selected archives?"))
    {
        Press(VK_RETURN);
        ASSERT_TRUE(Reaches([&] { return !DialogSays(L"Do you want to test"); })) << Captions();
    }
    ASSERT_TRUE(Reaches([&] { return DialogSays(archive.c_str()); })) << Captions();
    const std::wstring text = DialogText();
    Press(VK_RETURN);
    EXPECT_TRUE(Reaches([&] { return DialogText().empty(); })) << Captions();
    EXPECT_FALSE(ChildContaining(m_window, (archive.wstring() + L"\\").c_str())) << Narrow(text);
}

INSTANTIATE_TEST_SUITE_P(Archives, ArchiveRefusedProgramGui,
                         testing::Values(TRefused{"truncated.zip", VK_RETURN, {}},
                                         TRefused{"truncated.zip", VK_NEXT, {VK_CONTROL}},
                                         TRefused{"seven.7z", VK_NEXT, {VK_CONTROL}},
                                         TRefused{"seven.7z", VK_F9, {VK_MENU, VK_SHIFT}}),
                         [](const testing::TestParamInfo<TRefused>& info)
                         {
                             std::string name = info.param.archive;
                             return name.substr(0, name.find('.')) + (info.param.key == VK_F9     ? "Tested"
                                                                      : info.param.key == VK_NEXT ? "ByContent"
                                                                                                  : "");
                         });

// F5 from a folder into a tar in the other panel adds the files to the tar, its own entries kept: a
// plain tar and a compressed one of "./" first.
class ArchiveAddingProgramGui
    : public ArchiveReadingProgramGui
    , public testing::WithParamInterface<const char*>
{
};

TEST_P(ArchiveAddingProgramGui, F5IntoTheTarAddsTheFiles)
{
    const fs::path archive = Take(GetParam());
    std::set<std::string> expected = archivestest::PackerListing(archive);
    ASSERT_GE(expected.size(), 3u);
    expected.insert({"alpha.txt", "beta.txt"});
    for (const char* name : {"alpha.txt", "beta.txt"})
        fs::copy_file(m_root / "work" / name, m_root / "out" / name);
    ASSERT_TRUE(StartPanels());
    ASSERT_TRUE(Enter(archive)) << Captions();
    ASSERT_TRUE(Reaches([&] { return ListedEntries(m_window) >= 2; })) << ListedEntries(m_window);
    // Tab makes the right panel the active one, its two files marked. Each step is taken again until
    // its effect shows, as a key sent before the window takes keys is lost; Tab only while the focus is
    // still on the left, so that a second one does not swap back, and Ctrl+A only on the right, where it
    // would otherwise mark the archive's entries.
    ASSERT_TRUE(Reaches(
        [&]
        {
            BringToFront(m_window);
            if (!RightPanelFocused())
                Press(VK_TAB);
            if (!Within(1000, [&] { return RightPanelFocused(); }))
                return false;
            Press('A', {VK_CONTROL});
            return Within(1000, [&] { return ChildContaining(m_window, L"files: 2 of 2"); });
        }))
        << Captions() << Narrow(Footer()) << (RightPanelFocused() ? " (right panel focused)" : "");
    // Its size tells the new archive from the old: the file times here are whole seconds.
    const uintmax_t packed = fs::file_size(archive);
    Press(VK_F5);
    ASSERT_TRUE(Reaches([&] { return DialogSays(L"Copy 2 selected"); })) << Captions();
    Press(VK_RETURN);
    // The archive is read only once the program has put its new one in place and closed its windows:
    // a reading open while the program replaces the file makes the replacing fail, as it should.
    std::error_code unreadable;
    ASSERT_TRUE(Reaches([&] { return fs::file_size(archive, unreadable) != packed && DialogText().empty(); }))
        << Captions();
    EXPECT_TRUE(Reaches([&] { return archivestest::PackerListing(archive) == expected; }))
        << Captions() << testing::PrintToString(archivestest::PackerListing(archive));
    // Nothing of the rewrite stays beside the archive.
    std::set<std::string> beside;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_root / "left"))
        beside.insert(entry.path().filename().string());
    EXPECT_EQ(beside, std::set<std::string>{archive.filename().string()});
}

INSTANTIATE_TEST_SUITE_P(Tars, ArchiveAddingProgramGui, testing::Values("plain.tar", "dot.tar.gz"),
                         [](const testing::TestParamInfo<const char*>& info)
                         {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
