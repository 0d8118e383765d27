// The copy/move options frame's values: combo rows against the engine's options, the three-state
// boxes, what loading and saving the settings keep, and the property bits the boxes set.
#include "config/ConfigKeys.h"
#include "filesources/filesystem/CopyMoveOptionsRules.h"

#include <gtest/gtest.h>

namespace filesources
{
namespace
{

// Each pair is checked in both directions. Row -1 means the combo doesn't offer the option, and
// turning -1 back gives the second argument, the value to keep: feoAppend has row -1, and
// FileExistsOfRow(-1, feoResume) returns feoResume.
TEST(CopyMoveOptionsRules, ComboRowsStandForTheOptionsTheyOffer)
{
    // "Ask;Overwrite;Overwrite Older;Skip", "Ask;Merge;Skip", "Ask;Don't set anymore;Ignore errors".
    const std::pair<TFileExistsOption, int> fileExists[] = {
        {feoAsk, 0},     {feoOverwrite, 1},        {feoOverwriteOlder, 2},    {feoSkip, 3},
        {feoAppend, -1}, {feoOverwriteLarger, -1}, {feoOverwriteSmaller, -1}, {feoAutoRenameSource, -1},
    };
    for (auto [option, row] : fileExists)
    {
        EXPECT_EQ(FileExistsRow(option), row) << int(option);
        EXPECT_EQ(FileExistsOfRow(row, feoResume), row < 0 ? feoResume : option) << int(option);
    }
    const std::pair<TDirectoryExistsOption, int> directoryExists[] = {
        {deoAsk, 0}, {deoCopyInto, 1}, {deoSkip, 2}, {deoOverwrite, -1}};
    for (auto [option, row] : directoryExists)
    {
        EXPECT_EQ(DirectoryExistsRow(option), row) << int(option);
        EXPECT_EQ(DirectoryExistsOfRow(row, deoOverwrite), row < 0 ? deoOverwrite : option) << int(option);
    }
    const std::pair<TFileSourceOperationOptionSetPropertyError, int> propertyError[] = {
        {speAsk, 0}, {speDontSet, 1}, {speIgnore, 2}};
    for (auto [option, row] : propertyError)
    {
        EXPECT_EQ(SetPropertyErrorRow(option), row);
        EXPECT_EQ(SetPropertyErrorOfRow(row, speAsk), option);
    }
    // All three options of this combo have a row, so the fallback for -1 needs a check of its own.
    EXPECT_EQ(SetPropertyErrorOfRow(-1, speDontSet), speDontSet);
    EXPECT_EQ(FileExistsOfRow(4, feoSkip), feoSkip);
}

TEST(CopyMoveOptionsRules, GrayedIsAskCheckedIsYesUncheckedIsNo)
{
    EXPECT_EQ(TriCheckOf(sloAsk), TTriCheck::Grayed);
    EXPECT_EQ(TriCheckOf(sloFollow), TTriCheck::Checked);
    EXPECT_EQ(TriCheckOf(sloDontFollow), TTriCheck::Unchecked);
    EXPECT_EQ(TriCheckOf(tsoDefault), TTriCheck::Grayed);
    EXPECT_EQ(TriCheckOf(tsoYes), TTriCheck::Checked);
    EXPECT_EQ(TriCheckOf(tsoNo), TTriCheck::Unchecked);
    // Unchecked is 2 and not 0, because 0 belongs to the undecided state; converting a box to a
    // plain bool would mix up the two.
    EXPECT_EQ(TriStateValueOf(TTriCheck::Grayed), 0);
    EXPECT_EQ(TriStateValueOf(TTriCheck::Checked), 1);
    EXPECT_EQ(TriStateValueOf(TTriCheck::Unchecked), 2);
}

// With no row to show, a load gives -1, and a save then has to leave the stored number alone, even
// one that matches no option, such as 77. Otherwise loading and saving would change a setting the
// user never touched.
TEST(CopyMoveOptionsRules, AnOptionTheComboLacksShowsNoRowAndSurvivesASave)
{
    config::TMainSettings settings;
    settings.fileOperationsOptionsFileExists = feoOverwriteLarger;
    settings.fileOperationsOptionsDirectoryExists = 77; // damaged
    // None of the values set below concerns extended attributes, so the save must leave this as it
    // is.
    settings.fileOperationsOptionsCopyXattributes = false;
    TCopyMoveOptionValues values = LoadCopyMoveOptionValues(settings);
    EXPECT_EQ(values.fileExists, -1);
    EXPECT_EQ(values.directoryExists, -1);
    values.verify = true;
    values.followLinks = TTriCheck::Checked;
    values.copyOnWrite = TTriCheck::Grayed;
    values.setPropertyError = 2;
    SaveCopyMoveOptionValues(values, settings);
    EXPECT_EQ(settings.fileOperationsOptionsFileExists, feoOverwriteLarger);
    EXPECT_EQ(settings.fileOperationsOptionsDirectoryExists, 77);
    EXPECT_EQ(settings.fileOperationsOptionsSetPropertyError, speIgnore);
    EXPECT_TRUE(settings.fileOperationsOptionsVerify);
    EXPECT_EQ(settings.fileOperationsOptionsSymlink, sloFollow);
    EXPECT_EQ(settings.fileOperationsOptionsCopyOnWrite, tsoDefault);
    EXPECT_FALSE(settings.fileOperationsOptionsCopyXattributes);

    // The overload for the engine's settings follows the same rule: its own FileExists is the
    // value kept for row -1.
    TCopyEngineSettings engine;
    engine.FileExists = feoOverwriteLarger;
    SaveCopyMoveOptionValues(values, engine);
    EXPECT_EQ(engine.FileExists, feoOverwriteLarger);
    EXPECT_EQ(engine.SetPropertyError, speIgnore);
    EXPECT_EQ(engine.Symlink, sloFollow);
    EXPECT_EQ(engine.CopyOnWrite, tsoDefault);
}

// Every value away from its default, so that a value left out of a save shows.
TCopyMoveOptionValues ValuesOtherThanTheDefaults()
{
    TCopyMoveOptionValues values;
    // The first three are combo rows, not options: row 3 is feoSkip, row 1 is deoCopyInto, and row
    // 1 of the property errors is speDontSet.
    values.fileExists = 3;
    values.directoryExists = 1;
    values.setPropertyError = 1;
    values.verify = true;
    values.checkFreeSpace = false;
    values.reserveSpace = false;
    values.followLinks = TTriCheck::Unchecked;
    values.correctLinks = true;
    values.copyAttributes = false;
    values.dropReadOnlyFlag = true;
    values.copyTime = false;
    values.copyOwnership = true;
    values.copyPermissions = true;
    values.copyOnWrite = TTriCheck::Checked;
    values.excludeEmptyDirectories = false;
    return values;
}

// Saves into the engine's settings and checks the translated options. verify and
// excludeEmptyDirectories aren't looked at here; the round trip through the main settings covers
// them.
TEST(CopyMoveOptionsRules, EveryValueBecomesTheNextOperationsDefault)
{
    TCopyEngineSettings engine;
    SaveCopyMoveOptionValues(ValuesOtherThanTheDefaults(), engine);
    EXPECT_EQ(engine.FileExists, feoSkip);
    EXPECT_EQ(engine.DirectoryExists, deoCopyInto);
    EXPECT_EQ(engine.SetPropertyError, speDontSet);
    EXPECT_FALSE(engine.CheckFreeSpace);
    EXPECT_FALSE(engine.ReserveSpace);
    EXPECT_EQ(engine.Symlink, sloDontFollow);
    EXPECT_TRUE(engine.CorrectLinks);
    EXPECT_FALSE(engine.CopyAttributes);
    EXPECT_TRUE(engine.DropReadOnlyFlag);
    EXPECT_FALSE(engine.CopyTime);
    EXPECT_TRUE(engine.CopyOwnership);
    EXPECT_TRUE(engine.CopyPermissions);
    EXPECT_EQ(engine.CopyOnWrite, tsoYes);
}

// A row one past a combo's list is no row: the stored option stays, and nothing is read past the list.
TEST(CopyMoveOptionsRules, ARowPastTheListStoresNothing)
{
    // The combos have 4, 3 and 3 rows, so their last rows are 3, 2 and 2, and each value here is
    // the first one out of range.
    TCopyMoveOptionValues values;
    values.fileExists = 4;
    values.directoryExists = 3;
    values.setPropertyError = 3;
    config::TMainSettings settings;
    // None of these is the option of row 0, so falling back to the first row would show.
    settings.fileOperationsOptionsFileExists = feoOverwriteOlder;
    settings.fileOperationsOptionsDirectoryExists = deoSkip;
    settings.fileOperationsOptionsSetPropertyError = speIgnore;
    SaveCopyMoveOptionValues(values, settings);
    EXPECT_EQ(settings.fileOperationsOptionsFileExists, feoOverwriteOlder);
    EXPECT_EQ(settings.fileOperationsOptionsDirectoryExists, deoSkip);
    EXPECT_EQ(settings.fileOperationsOptionsSetPropertyError, speIgnore);
    TCopyEngineSettings engine;
    engine.FileExists = feoOverwriteOlder;
    SaveCopyMoveOptionValues(values, engine);
    EXPECT_EQ(engine.FileExists, feoOverwriteOlder);
    // Never set in this test: the engine keeps the deoAsk it started with.
    EXPECT_EQ(engine.DirectoryExists, deoAsk);
}

TEST(CopyMoveOptionsRules, EveryValueGoesThroughTheSettingsAndBack)
{
    TCopyMoveOptionValues values = ValuesOtherThanTheDefaults();
    config::TMainSettings settings;
    SaveCopyMoveOptionValues(values, settings);
    const TCopyMoveOptionValues back = LoadCopyMoveOptionValues(settings);
    EXPECT_EQ(back.fileExists, 3);
    EXPECT_EQ(back.directoryExists, 1);
    EXPECT_EQ(back.setPropertyError, 1);
    // What is stored is the option and not the row number, so the order of a combo's rows stays
    // out of the settings.
    EXPECT_EQ(settings.fileOperationsOptionsFileExists, feoSkip);
    EXPECT_EQ(settings.fileOperationsOptionsDirectoryExists, deoCopyInto);
    EXPECT_TRUE(back.verify);
    EXPECT_FALSE(back.checkFreeSpace);
    EXPECT_FALSE(back.reserveSpace);
    EXPECT_EQ(back.followLinks, TTriCheck::Unchecked);
    EXPECT_TRUE(back.correctLinks);
    EXPECT_FALSE(back.copyAttributes);
    EXPECT_TRUE(back.dropReadOnlyFlag);
    EXPECT_FALSE(back.copyTime);
    EXPECT_TRUE(back.copyOwnership);
    EXPECT_TRUE(back.copyPermissions);
    EXPECT_EQ(back.copyOnWrite, TTriCheck::Checked);
    EXPECT_FALSE(back.excludeEmptyDirectories);
}

TEST(CopyMoveOptionsRules, TheBoxesSetTheirPropertyBitsAndKeepTheOthers)
{
    TCopyMoveOptionValues values;
    values.copyAttributes = false;
    values.copyTime = true;
    values.copyOwnership = false;
    values.copyPermissions = true;
    values.dropReadOnlyFlag = true;
    // A mix of bits to remove, keep and add. Attributes and ownership are unchecked and go, times
    // and permissions are checked and come in, and extended attributes have no box and stay.
    const TCopyPropertyFlags from = cpfAttributes | cpfOwnership | cpfExtendedAttributes;
    // The last argument tells a copy (false) from a move (true); drop read-only follows its box
    // for a copy.
    EXPECT_EQ(ApplyCopyPropertyChecks(from, values, false),
              cpfAllTimes | cpfPermissions | cpfExtendedAttributes | cpfDropReadOnly);
    // A move keeps the drop-read-only bit it took from the settings.
    EXPECT_EQ(ApplyCopyPropertyChecks(from, values, true), cpfAllTimes | cpfPermissions | cpfExtendedAttributes);
    // The opposite case: the box is off and the bit is set, and the move still leaves the bit as
    // it was.
    values.dropReadOnlyFlag = false;
    EXPECT_EQ(ApplyCopyPropertyChecks(from | cpfDropReadOnly, values, true) & cpfDropReadOnly, cpfDropReadOnly);
}

TEST(CopyMoveOptionsRules, ReserveSpaceHoldsCheckFreeSpaceAndGivesItBack)
{
    for (bool before : {false, true})
    {
        // A new link for each pass, because it remembers the free-space state between the two
        // calls.
        TReserveSpaceLink link;
        // Turning reserve space on returns true for check free space and remembers the old state;
        // turning it off returns that state, not the true passed in. With before = false the
        // results are true, then false.
        EXPECT_TRUE(link.ReserveSpaceChanged(true, before));
        EXPECT_EQ(link.ReserveSpaceChanged(false, true), before);
    }
}

} // namespace
} // namespace filesources
