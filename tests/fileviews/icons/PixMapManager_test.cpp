/*
 * Tests the manager that turns files, names, drives and plugin data into picture indexes or
 * bitmaps, and draws them. Most tests pass it a CountingShell with fixed answers, so they can
 * check both the index returned and how often the shell was asked; one test uses the system's
 * shell instead. An index from the shell is offset by SystemIconIndexStart, while smaller ones
 * belong to the manager's own list. Each manager is loaded before it is asked, and calls made
 * during Load are left out of the counts by taking a difference. Tests that change settings of the
 * whole process put them back.
 */
#include "TestData.h"
#include "filesources/FileProperty.h"
#include "fileviews/icons/IconTheme.h"
#include "fileviews/icons/PixMapManager.h"
#include "platform/rtl/Utf8.h"
#include "viewer/images/GdiPlus.h"
#include "viewer/images/VectorImage.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

using namespace fileviews::icons;
using filesources::TFile;

namespace
{

// A shell that answers from a table and counts what it was asked.
class CountingShell : public IIconShell
{
public:
    // Keys differ by method: the plain name for FileIconIndex, "icon <path> small" or "icon <path>
    // large" for FileIcon, "item <name>" for ItemIcon. Overlay questions go into total alone, and
    // stock and image list questions are not counted.
    std::map<std::string, int> calls;
    int total = 0;

    // Runs on the asking thread, inside FileIconIndex and before its answer, so a test can act
    // while the manager waits for the shell. Unset, it does nothing.
    std::function<void()> whileAsked;

    int FileIconIndex(const std::string& name, uint32_t attributes, bool useAttributes) override
    {
        if (whileAsked)
            whileAsked();
        ++total;
        ++calls[name];
        // The answer for a folder in general, given for attributes alone. A real folder path such
        // as "C:\data\docs" would fall through to 12.
        if (name == "nil" && (attributes & FILE_ATTRIBUTE_DIRECTORY) && useAttributes)
            return 3;
        // Without a dot the substring starts at the end and is empty, which gives 12 as any
        // unlisted extension does. The lookup is case-sensitive: "a.txt" gives 10, but "B.TXT"
        // would give 12.
        const std::string ext = name.substr(name.rfind('.') == std::string::npos ? name.size() : name.rfind('.'));
        static const std::map<std::string, int> byExt{{".url", 4}, {".exe", 5}, {".txt", 10}, {".ico", 11}};
        auto it = byExt.find(ext);
        return it != byExt.end() ? it->second : 12;
    }
    int StockIconIndex(uint32_t stockId) override { return stockId == 105 ? 20 : -1; }
    // With no image list, the system indexes given here can be compared but name no image to draw.
    HIMAGELIST SystemImageList(int) override { return nullptr; }
    // The question is counted even when there is no icon to give. The caller gets a copy and thus
    // a handle of its own, while driveIcon stays with the test that made it.
    HICON FileIcon(const std::string& path, bool small) override
    {
        ++total;
        ++calls["icon " + path + (small ? " small" : " large")];
        return driveIcon ? CopyIcon(driveIcon) : nullptr;
    }
    HICON driveIcon = nullptr;
    // -1 means that the file has no overlay.
    int OverlayIconIndex(const std::string& path) override
    {
        ++total;
        return path == "C:\\data\\shared.txt" ? 7 : -1;
    }
    HICON ItemIcon(const std::string& name, bool) override
    {
        ++total;
        ++calls["item " + name];
        return driveIcon ? CopyIcon(driveIcon) : nullptr;
    }
    HICON StockIcon(uint32_t, bool) override { return nullptr; }
    bool ExtractIcons(const std::string&, int, HICON&, HICON&) override { return false; }
    // With 16 and 32 as the two sizes, a request for 20 pixels is more than the small icon can
    // fill.
    int SmallIconSize() override { return 16; }
    int LargeIconSize() override { return 32; }
};

std::string ProgramFolder()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return rtl::WideToUtf8(folder.substr(0, folder.rfind(L'\\')));
}

// The base folder is "pixmaps" beside the test program, so the program's own theme has to lie
// there for the default pictures to load.
TPixMapManagerSettings Settings(int mode)
{
    TPixMapManagerSettings settings;
    settings.showMode = mode;
    settings.iconSize = 32;
    settings.themeBaseDirs = {ProgramFolder() + "\\pixmaps"};
    return settings;
}

// Places the file under "C:\data\" by path, without creating it on the disk. That path is why the
// shell's counters are keyed "C:\data\a.txt".
std::unique_ptr<TFile> MakeFile(const std::string& name, uint32_t attributes = FILE_ATTRIBUTE_NORMAL)
{
    auto file = std::make_unique<TFile>("C:\\data\\");
    file->SetAttributesProperty(filesources::TFileAttributesProperty::CreateOSAttributes(attributes));
    file->SetName(name);
    return file;
}

// Sets the shell's answers apart from the manager's list: S + 10 is the shell's index 10.
constexpr intptr_t S = SystemIconIndexStart;

} // namespace

// Runs the same nine files through each display mode with a fresh shell and manager, so that
// nothing remembered in one mode can answer in the next.
TEST(PixMapManager, GivesTheIconTableOfEveryModeWithOneShellCallAnExtension)
{
    struct Expected
    {
        intptr_t up, folder, exe, txt, noExt, ico;
        int shellCalls;
    };
    // "own" pictures are checked as such below: -2 marks an index of the manager's own list.
    constexpr intptr_t own = -2;
    // One row for each mode, 0 to 3. In mode 2 the one call is for a.txt, since folder and program
    // icons are known from Load. In mode 3 both programs and both icon files are asked for one by
    // one and the text type once: 2 + 2 + 1 = 5.
    const Expected modes[] = {
        {own, own, own, own, own, own, 0},
        {own, own, own, own, own, own, 0},
        {own, S + 3, S + 5, S + 10, own, own, 1},
        {own, S + 3, S + 5, S + 10, own, S + 11, 5},
    };
    for (int mode = 0; mode < 4; ++mode)
    {
        CountingShell shell;
        TPixMapManager manager(Settings(mode), shell);
        manager.Load();
        ASSERT_GE(manager.DefaultIconID(), 0) << "the program's theme gives the unknown picture";
        // Taken after Load, whose own questions to the shell are not part of the expected count.
        const int loadCalls = shell.total;
        auto up = MakeFile("..", FILE_ATTRIBUTE_DIRECTORY);
        auto folder = MakeFile("docs", FILE_ATTRIBUTE_DIRECTORY);
        auto exe = MakeFile("a.exe"), exe2 = MakeFile("b.exe");
        // "B.TXT" must be answered from what a.txt left behind, with case ignored: the shell
        // itself would give 12 for it and not 10.
        auto txt = MakeFile("a.txt"), txt2 = MakeFile("B.TXT");
        auto noExt = MakeFile("README");
        auto ico = MakeFile("a.ico"), ico2 = MakeFile("b.ico");
        const Expected& e = modes[mode];
        // Own pictures have no fixed index, since it depends on what was loaded before, so just
        // the range is checked. The index is returned so that callers can compare it with a known
        // picture.
        auto check = [&](const TFile* file, intptr_t expected, const char* what)
        {
            const intptr_t got = manager.GetIconByFile(file, true, true, mode);
            if (expected == own)
            {
                EXPECT_TRUE(got >= 0 && got < manager.PictureCount()) << what << " in mode " << mode << ": " << got;
            }
            else
            {
                EXPECT_EQ(got, expected) << what << " in mode " << mode;
            }
            return got;
        };
        EXPECT_EQ(check(up.get(), e.up, ".."), manager.UpDirIconID());
        check(folder.get(), e.folder, "folder");
        check(exe.get(), e.exe, "a.exe");
        check(exe2.get(), e.exe, "b.exe");
        check(txt.get(), e.txt, "a.txt");
        check(txt2.get(), e.txt, "B.TXT");
        EXPECT_EQ(check(noExt.get(), e.noExt, "README"), manager.DefaultIconID());
        check(ico.get(), e.ico, "a.ico");
        check(ico2.get(), e.ico, "b.ico");
        // Below mode 3 an icon file is not opened for its own picture and gets the default one.
        if (mode < 3)
        {
            EXPECT_EQ(manager.GetIconByFile(ico.get(), true, true, mode), manager.DefaultIconID());
        }
        EXPECT_EQ(shell.total - loadCalls, e.shellCalls) << "mode " << mode;
        // The count was checked above, so this extra file cannot disturb it. Modes 0 and 1 need no
        // shell for c.doc and answer at once; modes 2 and 3 give -1, which means not known yet.
        EXPECT_EQ(manager.GetIconByFile(MakeFile("c.doc").get(), true, false, mode),
                  mode == 3 || mode == 2 ? -1 : manager.DefaultIconID())
            << "a file the shell must be asked about while asking is not allowed, mode " << mode;
    }
}

TEST(PixMapManager, ForgetsShellAnswersOnAssociationChanges)
{
    CountingShell shell;
    TPixMapManager manager(Settings(2), shell);
    manager.Load();
    // Three different results: S + 7 for an overlay, 0 when the shell has none, and -1 when the
    // shell may not be asked.
    EXPECT_EQ(manager.GetIconOverlayByFile(MakeFile("shared.txt").get(), true), S + 7);
    EXPECT_EQ(manager.GetIconOverlayByFile(MakeFile("plain.txt").get(), true), 0);
    EXPECT_EQ(manager.GetIconOverlayByFile(MakeFile("shared.txt").get(), false), -1);
    auto txt = MakeFile("a.txt");
    EXPECT_EQ(manager.GetIconByFile(txt.get(), true, true, 2), S + 10);
    EXPECT_EQ(manager.GetIconByFile(txt.get(), true, true, 2), S + 10);
    // Two questions to the manager, one to the shell: the second was answered from what it
    // remembered.
    EXPECT_EQ(shell.calls["C:\\data\\a.txt"], 1);
    // Drops the remembered answer, so the next question for the same file reaches the shell again
    // and the count becomes 2.
    manager.ClearSystemCache();
    EXPECT_EQ(manager.GetIconByFile(txt.get(), true, true, 2), S + 10);
    EXPECT_EQ(shell.calls["C:\\data\\a.txt"], 2);
    // In a mode that asks the shell for other types, this one must still get the theme's picture;
    // the shell's table would have given 12.
    EXPECT_EQ(manager.GetIconByFile(MakeFile("a.sha256").get(), true, true, 2), manager.GetIconByName("text-x-hash"))
        << "checksum files keep their own picture";
}

// The virtual root's places (virtual and offline) take the picture their link target names.
TEST(PixMapManager, APlaceOfTheVirtualRootTakesThePictureItsLinkNames)
{
    CountingShell shell;
    TPixMapManager manager(Settings(2), shell);
    manager.Load();
    auto place = MakeFile("Network", 0x11000);
    auto link = std::make_unique<filesources::TFileLinkProperty>();
    link->SetLinkTo("folder");
    place->SetLinkProperty(std::move(link));
    // Asked first without permission. The next call must still find the picture, so this -1 must
    // not be remembered.
    EXPECT_EQ(manager.GetIconByFile(place.get(), false, false, 2), -1) << "only where the shell may be asked";
    const intptr_t index = manager.GetIconByFile(place.get(), false, true, 2);
    EXPECT_EQ(index, manager.GetIconByName("folder"));
    EXPECT_NE(index, manager.DefaultIconID());
    // Without a link it is a file of no extension as any other.
    EXPECT_EQ(manager.GetIconByFile(MakeFile("Plain", 0x11000).get(), false, true, 2), manager.DefaultIconID());
}

// A theme's scalable icon is drawn at each size asked, by the vector reader start-up chose.
TEST(PixMapManager, DrawsAThemesSvgIconAtTheSizeAsked)
{
    // The reader class belongs to the process, so the old one is kept and registered again at the
    // end.
    const auto saved = viewer::TVectorImage::ReaderClass();
    viewer::TVectorImage::RegisterReaderClass(std::make_shared<viewer::TRVReaderSVG>());
    // The list is the process's: the tests after this one, in the same run, see it as it was.
    struct TExtensionsRestorer
    {
        // A copy taken before the list is changed. The destructor puts it back even when an ASSERT
        // leaves the test early.
        std::vector<std::string> saved = IconExtensions();
        ~TExtensionsRestorer() { SetIconExtensions(std::move(saved)); }
    } restoreExtensions;
    const auto& known = IconExtensions();
    // Adds the extensions just once, in case an earlier step of the run has registered them.
    if (std::find(known.begin(), known.end(), "svg") == known.end())
        AddIconExtensions("svg;svgz");
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process id in the name keeps test programs running at the same time out of each other's
    // folder.
    const std::filesystem::path base =
        std::filesystem::path(temp) / ("ravlen-svg-theme-" + std::to_string(::GetCurrentProcessId()));
    std::filesystem::create_directories(base / "svgtest" / "scalable" / "apps");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // manager reads it. The range from 8 to 512 covers the three sizes asked below.
    std::ofstream(base / "svgtest" / "index.theme")
        << "[Icon Theme]\nName=svgtest\nDirectories=scalable/apps\n\n[scalable/apps]\nSize=48\nMinSize=8\n"
           "MaxSize=512\nType=Scalable\n";
    std::ofstream(base / "svgtest" / "scalable" / "apps" / "ravlen-disc.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48'>"
           "<circle cx='24' cy='24' r='20' fill='#00ff00'/></svg>";
    CountingShell shell;
    TPixMapManagerSettings settings = Settings(1);
    settings.theme = "svgtest";
    // The test's folder comes first; the program's pixmaps stay available for the default
    // pictures.
    settings.themeBaseDirs = {rtl::WideToUtf8(base.wstring()), ProgramFolder() + "\\pixmaps"};
    TPixMapManager manager(settings, shell);
    manager.Load();
    for (int size : {16, 24, 48})
    {
        SCOPED_TRACE(size);
        const auto icon = manager.GetThemeIcon("ravlen-disc", size);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->Width(), size);
        EXPECT_EQ(icon->Height(), size);
        // The middle pixel of the picture: at size 24 that is 12 * 24 + 12 = 300. It lies inside
        // the circle and must be opaque green.
        EXPECT_EQ(icon->Pixels()[(size / 2) * size + size / 2], 0xFF00FF00u) << "drawn at this size";
        // The circle has a radius of 20 in a box of 48, while a corner is about 34 from the
        // centre, so it stays empty.
        EXPECT_EQ(icon->Pixels()[0], 0u) << "the corners stay clear";
    }
    std::error_code ignored;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    std::filesystem::remove_all(base, ignored);
    viewer::TVectorImage::RegisterReaderClass(saved);
}

TEST(PixMapManager, CachesPicturesByNameAndSizeAndRetriesFilesThatFailed)
{
    CountingShell shell;
    TPixMapManager manager(Settings(1), shell);
    manager.Load();
    // An empty name is refused with -1 and does not fall back to the default picture.
    EXPECT_EQ(manager.GetIconByName(""), -1);
    const intptr_t small = manager.GetIconByName("folder", 16);
    const intptr_t large = manager.GetIconByName("folder", 32);
    ASSERT_GE(small, 0);
    ASSERT_GE(large, 0);
    // Name and size together form the key, so the same name at 16 and at 32 has two indexes.
    EXPECT_NE(small, large);
    EXPECT_EQ(manager.GetIconByName("folder", 16), small);
    EXPECT_EQ(manager.GetBitmap(small)->Width(), 16);
    EXPECT_EQ(manager.GetBitmap(large)->Width(), 32);
    EXPECT_EQ(manager.GetIconByName("no-such-icon", 16), -1);

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::string picture = rtl::WideToUtf8(temp) + "ravlen-icon-retry.png";
    // Removes what a stopped run may have left behind; otherwise the first question would already
    // succeed.
    DeleteFileW(rtl::Utf8ToWide(picture).c_str());
    const int before = manager.PictureCount();
    EXPECT_EQ(manager.GetIconByName(picture, 24), -1);
    // A remembered failure would keep the picture away even after the file appears, which the copy
    // below checks.
    EXPECT_EQ(manager.PictureCount(), before) << "nothing is remembered for a file that failed";
    ASSERT_TRUE(CopyFileW(L"Z:\\usr\\share\\icons\\Adwaita\\24x24\\places\\folder.png",
                          rtl::Utf8ToWide(picture).c_str(), FALSE));
    const intptr_t loaded = manager.GetIconByName(picture, 24);
    // Deleted right after loading, so the next question with the same name and size can be
    // answered from memory alone.
    DeleteFileW(rtl::Utf8ToWide(picture).c_str());
    ASSERT_GE(loaded, 0) << "asked again, now that the file is there";
    EXPECT_EQ(manager.GetIconByName(picture, 24), loaded);
    EXPECT_EQ(manager.GetBitmap(loaded)->Width(), 24);
    int source = 0;
    EXPECT_NE(manager.LoadIconBitmap(picture, 24, true, &source), nullptr) << "direct callers get the stand-in";
    EXPECT_EQ(source, 6);
    // This name is the path of a folder that exists, not of a picture file.
    const intptr_t folder = manager.GetIconByName(rtl::WideToUtf8(temp), 24);
    EXPECT_GE(folder, 0) << "a folder shows its folder icon";
}

// The start asked for the same tool bar and menu pictures again and again, and decoded each time.
TEST(PixMapManager, DecodesAThemePictureOnceANameAndSize)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::filesystem::path base =
        std::filesystem::path(temp) / ("ravlen-png-theme-" + std::to_string(::GetCurrentProcessId()));
    std::filesystem::create_directories(base / "pngtest" / "24x24" / "apps");
    std::ofstream(base / "pngtest" / "index.theme")
        << "[Icon Theme]\nName=pngtest\nDirectories=24x24/apps\n\n[24x24/apps]\nSize=24\nType=Fixed\n";
    const std::filesystem::path picture = base / "pngtest" / "24x24" / "apps" / "ravlen-folder.png";
    ASSERT_TRUE(
        CopyFileW(L"Z:\\usr\\share\\icons\\Adwaita\\24x24\\places\\folder.png", picture.wstring().c_str(), FALSE));
    CountingShell shell;
    TPixMapManagerSettings settings = Settings(1);
    settings.theme = "pngtest";
    settings.themeBaseDirs = {rtl::WideToUtf8(base.wstring()), ProgramFolder() + "\\pixmaps"};
    TPixMapManager manager(settings, shell);
    manager.Load();

    auto first = manager.LoadIconThemeBitmap("ravlen-folder", 24, false);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->Width(), 24);
    // Keeps the decoded pixels before the caller's bitmap is overwritten, to compare with the
    // second answer.
    const std::vector<uint32_t> pixels(first->Pixels(), first->Pixels() + 24 * 24);
    // The caller's copy is its own: the drive buttons dim theirs.
    std::fill(first->Pixels(), first->Pixels() + 24 * 24, 0x12345678u);
    // With the file gone, the next answer can come from nothing but what the manager kept.
    std::filesystem::remove(picture);

    const auto again = manager.LoadIconThemeBitmap("ravlen-folder", 24, false);
    ASSERT_TRUE(again) << "decoded once, not read again";
    // Had the manager shared its bitmap with the first caller, the fill value would show up here.
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), again->Pixels()));
    const auto stretched = manager.GetThemeIcon("ravlen-folder", 24);
    ASSERT_TRUE(stretched);
    EXPECT_EQ(stretched->Width(), 24);
    // Proves that the kept 24-pixel picture is not handed out or stretched for another size.
    EXPECT_EQ(manager.LoadIconThemeBitmap("ravlen-folder", 48, false), nullptr)
        << "another size is decoded for itself, and the file is gone";
    EXPECT_EQ(manager.LoadIconThemeBitmap("no-such-icon", 24, false), nullptr);

    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
}

TEST(PixMapManager, AnswersWorkerThreadsWhileTheGuiThreadDraws)
{
    CountingShell shell;
    TPixMapManager manager(Settings(1), shell);
    manager.Load();
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    // The seed shifts the list of names, so the two threads start with different pictures while
    // both add to the same manager. Failures are counted and checked once the threads have ended.
    auto worker = [&](int seed)
    {
        const char* names[] = {"folder", "go-up", "unknown", "media-optical", "drive-harddisk"};
        for (int i = 0; !stop && i < 400; ++i)
        {
            // Sizes go round 16, 24 and 32 and names round five, so 15 different pictures are
            // asked for, first to be loaded and later to be found.
            if (manager.GetIconByName(names[(i + seed) % 5], 16 + (i % 3) * 8) < 0)
                ++failures;
            auto file = MakeFile("f" + std::to_string(i % 7) + ".txt");
            // In mode 1 a text file has the default picture, and the shell is not needed for it.
            if (manager.GetIconByFile(file.get(), true, true, 1) != manager.DefaultIconID())
                ++failures;
        }
    };
    std::thread first(worker, 0), second(worker, 3);
    framework::Bitmap target(64, 64);
    framework::Canvas canvas(target.Dc(), 96);
    // The count can grow while the workers load pictures, so it is read again in each round. The
    // maximum with 1 keeps the remainder from dividing by zero.
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(manager.DrawBitmap(static_cast<intptr_t>(i % std::max(1, manager.PictureCount())), canvas, 0, 0));
    // Ends the workers once the drawing is done, even if they have rounds left. Both must be
    // joined before the manager and the counters they refer to go out of scope.
    stop = true;
    first.join();
    second.join();
    EXPECT_EQ(failures, 0);
}

TEST(PixMapManager, DrawsDrivesByTheirRules)
{
    CountingShell shell;
    auto settings = Settings(1);
    settings.customIcons = kCustomDriveIcons;
    settings.diskAlpha = 50;
    TPixMapManager manager(settings, shell);
    manager.Load();
    foundation::TDrive disk;
    disk.DriveType = foundation::dtHardDisk;
    disk.Mounted = true;
    // Copies of the hard disk that differ in one field each, so a different picture can come from
    // nothing but that field.
    foundation::TDrive ram = disk;
    ram.DriveType = foundation::dtRamDisk;
    foundation::TDrive offline = disk;
    offline.Mounted = false;

    auto plain = manager.GetDriveIcon(&disk, 16);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Width(), 16);
    auto stand = manager.GetBuiltInDriveIcon(&ram, 16);
    ASSERT_NE(stand, nullptr);
    // 256 is the pixel count of a 16 by 16 picture, so this compares each pixel and not just the
    // size.
    EXPECT_EQ(std::vector<uint32_t>(stand->Pixels(), stand->Pixels() + 256),
              std::vector<uint32_t>(plain->Pixels(), plain->Pixels() + 256))
        << "a RAM disk has the hard disk's picture";
    auto resampled = manager.GetBuiltInDriveIcon(&ram, 20);
    ASSERT_NE(resampled, nullptr);
    EXPECT_EQ(resampled->Width(), 20);
    auto dim = manager.GetDriveIcon(&offline, 16);
    ASSERT_NE(dim, nullptr);
    // Compares the strongest alpha of both pictures, as edges and shadows have lower values of
    // their own.
    uint32_t maxPlain = 0, maxDim = 0;
    for (int i = 0; i < 256; ++i)
    {
        maxPlain = std::max(maxPlain, plain->Pixels()[i] >> 24);
        maxDim = std::max(maxDim, dim->Pixels()[i] >> 24);
    }
    // Half, rounded up: an opaque 255 becomes 128.
    EXPECT_EQ(maxDim, (maxPlain + 1) / 2) << "DiskAlpha 50";

    // At 8 bits no drive picture is given at all, while at 16 bits the manager has one without the
    // shell.
    for (int bits : {8, 16})
    {
        auto low = Settings(2);
        low.bitsPerPixel = bits;
        TPixMapManager lowManager(low, shell);
        lowManager.Load();
        // Read after Load, because the shell object is shared with the managers made before.
        const int before = shell.total;
        auto icon = lowManager.GetDriveIcon(&disk, 16);
        EXPECT_EQ(icon != nullptr, bits == 16) << bits << " bits";
        EXPECT_EQ(shell.total, before) << "no shell call on " << bits << " bits";
    }
    EXPECT_NE(manager.GetDefaultDriveIcon(24), nullptr);
    auto folder = manager.GetFolderIcon(48);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->Width(), 48);
}

TEST(PixMapManager, AsksTheShellForDriveIconsAtTheRightSize)
{
    // A 32-pixel opaque icon stands for the shell's.
    framework::Bitmap colour(32, 32);
    colour.Clear(framework::kColorWindowText);
    // The first field says icon and not cursor, which makes the hot spot of 0, 0 meaningless.
    ICONINFO info{TRUE, 0, 0, CreateBitmap(32, 32, 1, 1, nullptr), colour.Handle()};
    CountingShell shell;
    shell.driveIcon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so the mask can go at once. The colour bitmap is
    // still owned by its own object.
    DeleteObject(info.hbmMask);
    ASSERT_NE(shell.driveIcon, nullptr);
    TPixMapManager manager(Settings(1), shell);
    manager.Load();
    foundation::TDrive drive;
    drive.Path = "C:\\";
    drive.DriveType = foundation::dtHardDisk;
    drive.Mounted = false;
    auto large = manager.GetDriveIcon(&drive, 32);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->Width(), 32);
    // Half of 255 is 127.5, rounded to 128. The shell's icon is opaque, so its first pixel shows
    // the dimming directly.
    EXPECT_EQ(large->Pixels()[0] >> 24, 128u) << "DiskAlpha 50 for a drive that is not ready";
    auto odd = manager.GetDriveIcon(&drive, 20);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->Width(), 20);
    // The first large icon was for 32 pixels and the second for 20, which is then reduced to the
    // size asked.
    EXPECT_EQ(shell.calls["icon C:\\ large"], 2) << "20 pixels are more than the small icon has";
    auto small = manager.GetDriveIcon(&drive, 16);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->Width(), 16);
    EXPECT_EQ(shell.calls["icon C:\\ small"], 1);
    foundation::TDrive special = drive;
    special.DriveType = foundation::dtSpecial;
    // A special drive is asked for through ItemIcon with this id, not through its path, as the
    // counter's key shows.
    special.SourceId = "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";
    EXPECT_NE(manager.GetDriveIcon(&special, 32), nullptr);
    EXPECT_EQ(shell.calls["item ::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"], 1) << "by its parsing name";
    foundation::TDrive virtualDrive = drive;
    virtualDrive.DriveType = foundation::dtVirtual;
    const int before = shell.total;
    EXPECT_NE(manager.GetDriveIcon(&virtualDrive, 16), nullptr);
    EXPECT_EQ(shell.total, before) << "virtual drives take the built-in picture";
    // The manager was given copies, so this handle is still the test's to destroy.
    DestroyIcon(shell.driveIcon);
}

TEST(PixMapManager, DrawsTheSystemShellsImagesOfTheirOwnSizeAndStretched)
{
    // No shell is passed, so the manager asks the system's own.
    TPixMapManager manager(Settings(2));
    manager.Load();
    auto txt = MakeFile("a.txt");
    const intptr_t index = manager.GetIconByFile(txt.get(), false, true, 2);
    // An index below the start is not a system image, and the rest of the test would have nothing
    // to draw.
    if (index < SystemIconIndexStart)
        GTEST_SKIP() << "Wine: the shell gives no image for a text file here";
    framework::Bitmap target(64, 64);
    target.Clear(framework::kColorWindow, 0);
    framework::Canvas canvas(target.Dc(), 96);
    EXPECT_TRUE(manager.DrawBitmap(index, canvas, 0, 0));
    // Stretched through GDI+, and through the system when GDI+ is missing.
    for (const bool withoutGdiPlus : {false, true})
    {
        viewer::SetGdiPlusDisabledForTests(withoutGdiPlus);
        target.Clear(framework::kColorWindow, 0);
        EXPECT_TRUE(manager.DrawBitmap(index, canvas, 0, 0, 48, 48));
        bool drawn = false;
        // The picture covers 48 of 64 pixels, so the last pixel of the target keeps the background
        // and serves as the reference. Alpha is masked out because just a change of colour counts
        // as drawn.
        for (int i = 0; i < 64 * 64 && !drawn; ++i)
            drawn = (target.Pixels()[i] & 0xFFFFFF) != (target.Pixels()[64 * 64 - 1] & 0xFFFFFF);
        EXPECT_TRUE(drawn) << withoutGdiPlus;
    }
    // The switch holds for the whole process, so later tests must find GDI+ enabled again.
    viewer::SetGdiPlusDisabledForTests(false);
    EXPECT_TRUE(manager.DrawBitmap(-1, canvas, 0, 0)) << "an index naming nothing draws nothing";
    auto copy = manager.GetBitmap(index);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Width(), 32);
}

TEST(PixMapManager, TakesTheIconFilesImageBestSuitedToTheSize)
{
    CountingShell shell;
    TPixMapManager manager(Settings(1), shell);
    manager.Load();
    const std::string icon = std::string("Z:") + testing_support::SourceDirectory() + "/resources/ravlen.ico";
    // Pairs of the size asked and the width given: the smallest image that is large enough, so 20
    // takes 32 and 40 takes 48. Nothing reaches 300, so the largest, 256, is taken. LoadIconBitmap
    // is told not to stretch and returns the image as stored.
    for (auto [size, width] : {std::pair{16, 16}, {20, 32}, {32, 32}, {40, 48}, {300, 256}})
    {
        auto picture = manager.LoadIconBitmap(icon, size, false);
        ASSERT_NE(picture, nullptr) << size;
        EXPECT_EQ(picture->Width(), width) << size;
    }
    EXPECT_EQ(manager.GetBitmap(manager.GetIconByName(icon, 24))->Width(), 24) << "stretched from the 32 image";
}

TEST(PixMapManager, RegistersPluginIconsOnceAKeyAndReleasesWhatItIsGiven)
{
    CountingShell shell;
    TPixMapManager manager(Settings(1), shell);
    manager.Load();
    std::string png;
    {
        // Reads the whole picture into memory, since a plugin hands over bytes and not a file
        // name.
        HANDLE file = CreateFileW(L"Z:\\usr\\share\\icons\\Adwaita\\16x16\\places\\folder.png", GENERIC_READ,
                                  FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        char buffer[65536];
        DWORD read = 0;
        ReadFile(file, buffer, sizeof(buffer), &read, nullptr);
        CloseHandle(file);
        png.assign(buffer, read);
    }
    // Static because a lambda without captures is needed to convert to a plain function pointer.
    // It is set to 0 separately so that a repeated run in the same process starts afresh.
    static int releases;
    releases = 0;
    TPluginIcon bytes{png.data(), png.size(), 2, [](const void*) { ++releases; }};
    std::unique_ptr<framework::Bitmap> picture;
    const intptr_t first = manager.CheckAddPluginIcon("\\plugin\\a.txt", 16, true, bytes, &picture);
    ASSERT_GE(first, 0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 16);
    // The same key gives the same index, and the picture is not added a second time. The bitmap
    // argument is optional.
    EXPECT_EQ(manager.CheckAddPluginIcon("\\plugin\\a.txt", 16, true, bytes), first);
    EXPECT_EQ(releases, 2) << "released also when the key was known";
    // Twenty bytes end inside the PNG header, so decoding fails and the result is -1. The release
    // function is null here, which the manager has to accept.
    TPluginIcon truncated{png.data(), 20, 2, nullptr};
    EXPECT_EQ(manager.CheckAddPluginIcon("\\plugin\\b.txt", 16, false, truncated), -1);
    // There is no data at all: the key itself is taken as the name of a theme picture.
    TPluginIcon byName{nullptr, 0, 1, nullptr};
    EXPECT_EQ(manager.CheckAddPluginIcon("folder", 16, false, byName), manager.GetIconByName("folder", 16));
}

TEST(PixMapManager, HoldsNoLockWhileTheShellIsAsked)
{
    CountingShell shell;
    TPixMapManager manager(Settings(3), shell);
    manager.Load();
    // Another thread must get through the manager while this one waits on the shell: were the lock
    // held across the call, the join below would never return (and the test time out).
    int otherThreadsAnswers = 0;
    // Set after Load, so the questions asked while loading do not start threads.
    shell.whileAsked = [&]
    {
        std::thread other(
            [&]
            {
                // Both questions must be answerable without the shell. One that reached it would
                // run this function again and start thread after thread.
                if (manager.GetIconByName("folder", 16) >= 0 &&
                    manager.GetIconByFile(MakeFile("x.sha256").get(), true, true, 3) >= 0)
                    ++otherThreadsAnswers;
            });
        // The join also makes the plain counter above sound: the threads change it one after the
        // other, and it is read when they have ended.
        other.join();
    };
    EXPECT_EQ(manager.GetIconByFile(MakeFile("a.txt").get(), true, true, 3), S + 10);
    EXPECT_EQ(manager.GetIconByFile(MakeFile("a.exe").get(), true, true, 3), S + 5);
    // One for each of the two files: in mode 3 the text type and the program both lead to a shell
    // call.
    EXPECT_EQ(otherThreadsAnswers, 2);
}

namespace
{

class OwnIconsSource : public filesources::TFileSource
{
public:
    OwnIconsSource()
        : TFileSource("OwnIconsSource")
    {
    }
    filesources::TFileSourceProperties GetProperties() const override { return {filesources::fspOwnIcons}; }
    // Has two ways to answer: a returned index, or an icon handle through the last parameter
    // together with -1. With neither, the manager chooses the picture itself.
    int32_t GetCustomIcon(const TFile& file, int32_t, uintptr_t& icon) override
    {
        ++asked;
        // LoadIconW gives a shared icon that must not be destroyed; the copy is one that the
        // receiver can own and destroy.
        icon =
            file.GetName() == "drawn" ? reinterpret_cast<uintptr_t>(CopyIcon(LoadIconW(nullptr, IDI_APPLICATION))) : 0;
        return file.GetName() == "indexed" ? 1 : -1;
    }
    int asked = 0;
};

fileviews::TDisplayFile DisplayFileAt(const std::string& path, const std::string& name)
{
    auto file = std::make_unique<TFile>(path);
    file->SetName(name);
    file->SetAttributesProperty(filesources::TFileAttributesProperty::CreateOSAttributes(FILE_ATTRIBUTE_NORMAL));
    return fileviews::TDisplayFile(std::move(file));
}

} // namespace

TEST(PixMapManager, LetsSourcesWithOwnIconsAnswerAtTheirRoot)
{
    CountingShell shell;
    TPixMapManager manager(Settings(1), shell);
    manager.Load();
    auto* source = new OwnIconsSource;
    // Holds the source for the whole test, which keeps the raw pointer used below valid.
    filesources::IFileSourceRef ref(source);
    auto up = DisplayFileAt("\\", "..");
    auto indexed = DisplayFileAt("\\", "indexed");
    auto drawn = DisplayFileAt("\\", "drawn");
    auto plain = DisplayFileAt("\\", "plain.txt");
    auto deeper = DisplayFileAt("\\sub\\", "indexed");
    // The entry for the parent folder gets the manager's own picture, and the source is not asked.
    EXPECT_EQ(manager.GetIconByDisplayFile(source, &up, false, true, 1), manager.UpDirIconID());
    EXPECT_EQ(manager.GetIconByDisplayFile(source, &indexed, false, true, 1), 1);
    EXPECT_EQ(manager.GetIconByDisplayFile(source, &drawn, false, true, 1), -1);
    ASSERT_NE(drawn.IconBitmap(), nullptr) << "the source's picture is drawn instead";
    // Still -1, but now the picture is already on the display file, so the source is not asked
    // again.
    EXPECT_EQ(manager.GetIconByDisplayFile(source, &drawn, false, true, 1), -1);
    EXPECT_EQ(manager.GetIconByDisplayFile(source, &plain, false, true, 1), manager.DefaultIconID());
    // The name is one the source would answer with 1, so the default picture shows that it was not
    // asked below its root.
    EXPECT_EQ(manager.GetIconByDisplayFile(source, &deeper, false, true, 1), manager.DefaultIconID());
    // Asked for "indexed", "drawn" and "plain.txt", which makes 3; "..", the second question for
    // "drawn" and the deeper file add nothing.
    EXPECT_EQ(source->asked, 3) << "only files at the root, each once";
}
