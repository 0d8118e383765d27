// The drives list's order and black list, which drive holds a location, which folder a panel opens
// for a drive, and the free-space figures and bar.
#include "foundation/SizeFormat.h"
#include "main/drives/DrivesList.h"
#include "main/window/DrivesLogic.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace mainwindow
{
namespace
{

using foundation::TDriveType;

// Builds a drive from the five fields these tests need; the defaults give a mounted hard disk
// without a source identifier. The caller owns the result and either hands it to a list through
// Add or keeps it for a single check.
std::unique_ptr<TDrive> Drive(std::string name, std::string path, TDriveType type = foundation::dtHardDisk,
                              std::string sourceId = {}, bool mounted = true)
{
    auto drive = std::make_unique<TDrive>();
    drive->DisplayName = std::move(name);
    drive->Path = std::move(path);
    drive->DriveType = type;
    drive->SourceId = std::move(sourceId);
    drive->Mounted = mounted;
    return drive;
}

// Reduces a list to its display names in list order, so one comparison checks both the sorting and
// which drives were left in.
std::vector<std::string> Names(const drives::TDrivesList& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i)
        names.push_back(list[i]->DisplayName);
    return names;
}

TEST(DrivesLogic, TheRootDriveComesFirstAndTheOthersByNameWithoutCase)
{
    drives::TDrivesList list;
    list.Add(Drive("d", "d:\\"));
    list.Add(Drive("wsl", "\\"));
    list.Add(Drive("C", "C:\\"));
    list.Add(Drive("b", "b:\\"));
    list.Add(Drive("\\\\", "vfs:\\", foundation::dtVirtual));
    // In plain byte order C would come before b and the two backslashes. The name wsl would sort
    // last, so its first place comes from its path, a lone backslash.
    SortAndFilterDrives(list, {}, false);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"wsl", "\\\\", "b", "C", "d"}));
}

TEST(DrivesLogic, TheBlackListHidesByPathOrSourceIdAndUnmountedDrivesWhenAsked)
{
    struct Case
    {
        const char* path;
        const char* sourceId;
        bool mounted;
        const char* blackList;
        bool hideUnmounted;
        bool hidden;
    };
    const Case cases[] = {
        {"C:\\", "", true, "", false, false},
        {"C:\\", "", true, "c:\\", false, true},
        {"C:\\", "", true, "D:\\;c:\\", false, true},
        {"C:\\", "", true, "D:\\", false, false},
        {"E:\\", "", true, "?:\\", false, true},
        // By the source identifier alone: the path matches no mask.
        {"\\\\plugin\\", "plugin://ftp/host", true, "D:\\;plugin://ftp/*", false, true},
        {"\\\\plugin\\", "plugin://sftp/host", true, "plugin://ftp/*", false, false},
        {"F:\\", "", false, "", true, true},
        {"F:\\", "", false, "", false, false},
        {"F:\\", "", true, "", true, false},
    };
    for (const Case& c : cases)
    {
        const auto drive = Drive("x", c.path, foundation::dtHardDisk, c.sourceId, c.mounted);
        EXPECT_EQ(IsDriveHidden(*drive, c.blackList, c.hideUnmounted), c.hidden)
            << c.path << " " << c.sourceId << " [" << c.blackList << "]";
    }

    drives::TDrivesList list;
    list.Add(Drive("c", "C:\\"));
    list.Add(Drive("p", "\\\\plugin\\", foundation::dtSpecial, "plugin://ftp/host"));
    list.Add(Drive("e", "E:\\", foundation::dtFlash, {}, false));
    list.Add(Drive("d", "D:\\"));
    // Both filters act in one call and change the list in place: the mask removes p by its source
    // identifier, the flag removes the unmounted e.
    SortAndFilterDrives(list, "plugin://ftp/*", true);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"c", "d"}));
}

TEST(DrivesLogic, TheVirtualEntryOpensTheListOfVirtualFileSystems)
{
    // The argument becomes the volume label, not the display name.
    const auto drive = MakeVirtualFileSystemsDrive("Virtual file systems");
    EXPECT_EQ(drive->DisplayName, "\\\\");
    EXPECT_EQ(drive->Path, "vfs:\\");
    EXPECT_EQ(drive->VolumeLabel, "Virtual file systems");
    EXPECT_EQ(drive->DriveType, foundation::dtVirtual);
    EXPECT_EQ(drive->FileSystemName, "VFS");
    EXPECT_TRUE(drive->Mounted);
}

TEST(DrivesLogic, FindDriveIndexTakesTheLongestHolderAndSpecialDrivesByAddress)
{
    // Nothing sorts this list, so an index is the order of the Add calls, and the numbers expected
    // below depend on it.
    drives::TDrivesList list;
    list.Add(Drive("c", "C:\\"));                                         // 0
    list.Add(Drive("win", "C:\\Windows\\"));                              // 1: a mounted folder
    list.Add(Drive("d", "D:\\"));                                         // 2
    list.Add(Drive("ftp", "ftp://", foundation::dtSpecial));              // 3
    list.Add(Drive("ftp2", "ftp://host", foundation::dtSpecial));         // 4: never reached, 3 wins first
    list.Add(Drive("net", "\\\\server\\share\\", foundation::dtNetwork)); // 5
    struct Case
    {
        const char* address;
        const char* path;
        int index;
    };
    const Case cases[] = {
        {"", "C:\\Windows\\System32", 1},
        {"", "c:\\windows\\system32\\drivers", 1},
        {"", "C:\\Windows", 1},
        {"", "C:\\WindowsOld", 0},
        {"", "C:\\", 0},
        {"", "d:\\work", 2},
        {"", "E:\\", -1},
        {"", "\\\\server\\share\\docs", 5},
        {"", "\\\\server\\other", -1},
        // With an address only special drives count, whatever the path.
        {"ftp://host/dir", "C:\\Windows", 3},
        {"sftp://host", "C:\\", -1},
        {"", "ftp://host", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindDriveIndex(list, c.address, c.path), c.index) << c.address << " " << c.path;
    EXPECT_EQ(FindDriveIndex(drives::TDrivesList(), {}, "C:\\"), -1);
}

// Rules, in order: the other panel's folder on the drive, the folder of the other panel's archive,
// the last visited folder of the drive, the root.
TEST(DrivesLogic, TheDriveChoiceOpensTheOtherPanelsFolderTheArchivesFolderTheHistoryOrTheRoot)
{
    drives::TDrivesList list;
    list.Add(Drive("c", "C:\\"));
    list.Add(Drive("d", "D:\\"));
    list.Add(Drive("win", "C:\\Windows\\"));
    // The folders that exist for this test. D:\work and D:\pack are not among them and are still
    // expected below, so a folder taken from the other panel does not depend on this set.
    const std::set<std::string> folders{"D:\\old", "C:\\Windows\\Temp", "C:\\users"};
    const std::vector<std::string> history{"E:\\gone", "D:\\missing", "C:\\Windows\\Temp", "C:\\users", "D:\\old"};
    const auto local = [](std::string path) { return TDriveChoiceView{true, true, false, std::move(path), {}}; };
    // Inside an archive the view's path is a lone backslash, so the archive's file name is what
    // places the panel on a drive.
    const auto archive = [](std::string file) { return TDriveChoiceView{true, false, true, "\\", std::move(file)}; };
    const TDriveChoiceView none{};
    struct Case
    {
        const char* name;
        int drive;
        TDriveChoiceView target;
        TDriveChoiceView other;
        bool goToRoot;
        const char* folder;
    };
    const Case cases[] = {
        {"a: the other panel's folder", 1, local("C:\\"), local("D:\\work"), false, "D:\\work"},
        {"a: also in lower case", 1, local("C:\\"), local("d:\\work"), false, "d:\\work"},
        {"GoToRoot", 1, local("C:\\"), local("D:\\work"), true, "D:\\"},
        {"a: the same folder as this panel's", 0, local("C:\\src"), local("c:\\SRC\\"), false, "C:\\"},
        {"the panel's own drive opens the root", 0, local("C:\\src"), local("D:\\work"), false, "C:\\"},
        {"a: the own drive, another folder", 0, local("C:\\src"), local("C:\\users"), false, "C:\\users"},
        {"b: the archive's folder", 1, local("C:\\"), archive("D:\\pack\\a.zip"), false, "D:\\pack"},
        {"b: unpacked in the temporary folder", 1, local("C:\\"), archive("D:\\tmp\\rv\\a.zip"), false, "D:\\old"},
        {"b: the archive on another drive", 1, local("C:\\"), archive("C:\\pack\\a.zip"), false, "D:\\old"},
        {"b: this panel shows the archive's folder", 1, local("D:\\pack"), archive("D:\\pack\\a.zip"), false, "D:\\"},
        {"c: the last existing folder of the drive", 1, local("C:\\"), local("C:\\x"), false, "D:\\old"},
        {"c: a mounted folder is its own drive", 0, local("D:\\"), none, false, "C:\\users"},
        {"c: the mounted folder's drive", 2, local("D:\\"), none, false, "C:\\Windows\\Temp"},
        {"c: not when the panel is on the drive", 1, local("D:\\x"), none, false, "D:\\"},
        {"c: not when the panel shows no local folder", 1, archive("C:\\a.zip"), none, false, "D:\\"},
        {"GoToRoot skips the history", 1, local("C:\\"), none, true, "D:\\"},
    };
    for (const Case& c : cases)
    {
        // The choice holds pointers to the history and the list, so both must outlive the call.
        // The whole list is needed because the owner of C:\Windows\Temp depends on the other
        // entries.
        TDriveChoice choice;
        choice.drive = list[c.drive];
        choice.target = c.target;
        choice.other = c.other;
        choice.goToRoot = c.goToRoot;
        choice.tempFolder = "D:\\tmp\\rv\\";
        choice.history = &history;
        choice.drives = &list;
        choice.directoryExists = [&](const std::string& path) { return folders.count(path) > 0; };
        EXPECT_EQ(ChooseDriveFolder(choice), c.folder) << c.name;
    }
}

TEST(DrivesLogic, TheUsedShareIsClampedAndUnknownWithoutATotal)
{
    struct Case
    {
        int64_t freeBytes;
        int64_t totalBytes;
        int percent;
    };
    // Used is the total less the free bytes: 90 free of 1000 leaves 910, or 91 percent. With -10
    // free the share would be 101 and is held at 100. A total of zero or less gives -1, for which
    // FreeBarFills returns no fills. The last case guards the arithmetic, since 2^62 times 100
    // does not fit in an int64_t.
    const Case cases[] = {
        {200'000'000'000, 1'000'000'000'000, 80},
        {90, 1000, 91},
        {0, 1000, 100},
        {1000, 1000, 0},
        {5000, 1000, 0}, // more free than the whole: a share claims no room
        {-10, 1000, 100},
        {0, 0, -1},
        {100, -1, -1},
        {int64_t{1} << 62, int64_t{1} << 62, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UsedPercent(c.freeBytes, c.totalBytes), c.percent) << c.freeBytes << "/" << c.totalBytes;
}

TEST(DrivesLogic, TheFreeSpaceTextsNameTheFreeAndTheTotalSize)
{
    const std::string freeText = foundation::FormatSizeForContext(2048, foundation::SizeContext::Header);
    const std::string totalText = foundation::FormatSizeForContext(4096, foundation::SizeContext::Header);
    const TFreeSpaceTexts longForm = FreeSpaceTexts(2048, 4096, false);
    EXPECT_EQ(longForm.hint, freeText + " of " + totalText + " free");
    EXPECT_EQ(longForm.caption, longForm.hint);
    const TFreeSpaceTexts shortForm = FreeSpaceTexts(2048, 4096, true);
    // The short form changes the caption alone; the hint keeps the total.
    EXPECT_EQ(shortForm.hint, longForm.hint);
    EXPECT_EQ(shortForm.caption, freeText + " free");
}

// Packs red into the lowest byte and blue into the third: Rgb(200, 0, 0) is 200 and Rgb(0, 0, 200)
// is 0xC80000. Nothing is masked, so a part above 255 would spill into the next.
constexpr TColor Rgb(int r, int g, int b)
{
    return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}

TEST(DrivesLogic, ThePlainBarUsesTheNormalColourUpTo90PercentAndTheThresholdAbove)
{
    const TColor normal = Rgb(0, 0, 200);
    const TColor threshold = Rgb(200, 0, 0);
    const TColor background = Rgb(100, 100, 100);
    struct Case
    {
        int percent;
        std::vector<TFreeBarFill> fills;
    };
    using foundation::DarkenColor;
    using foundation::LightenColor;
    const TFreeBarFill freeFrom1{1, 101, DarkenColor(background, 25), LightenColor(background, 25)};
    // A fill stops just before its right column: at 80 percent the used part is 1 to 81 and the
    // free part starts at 81. The free part has its dark and light shades in the reverse order of
    // the used part. A part without width is left out, so 0 and 100 give one fill each.
    const Case cases[] = {
        {80,
         {{1, 81, LightenColor(normal, 25), DarkenColor(normal, 25)},
          {81, 101, DarkenColor(background, 25), LightenColor(background, 25)}}},
        {90,
         {{1, 91, LightenColor(normal, 25), DarkenColor(normal, 25)},
          {91, 101, DarkenColor(background, 25), LightenColor(background, 25)}}},
        {91,
         {{1, 92, LightenColor(threshold, 25), DarkenColor(threshold, 25)},
          {92, 101, DarkenColor(background, 25), LightenColor(background, 25)}}},
        {100, {{1, 101, LightenColor(threshold, 25), DarkenColor(threshold, 25)}}},
        {0, {freeFrom1}},
        {-1, {}},
    };
    // 102 pixels: a frame and 100 inner columns, one a percent.
    for (const Case& c : cases)
        EXPECT_EQ(FreeBarFills(102, c.percent, false, normal, threshold, background), c.fills) << c.percent;
}

TEST(DrivesLogic, TheGradientBarHasASliceAPercentFromGreenOverYellowToRedThenSilver)
{
    // Red grows up to slice 90: 45 * 255 / 90 is 127.5, cut to 127. After that green falls in
    // tenths: slice 91 has 255 * 9 / 10, cut from 229.5 to 229, and slice 99 has 255 / 10, cut to
    // 25.
    EXPECT_EQ(GradientSliceColor(0), Rgb(0, 255, 0));
    EXPECT_EQ(GradientSliceColor(45), Rgb(127, 255, 0));
    EXPECT_EQ(GradientSliceColor(90), Rgb(255, 255, 0));
    EXPECT_EQ(GradientSliceColor(91), Rgb(255, 229, 0));
    EXPECT_EQ(GradientSliceColor(99), Rgb(255, 25, 0));

    const std::vector<TFreeBarFill> fills = FreeBarFills(102, 95, true, 0, 0, 0);
    // These are 95 slices and one silver fill for the free rest. A wrong size must end the test
    // here, because the loop below indexes up to 94.
    ASSERT_EQ(fills.size(), 96u);
    for (int i = 0; i < 95; ++i)
    {
        const TFreeBarFill expected{i + 1, i + 2, GradientSliceColor(i),
                                    foundation::DarkenColor(GradientSliceColor(i), 50)};
        EXPECT_EQ(fills[static_cast<size_t>(i)], expected) << i;
    }
    EXPECT_EQ(fills.back(), (TFreeBarFill{96, 101, Rgb(192, 192, 192), Rgb(255, 255, 255)}));

    // Narrower than 100 columns: slices of no width are left out, the bar stays contiguous.
    const std::vector<TFreeBarFill> narrow = FreeBarFills(52, 100, true, 0, 0, 0);
    // A width of 52 leaves 50 inner columns for 100 slices, so half of the slices have no width.
    ASSERT_EQ(narrow.size(), 50u);
    int left = 1;
    for (const TFreeBarFill& fill : narrow)
    {
        EXPECT_EQ(fill.left, left);
        EXPECT_EQ(fill.right, left + 1);
        left = fill.right;
    }
    EXPECT_EQ(left, 51);
    EXPECT_TRUE(FreeBarFills(102, -1, true, 0, 0, 0).empty());
}

} // namespace
} // namespace mainwindow
