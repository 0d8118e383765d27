// ravlen.exe with real key events: Alt+F5 on a folder packs it in every type the pack dialog offers,
// the dialog as it opens with only the type chosen (the last used one). One-file types pack a tar
// first, and the user's own tree.tar beside the archive stays as it was; without path names the two
// files of one name are asked about first. pack-types-check.sh reads the archives back with Debian's
// tools. F8 in an archive panel deletes from a zip and a tar.gz.
#include "TestData.h"
#include "filesources/archives/PackerListing.h"
#include "main/commands/ProgramGuiFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

namespace
{

namespace fs = std::filesystem;
using namespace maintest;

class PackTypesProgramGui : public ProgramGuiFixture
{
protected:
    PackTypesProgramGui()
        : ProgramGuiFixture("pack-types-gui-")
    {
    }

    void WriteConfig(const std::string& type, const fs::path& folder)
    {
        std::ofstream config(folder / "cfg" / "ravlen.xml");
        config << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>False"
                  "</OnlyOneAppInstance></Behaviours><LastUsedPacker>"
               << type << "</LastUsedPacker></Velmora>";
    }

    // An ASCII name in double quotes, as the questions show it.
    static std::wstring Quoted(const std::string& name)
    {
        return L"\"" + std::wstring(name.begin(), name.end()) + L"\"";
    }

    // Alt+F5 on the first entry of the active panel, until the dialog proposes `archive`. The cursor goes
    // there as the shared fixture puts it: keys pressed before the panel has the focus, or while its
    // listing still settles, are lost, and Alt+F5 on ".." brings a box that no files are selected. A
    // dialog that names another archive, or a box in its place, is closed and the keys go again; within
    // 45 s, so that a failure is told before the test's time-out.
    bool OpenPackDialog(HWND window, const fs::path& archive)
    {
        bool opened = false;
        for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(45);
             !opened && std::chrono::steady_clock::now() < deadline;)
        {
            BringToFront(window, 5000);
            Reaches([window] { return ListedEntries(window) > 0 && PanelHasFocus(window); });
            CursorToFirstFile(window);
            Press(VK_F5, {VK_MENU});
            // On a loaded machine the dialog may take seconds: an Escape pressed before it came would
            // close it as it shows, attempt after attempt.
            const bool shown =
                Within(10000, [&] { return CaptionShown({L"Pack files"}) && !DialogEditTexts().empty(); });
            opened = shown && DialogEditTexts().find(archive.wstring()) != std::wstring::npos;
            if (shown && !opened)
            {
                Press(VK_ESCAPE);
                Within(10000, [&] { return !CaptionShown({L"Pack files"}); });
            }
            else if (!shown && !CaptionShown({L"Pack files"}) && !DialogText().empty())
            {
                Press(VK_RETURN);
                Within(10000, [&] { return DialogText().empty(); });
            }
        }
        return opened;
    }

    // The file exists and nobody holds it open any more.
    static bool Finished(const fs::path& file)
    {
        const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return false;
        ::CloseHandle(handle);
        return true;
    }

    static std::set<std::string> Names(const fs::path& folder)
    {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }
};

struct TPackType
{
    const char* type;
    bool tarFirst; // a one-file type: the folder goes into a tar first
};

class PackTypeProgramGui
    : public PackTypesProgramGui
    , public testing::WithParamInterface<TPackType>
{
};

TEST_P(PackTypeProgramGui, IsWrittenAndTheUsersTarStays)
{
    const char* keep = std::getenv("RAVLEN_PACK_CHECK_DIR");
    const auto [type, tarFirst] = GetParam();
    const fs::path folder = m_root / type;
    fs::create_directories(folder / "cfg");
    fs::create_directories(folder / "work" / "tree" / "sub");
    fs::create_directories(folder / "out");
    std::ofstream(folder / "work" / "tree" / "a.txt") << "top a";
    std::ofstream(folder / "work" / "tree" / "sub" / "a.txt") << "inner a";
    // For the type tar that is the archive's own name.
    const bool userTar = std::string(type) != "tar";
    if (userTar)
        std::ofstream(folder / "out" / "tree.tar") << "the user's own tar";
    WriteConfig(type, folder);
    const int index =
        m_programs.Start(folder / "cfg", folder / "log.txt",
                         L"-L \"" + (folder / "work").wstring() + L"\" -R \"" + (folder / "out").wstring() + L"\"");
    ASSERT_GE(index, 0);
    const HWND window = m_programs.WaitForMainWindow(index);
    ASSERT_TRUE(window);
    const fs::path archive = folder / "out" / (std::string("tree.") + (tarFirst ? "tar." : "") + type);
    ASSERT_TRUE(OpenPackDialog(window, archive)) << Narrow(DialogEditTexts()) << Captions();
    Press(VK_RETURN);
    if (!tarFirst)
    {
        // Without path names the two a.txt would be two entries of one name: asked first.
        ASSERT_TRUE(
            Reaches([&] { return DialogText().find(L"These files have the same name:") != std::wstring::npos; }))
            << Captions();
        Press(VK_RETURN);
    }
    // Done when the archive and the user's tar are all the folder holds: the temporary ones went.
    ASSERT_TRUE(Reaches(
        [&]
        {
            return Finished(archive) &&
                   Names(folder / "out") == std::set<std::string>{archive.filename().string(), "tree.tar"};
        }))
        << Captions();
    if (userTar)
    {
        std::ifstream kept(folder / "out" / "tree.tar", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the user's own tar");
    }
    EXPECT_EQ(archivestest::PackerListing(archive),
              (std::set<std::string>{"tree", "tree\\a.txt", "tree\\sub", "tree\\sub\\a.txt"}));
    if (keep != nullptr)
        fs::copy_file(archive, fs::path(keep) / archive.filename(), fs::copy_options::overwrite_existing);
}

// A tar first that fails (a file the tar writer cannot open, the user answers Abort) takes nothing
// from the user's tree.tar beside the archive and leaves no temporary file.
TEST_F(PackTypesProgramGui, AFailedTarFirstKeepsTheUsersTar)
{
    const fs::path folder = m_root / "failed";
    fs::create_directories(folder / "cfg");
    fs::create_directories(folder / "work" / "tree");
    fs::create_directories(folder / "out");
    std::ofstream(folder / "work" / "tree" / "a.txt") << "top a";
    std::ofstream(folder / "out" / "tree.tar") << "the user's own tar";
    // Held open without sharing: the tar writer cannot read it.
    const HANDLE held = ::CreateFileW((folder / "work" / "tree" / "a.txt").c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    WriteConfig("gz", folder);
    const int index =
        m_programs.Start(folder / "cfg", folder / "log.txt",
                         L"-L \"" + (folder / "work").wstring() + L"\" -R \"" + (folder / "out").wstring() + L"\"");
    ASSERT_GE(index, 0);
    const HWND window = m_programs.WaitForMainWindow(index);
    ASSERT_TRUE(window);
    const fs::path archive = folder / "out" / "tree.tar.gz";
    ASSERT_TRUE(OpenPackDialog(window, archive)) << Narrow(DialogEditTexts()) << Captions();
    Press(VK_RETURN);
    const bool asked = Reaches([&] { return DialogText().find(L"Cannot open existing file") != std::wstring::npos; });
    ::CloseHandle(held);
    ASSERT_TRUE(asked) << Captions();
    Press(VK_RETURN); // Abort, the only answer
    EXPECT_TRUE(Reaches([&] { return Names(folder / "out") == std::set<std::string>{"tree.tar"}; }))
        << Captions() << testing::PrintToString(Names(folder / "out"));
    std::ifstream kept(folder / "out" / "tree.tar", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the user's own tar");
}

// F8 in an archive panel deletes through our packer: the folder under the cursor goes with what is
// below it, the rest of the archive (Debian's zip and tar made it) stays.
class ArchiveDeleteProgramGui
    : public PackTypesProgramGui
    , public testing::WithParamInterface<const char*>
{
};

TEST_P(ArchiveDeleteProgramGui, F8DeletesTheFolderUnderTheCursor)
{
    const std::string name = GetParam();
    const bool zip = name == "debian.zip";
    const std::string gone = zip ? "folder" : std::string(60, 'd');
    fs::create_directories(m_root / "left");
    const fs::path archive = m_root / "left" / name;
    fs::copy_file(testing_support::TestDataPath("filesources/archives/" + name), archive);
    std::set<std::string> expected = archivestest::PackerListing(archive);
    ASSERT_GT(expected.size(), 2u);
    std::erase_if(expected, [&](const std::string& entry) { return entry.rfind(gone, 0) == 0; });
    WriteConfig("zip", m_root);
    const int index =
        m_programs.Start(m_root / "cfg", m_root / "log.txt",
                         L"-L \"" + (m_root / "left").wstring() + L"\" -R \"" + (m_root / "work").wstring() + L"\"");
    ASSERT_GE(index, 0);
    const HWND window = m_programs.WaitForMainWindow(index);
    ASSERT_TRUE(window);
    // Into the archive, the cursor on its first entry, F8: once the panel shows the archive the
    // question names the folder; while it still shows the archive's folder it names the archive, is
    // answered No, and the archive is opened again.
    bool asked = false;
    bool inside = false;
    std::wstring question;
    // While the archive panel still lists only "..", F8 says there is nothing to delete: answered too.
    for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         !asked && std::chrono::steady_clock::now() < deadline;)
    {
        if (::GetForegroundWindow() != window)
            ::SetForegroundWindow(window);
        Reaches([window] { return ListedEntries(window) > 0 && PanelHasFocus(window); });
        Press(VK_HOME);
        Press(VK_DOWN);
        if (!inside)
        {
            Press(VK_NEXT, {VK_CONTROL});
            inside = true;
            // The panel shows the archive (its path above the list) before keys go into it.
            Reaches([&] { return ChildContaining(window, archive.c_str()); });
            Press(VK_HOME);
            Press(VK_DOWN);
        }
        Press(VK_F8);
        if (!Within(3000, [&] { return !DialogText().empty(); }))
            continue;
        question = DialogText();
        asked = question.find(Quoted(gone)) != std::wstring::npos;
        if (!asked)
        {
            inside = question.find(Quoted(name)) == std::wstring::npos;
            Press(VK_ESCAPE);
            Within(3000, [&] { return DialogText().empty(); });
        }
    }
    ASSERT_TRUE(asked) << "the last question: " << Narrow(question) << "\nthe window: " << Captions();
    // Its size tells the new archive from the old: the file times here are whole seconds.
    const uintmax_t before = fs::file_size(archive);
    Press(VK_RETURN);
    // The archive is opened only once the program has put its new one in place and closed its windows:
    // an open while the program reads or replaces the file makes its deleting fail, as it should.
    std::error_code unreadable;
    ASSERT_TRUE(Reaches([&] { return fs::file_size(archive, unreadable) != before && DialogText().empty(); }))
        << Captions();
    EXPECT_TRUE(Reaches([&] { return Finished(archive) && archivestest::PackerListing(archive) == expected; }))
        << Captions() << testing::PrintToString(archivestest::PackerListing(archive));
}

INSTANTIATE_TEST_SUITE_P(Archives, ArchiveDeleteProgramGui, testing::Values("debian.zip", "debian.tgz"),
                         [](const testing::TestParamInfo<const char*>& info)
                         { return std::string(info.param).substr(7); });

// The types of the default rows that can create, as the dialog offers them.
INSTANTIATE_TEST_SUITE_P(DialogTypes, PackTypeProgramGui,
                         testing::Values(TPackType{"zip", false}, TPackType{"tar", false}, TPackType{"bz2", true},
                                         TPackType{"tbz", false}, TPackType{"gz", true}, TPackType{"tgz", false},
                                         TPackType{"lzma", true}, TPackType{"tlz", false}, TPackType{"xz", true},
                                         TPackType{"zst", true}, TPackType{"txz", false}, TPackType{"zipx", false}),
                         [](const testing::TestParamInfo<TPackType>& info) { return std::string(info.param.type); });

} // namespace
