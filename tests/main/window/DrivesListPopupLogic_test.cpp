// The drives popup's columns, cells, letters and keys.
#include "foundation/SizeFormat.h"
#include "main/window/DrivesListPopupLogic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mainwindow
{
namespace
{

using foundation::TDrive;

// In these cases the first two columns stay on whatever the bits say; only the last three depend
// on the argument.
TEST(DrivesListPopupLogic, TheThreeOptionalColumnsFollowTheirBits)
{
    using Columns = std::array<bool, dpcCount>;
    EXPECT_EQ(DrivesPopupColumns(7), (Columns{true, true, true, true, true}));
    EXPECT_EQ(DrivesPopupColumns(0), (Columns{true, true, false, false, false}));
    EXPECT_EQ(DrivesPopupColumns(kDrivesListShowLabel), (Columns{true, true, true, false, false}));
    EXPECT_EQ(DrivesPopupColumns(kDrivesListShowFileSystem), (Columns{true, true, false, true, false}));
    // 3 is the label and file system bits together. It lacks the bit of value 4 that 7 has, and
    // the space column is the one that goes.
    EXPECT_EQ(DrivesPopupColumns(3), (Columns{true, true, true, true, false}));
}

TEST(DrivesListPopupLogic, ANameGivesTheUpperCaseLetterAndADriveWithoutOneShowsItsPath)
{
    struct Case
    {
        const char* displayName;
        const char* path;
        const char* name;
        const char* shortcut;
    };
    // The accented row guards against working on bytes. Its first character takes two bytes in
    // UTF-8, so the shortcut must keep both and upper-case them as one: C3 A9 becomes C3 89.
    const Case cases[] = {
        {"c", "c:\\", "c", "C"},
        {"D:", "D:\\", "D:", "D"},
        {"\\\\", "vfs:\\", "\\\\", "\\"},
        {"\xc3\xa9t\xc3\xa9", "x", "\xc3\xa9t\xc3\xa9", "\xc3\x89"},
        {"", "ftp://host/", "ftp://host/", ""},
    };
    for (const Case& c : cases)
    {
        TDrive drive;
        drive.DisplayName = c.displayName;
        drive.Path = c.path;
        EXPECT_EQ(DrivesPopupName(drive), c.name);
        EXPECT_EQ(DriveShortcut(drive), c.shortcut) << c.displayName;
    }
}

TEST(DrivesListPopupLogic, TheSpaceColumnShowsFreeAndTotalForMeasuredKindsElseAKnownSize)
{
    using foundation::FormatSizeForContext;
    using foundation::SizeContext;
    // Expected texts come from the same formatter with the same context, so a change of size
    // format does not break this test.
    const std::string both =
        FormatSizeForContext(1000, SizeContext::Header) + "/" + FormatSizeForContext(5000, SizeContext::Header);
    const std::string known = FormatSizeForContext(7000, SizeContext::Header);
    struct Case
    {
        foundation::TDriveType type;
        bool spaceKnown;
        int64_t totalSize;
        std::string text;
    };
    // A known space counts only for some kinds. The network and flash rows stay empty despite it,
    // and the floppy shows its own 7000 instead of free and total. A hard disk whose space is
    // unknown falls back to its total size, and a size of 0 gives no text.
    const Case cases[] = {
        {foundation::dtHardDisk, true, 0, both},     {foundation::dtOptical, true, 0, both},
        {foundation::dtRamDisk, true, 0, both},      {foundation::dtRemovableUsb, true, 0, both},
        {foundation::dtHardDisk, false, 0, ""},      {foundation::dtHardDisk, false, 7000, known},
        {foundation::dtNetwork, true, 0, ""},        {foundation::dtFlash, true, 0, ""},
        {foundation::dtSpecial, false, 7000, known}, {foundation::dtFloppy, true, 7000, known},
    };
    for (const Case& c : cases)
    {
        TDrive drive;
        drive.DriveType = c.type;
        drive.TotalSize = c.totalSize;
        // 1000 and 5000 are passed even when the space is unknown, so those rows also prove that
        // the flag decides and not the figures.
        EXPECT_EQ(DrivesPopupSpaceText(drive, c.spaceKnown, 1000, 5000), c.text) << c.type << " " << c.spaceKnown;
    }
}

// Drive indexes start at 0 and rows at 1, because row 0 is the spacer. With three drives, index 2
// gives row 3, while index 3 is already past the end and gives 0.
TEST(DrivesListPopupLogic, TheRowOfADriveIndexIsTheSpacerOutsideTheList)
{
    EXPECT_EQ(DrivesPopupRowOf(0, 3), 1);
    EXPECT_EQ(DrivesPopupRowOf(2, 3), 3);
    EXPECT_EQ(DrivesPopupRowOf(3, 3), 0);
    EXPECT_EQ(DrivesPopupRowOf(-1, 3), 0);
    EXPECT_EQ(DrivesPopupRowOf(0, 0), 0);
}

TEST(DrivesListPopupLogic, KeysMoveChooseAndClose)
{
    using A = TDrivesPopupAction;
    // C, D, the second one of C, a drive without a name, Z.
    const std::vector<std::string> shortcuts{"C", "D", "C", "", "Z"};
    struct Case
    {
        uint16_t key;
        int row;
        A action;
        // A row, not a drive index: 'Z' is at index 4 of the shortcuts and gives 5.
        int target;
        // A navigation key with nowhere to go is still consumed, whereas a letter without a drive,
        // a digit or F1 is reported as not handled.
        bool consumed;
    };
    // The arrows do not wrap: Up on row 1 and Down on row 5 do nothing. Only from the spacer does
    // Up jump to the last row.
    const Case cases[] = {
        {kKeyReturn, 2, A::Choose, 2, true},
        {kKeySpace, 5, A::Choose, 5, true},
        {kKeySelect, 1, A::Choose, 1, true},
        {kKeyReturn, 0, A::None, 0, true}, // the spacer row stands for no drive
        {kKeyEscape, 3, A::Close, 0, true},
        {kKeyHome, 4, A::MoveTo, 1, true},
        {kKeyPageUp, 4, A::MoveTo, 1, true},
        {kKeyEnd, 1, A::MoveTo, 5, true},
        {kKeyPageDown, 0, A::MoveTo, 5, true},
        {kKeyUp, 3, A::MoveTo, 2, true},
        {kKeyLeft, 3, A::MoveTo, 2, true},
        {kKeyUp, 1, A::None, 0, true},
        {kKeyUp, 0, A::MoveTo, 5, true},
        {kKeyDown, 0, A::MoveTo, 1, true},
        {kKeyRight, 2, A::MoveTo, 3, true},
        {kKeyDown, 5, A::None, 0, true},
        {kKeyApps, 2, A::ContextMenu, 2, true},
        {kKeyApps, 0, A::None, 0, true},
        // Letters: the first drive of the letter, whatever row the cursor is on.
        {'C', 5, A::Choose, 1, true},
        {'Z', 0, A::Choose, 5, true},
        {'X', 1, A::None, 0, false},
        {'7', 1, A::None, 0, false},
        {0x70 /* F1 */, 1, A::None, 0, false},
    };
    for (const Case& c : cases)
    {
        const TDrivesPopupKey result = DrivesPopupKey(c.key, c.row, shortcuts);
        EXPECT_EQ(result.action, c.action) << c.key << " on " << c.row;
        // The row has no meaning without an action, so the 0 in those cases is a filler. Close is
        // compared, and must give row 0 even from row 3.
        if (c.action != A::None)
        {
            EXPECT_EQ(result.row, c.target) << c.key << " on " << c.row;
        }
        EXPECT_EQ(result.consumed, c.consumed) << c.key << " on " << c.row;
    }
}

TEST(DrivesListPopupLogic, WithoutDrivesOnlyEscapeDoesAnything)
{
    const std::vector<std::string> none;
    // The cast is needed because a braced list in a range-for must have a single element type.
    for (uint16_t key : {kKeyReturn, kKeySpace, kKeyHome, kKeyEnd, kKeyPageUp, kKeyPageDown, kKeyUp, kKeyDown, kKeyLeft,
                         kKeyRight, kKeyApps, uint16_t('C')})
        EXPECT_EQ(DrivesPopupKey(key, 0, none).action, TDrivesPopupAction::None) << key;
    EXPECT_EQ(DrivesPopupKey(kKeyEscape, 0, none).action, TDrivesPopupAction::Close);
}

// The result is an index from 0, unlike the rows of DrivesPopupKey, and -1 means no match. Of the
// two drives with "C", the one at index 0 wins.
TEST(DrivesListPopupLogic, TypedCharactersFindTheFirstDriveOfTheirLetterInUpperCase)
{
    const std::vector<std::string> shortcuts{"C", "", "D", "C", "\xc3\x89"};
    EXPECT_EQ(FindDriveByShortcut(shortcuts, "c"), 0);
    EXPECT_EQ(FindDriveByShortcut(shortcuts, "D"), 2);
    // The typed text is upper-cased as UTF-8 before comparing: C3 A9 becomes C3 89, the last
    // entry.
    EXPECT_EQ(FindDriveByShortcut(shortcuts, "\xc3\xa9"), 4);
    EXPECT_EQ(FindDriveByShortcut(shortcuts, "q"), -1);
    // The drive without a name has no letter: nothing typed reaches it.
    EXPECT_EQ(FindDriveByShortcut(shortcuts, ""), -1);
}

} // namespace
} // namespace mainwindow
