/*
 * Checks how the criteria behind the find window are loaded, coupled and turned into a search
 * record, working on plain control state such as checked, text and itemIndex. A test sets a field
 * as the user would and then calls the matching change handler, because assigning the field does
 * not run the rules that tie controls together. Records enter through LoadSearchRecord and leave
 * through FillSearchRecord, and much of the checking compares the two ends. The tests share one
 * encoding list and one fixed time, so positions and dates are the same on every run.
 */
#include "tools/search/FindCriteria.h"
#include "tools/search/SearchRecordText.h"

#include <gtest/gtest.h>

namespace search
{
namespace
{

// The order matters: the tests use bare positions, from 0 for Default, 1 for UTF-8 and 2 for ANSI
// up to 6 for cp1251. Inserting a name anywhere but at the end shifts the mark vectors and the
// expected itemIndex values.
const std::vector<std::string> kEncodings{"Default", "UTF-8", "ANSI", "OEM", "UTF-16LE", "UTF-16BE", "cp1251"};
constexpr rtl::TDateTime kNow = 46000.75; // 9 December 2025, 18:00

// The plugin order gives "everything" position 0. One plugin has a description and the other has
// none, so both ways of naming a plugin in a record can be tried: "everything (Everything search)"
// and plain "plain".
TFindCriteria MakeCriteria()
{
    TFindCriteria criteria(kEncodings, kNow);
    criteria.LoadPlugins({{"everything", "Everything search"}, {"plain", ""}});
    return criteria;
}

// Collects names in list order, whatever order they were marked in, so expected vectors have to
// follow kEncodings.
std::vector<std::string> Marked(const TFindCriteria& criteria)
{
    std::vector<std::string> names;
    for (const TEncodingEntry& entry : criteria.cmbEncoding.entries)
        if (entry.marked)
            names.push_back(entry.text);
    return names;
}

// Starts from a new record on each call, so a field that filling forgets shows its default and not
// a value left from an earlier call. The true asks for the start path as well.
TSearchTemplateRec Filled(const TFindCriteria& criteria)
{
    TSearchTemplateRec record;
    criteria.FillSearchRecord(record, true);
    return record;
}

TEST(FindCriteriaTest, EncodingListPutsDefaultFirstAndDropsTheByteOrderMarkEntry)
{
    // "Default" is put in front although the input lacks it, and "UTF-8BOM" disappears, so three
    // names go in and three come out.
    EXPECT_EQ(FindEncodingNames({"UTF-8", "UTF-8BOM", "ANSI"}), (std::vector<std::string>{"Default", "UTF-8", "ANSI"}));
    const std::vector<std::string> depth = SearchDepthNames();
    // Two special entries and 100 levels make 102. The position is the depth plus one: -1 sits at
    // 0, 0 at 1 and 100 at 101.
    ASSERT_EQ(depth.size(), 102u);
    EXPECT_EQ(depth[0], "all (unlimited depth)");
    EXPECT_EQ(depth[1], "current dir only");
    EXPECT_EQ(depth[101], "100 level(s)");
}

// Records the rules can show: each loads into a fresh window and fills back unchanged.
TEST(FindCriteriaTest, RecordsRoundTripThroughTheControls)
{
    std::vector<TSearchTemplateRec> records;
    {
        TSearchTemplateRec names;
        names.StartPath = "C:\\one;D:\\two";
        names.ExcludeDirectories = ".git;build";
        names.FilesMasks = "*.txt;*.md";
        names.ExcludeFiles = "~*";
        names.SearchDepth = 3;
        // Partial names and regular expressions exclude each other, so a record with both set
        // could not come back unchanged.
        names.RegExp = false;
        names.IsPartialNameSearch = true;
        names.FollowSymLinks = true;
        names.FindInArchives = true;
        // Written out because an empty encoding marks Default when loaded and would come back as
        // "Default", which differs from the empty string.
        names.TextEncoding = "Default";
        names.ContentPluginCombine = false;
        records.push_back(names);
    }
    {
        TSearchTemplateRec dates;
        dates.FilesMasks = "*";
        dates.SearchDepth = -1;
        dates.RegExp = true;
        dates.AttributesPattern = "d-a+";
        dates.IsDateFrom = true;
        dates.IsTimeFrom = true;
        // The quarter day survives because the date box and the time box are both on. The upper
        // limit below has its time box off and so uses a whole number of days.
        dates.DateTimeFrom = 45000.25;
        dates.IsDateTo = true;
        dates.DateTimeTo = 45100;
        dates.IsTimeTo = false;
        dates.IsNotOlderThan = true;
        dates.NotOlderThan = 7;
        dates.NotOlderThanUnit = 4;
        dates.IsFileSizeFrom = true;
        dates.FileSizeFrom = 2;
        dates.IsFileSizeTo = true;
        dates.FileSizeTo = 900;
        dates.FileSizeUnit = 2;
        dates.TextEncoding = "Default";
        records.push_back(dates);
    }
    {
        TSearchTemplateRec text;
        text.FilesMasks = "*.log";
        text.IsFindText = true;
        text.FindText = "err(or)?";
        text.CaseSensitive = true;
        text.TextRegExp = true;
        text.NotContainingText = true;
        // Both encodings are single-byte ones, so the regular expression stays allowed; a UTF-16
        // name here would clear TextRegExp on loading. The names stand in list order, which is the
        // order they are written back in.
        text.TextEncoding = "ANSI|cp1251";
        records.push_back(text);
    }
    {
        TSearchTemplateRec replace;
        replace.FilesMasks = "*.ini";
        replace.IsFindText = true;
        replace.FindText = "old";
        replace.IsReplaceText = true;
        replace.ReplaceText = "new";
        replace.CaseSensitive = true; // forced with a replace
        replace.TextEncoding = "UTF-16LE";
        records.push_back(replace);
    }
    {
        TSearchTemplateRec hex;
        hex.FilesMasks = "*.bin";
        hex.IsFindText = true;
        hex.FindText = "4D 5A";
        hex.HexValue = true;
        // Hexadecimal forces case sensitivity and the Default encoding, so the record has to carry
        // both to survive the trip.
        hex.CaseSensitive = true;
        hex.TextEncoding = "Default";
        records.push_back(hex);
    }
    {
        TSearchTemplateRec plugins;
        plugins.FilesMasks = "*.jpg";
        plugins.TextEncoding = "Default";
        plugins.IsFindText = true;
        plugins.FindText = "Office";
        plugins.OfficeXML = true;
        plugins.Duplicates = true;
        plugins.DuplicateName = true;
        plugins.DuplicateSize = true;
        // A hash comparison needs the size one and rules out the content one, so DuplicateSize is
        // set above and DuplicateContent is left alone.
        plugins.DuplicateHash = true;
        plugins.SearchPlugin = "plain";
        plugins.ContentPlugin = true;
        plugins.ContentPluginCombine = true;
        TPluginSearchRec condition;
        condition.Plugin = "exif";
        condition.Field = "Width";
        condition.FieldType = 1;
        condition.Compare = poMore;
        condition.Value = filesources::TVariant(int64_t{640});
        plugins.ContentPlugins.push_back(condition);
        records.push_back(plugins);
    }
    for (size_t i = 0; i < records.size(); ++i)
    {
        SCOPED_TRACE(i);
        TFindCriteria criteria = MakeCriteria();
        criteria.LoadSearchRecord(records[i]);
        // The text form makes a mismatch readable in the test output; the comparison of the
        // records themselves then covers whatever the text does not show.
        EXPECT_EQ(SearchRecordText(Filled(criteria)), SearchRecordText(records[i]));
        EXPECT_EQ(Filled(criteria), records[i]);
    }
}

TEST(FindCriteriaTest, FillingTakesDefaultsForAnEmptyMaskAndATimeAlone)
{
    TFindCriteria criteria = MakeCriteria();
    criteria.cbTimeFrom.checked = true;
    criteria.ZVTimeFrom.value = 45000.5;
    // The date box stays off, so this value must not reach the record. Of the time picker's
    // 45000.5 the whole days are dropped as well, which leaves 0.5, or noon.
    criteria.ZVDateFrom.value = 44000.25;
    const TSearchTemplateRec record = Filled(criteria);
    EXPECT_EQ(record.FilesMasks, "*");
    EXPECT_DOUBLE_EQ(record.DateTimeFrom, 0.5);
    // With neither upper box checked the limit is 0, not the time the criteria were made with.
    EXPECT_DOUBLE_EQ(record.DateTimeTo, 0);
    TSearchTemplateRec withoutPath;
    criteria.cmbFindPathStart.text = "C:\\x";
    // With false the start path is left out although the control holds one.
    criteria.FillSearchRecord(withoutPath, false);
    EXPECT_EQ(withoutPath.StartPath, "");
}

TEST(FindCriteriaTest, DepthsOutsideTheListLoadAsUnlimited)
{
    // A depth from -1 to 100 maps to depth plus one, so 2 gives 3 and 100 gives 101. Depth 101
    // would need position 102, one past the last entry, and falls back to 0 as 150 and -5 do.
    const struct
    {
        int depth;
        int itemIndex;
    } cases[] = {{150, 0}, {-5, 0}, {101, 0}, {100, 101}, {-1, 0}, {0, 1}, {2, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.depth);
        TFindCriteria criteria = MakeCriteria();
        // Starts at a position that no case expects, so loading has to write the index even when
        // the result is 0.
        criteria.cmbSearchDepth.itemIndex = 7;
        TSearchTemplateRec record;
        record.SearchDepth = c.depth;
        criteria.LoadSearchRecord(record);
        EXPECT_EQ(criteria.cmbSearchDepth.itemIndex, c.itemIndex);
    }
}

TEST(FindCriteriaTest, LoadedEncodingsMarkTheirEntries)
{
    // A shown value of -1 means that the row leaves itemIndex unchecked. Two marks disable the
    // combo box, which can show a single name. An unknown name and an empty string both end with
    // Default marked, so at least one encoding remains.
    const struct
    {
        const char* encodings;
        std::vector<std::string> marked;
        bool comboEnabled;
        int shown;
    } cases[] = {
        {"ANSI|UTF-16LE", {"ANSI", "UTF-16LE"}, false, -1},
        {"koi8-x", {"Default"}, true, 0},
        {"", {"Default"}, true, 0},
        {"cp1251", {"cp1251"}, true, 6},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.encodings);
        TFindCriteria criteria = MakeCriteria();
        TSearchTemplateRec record;
        record.IsFindText = true;
        record.FindText = "x";
        record.TextEncoding = c.encodings;
        criteria.LoadSearchRecord(record);
        EXPECT_EQ(Marked(criteria), c.marked);
        // The count has to agree with the marks, since it is kept as a separate field.
        EXPECT_EQ(criteria.cmbEncoding.count, static_cast<int>(c.marked.size()));
        EXPECT_EQ(criteria.cmbEncoding.enabled, c.comboEnabled);
        if (c.shown >= 0)
        {
            EXPECT_EQ(criteria.cmbEncoding.itemIndex, c.shown);
        }
    }
}

TEST(FindCriteriaTest, ReplaceKeepsTheFirstOfSeveralMarkedEncodings)
{
    TFindCriteria criteria = MakeCriteria();
    criteria.cbFindText.checked = true;
    // Checking the box changes that field alone; the handler is what makes the other text options
    // follow.
    criteria.cbFindTextChange();
    // The vector is shorter than the list. Positions 5 and 6 are not given and end up unmarked, as
    // the next check shows.
    criteria.EncodingsChosen({false, true, true, false, true});
    ASSERT_EQ(Marked(criteria), (std::vector<std::string>{"UTF-8", "ANSI", "UTF-16LE"}));
    EXPECT_FALSE(criteria.cmbEncoding.enabled);
    // With three marks the disabled box rests on position 0, although Default itself is not
    // marked.
    EXPECT_EQ(criteria.cmbEncoding.itemIndex, 0);
    criteria.cbReplaceText.checked = true;
    criteria.cbReplaceTextChange();
    // The first mark in list order survives: of positions 1, 2 and 4 that is 1, UTF-8. With a
    // single mark left the combo box can show it and is enabled again.
    EXPECT_EQ(Marked(criteria), (std::vector<std::string>{"UTF-8"}));
    EXPECT_EQ(criteria.cmbEncoding.itemIndex, 1);
    EXPECT_TRUE(criteria.cmbEncoding.enabled);
    EXPECT_FALSE(criteria.btnEncoding.visible);
    // Replacing forces case sensitivity and locks the box, so the user cannot switch it off while
    // a replacement is set.
    EXPECT_TRUE(criteria.cbCaseSens.checked);
    EXPECT_FALSE(criteria.cbCaseSens.enabled);
    // The handler only asks for the focus by the control's name; this test reads the request and
    // moves no real focus.
    EXPECT_EQ(criteria.focusRequest, "cmbReplaceText");

    // A template naming several encodings beside a replace is shown as the search would run it.
    TFindCriteria loaded = MakeCriteria();
    TSearchTemplateRec record;
    record.IsFindText = true;
    record.IsReplaceText = true;
    record.TextEncoding = "OEM|UTF-16BE";
    loaded.LoadSearchRecord(record);
    EXPECT_EQ(Marked(loaded), (std::vector<std::string>{"OEM"}));
    // The narrowing shows in the filled record too, so saving this record again drops UTF-16BE.
    EXPECT_EQ(Filled(loaded).TextEncoding, "OEM");
}

TEST(FindCriteriaTest, HexadecimalForcesCaseAndGivesItBack)
{
    // Both earlier states are tried, since a rule that simply cleared the box afterwards would
    // pass with false alone.
    for (const bool caseBefore : {false, true})
    {
        SCOPED_TRACE(caseBefore);
        TFindCriteria criteria = MakeCriteria();
        criteria.cbFindText.checked = true;
        criteria.cbFindTextChange();
        criteria.cbCaseSens.checked = caseBefore;
        criteria.cbOfficeXML.checked = true;
        criteria.cbOfficeXMLChange();
        // Selects UTF-16LE, so the later check for position 0 proves that hexadecimal moved the
        // encoding back to Default.
        criteria.cmbEncodingSelect(4);
        criteria.chkHex.checked = true;
        criteria.chkHexChange();
        EXPECT_FALSE(criteria.cbCaseSens.enabled);
        EXPECT_TRUE(criteria.cbCaseSens.checked);
        EXPECT_FALSE(criteria.cbOfficeXML.checked);
        EXPECT_FALSE(criteria.cbReplaceText.enabled);
        EXPECT_FALSE(criteria.cbTextRegExp.enabled);
        // Byte values do not depend on an encoding, so the button for choosing several is locked
        // along with replacement and regular expressions.
        EXPECT_FALSE(criteria.btnEncoding.enabled);
        EXPECT_EQ(criteria.cmbEncoding.itemIndex, 0);
        EXPECT_EQ(criteria.GetTextSearchOptions(), 5);
        criteria.chkHex.checked = false;
        criteria.chkHexChange();
        EXPECT_TRUE(criteria.cbCaseSens.enabled);
        // The case box returns to what the user had, which means the state before hexadecimal has
        // to be remembered when it is switched on.
        EXPECT_EQ(criteria.cbCaseSens.checked, caseBefore);
        EXPECT_TRUE(criteria.cbReplaceText.enabled);
    }
}

TEST(FindCriteriaTest, RegularExpressionsNeedSingleByteOrUtf8Marks)
{
    // A mark belongs to the encoding at the same position, and a short vector leaves the rest
    // unmarked. One unsuitable mark is enough to refuse: ANSI alone would do, but ANSI with
    // UTF-16LE does not. The fifth row marks ANSI, OEM and cp1251, all single-byte, and is
    // allowed.
    const struct
    {
        std::vector<bool> marks;
        bool utf8Engine;
        bool possible;
    } cases[] = {
        {{true}, true, true},                             // Default is cp1252 here
        {{false, true}, true, true},                      // UTF-8
        {{false, true}, false, false},                    // UTF-8 without its engine
        {{false, false, true, false, true}, true, false}, // ANSI and UTF-16LE
        {{false, false, true, true, false, false, true}, true, true},
        {{false, false, false, false, false, true}, true, false}, // UTF-16BE
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(i);
        TFindCriteria criteria = MakeCriteria();
        // Set before the handlers run, because they work out from this flag whether UTF-8 may be
        // used.
        criteria.utf8EngineAvailable = cases[i].utf8Engine;
        criteria.cbFindText.checked = true;
        criteria.cbFindTextChange();
        // Checked without its handler, so it is EncodingsChosen that has to keep or clear the box.
        criteria.cbTextRegExp.checked = true;
        criteria.EncodingsChosen(cases[i].marks);
        EXPECT_EQ(criteria.RegExprPossible(), cases[i].possible);
        EXPECT_EQ(criteria.cbTextRegExp.enabled, cases[i].possible);
        // An option that becomes impossible is unchecked as well as disabled; otherwise a filled
        // record could still ask for a regular expression.
        EXPECT_EQ(criteria.cbTextRegExp.checked, cases[i].possible);
    }
}

// The search compiles the expression once for every marked encoding: each is checked beforehand, so
// an expression the second engine refuses gives the error box, not a failure of the search.
TEST(FindCriteriaTest, InvalidExpressionIsFoundInEveryMarkedEncoding)
{
    TFindCriteria criteria = MakeCriteria();
    criteria.cbFindText.checked = true;
    criteria.cbFindTextChange();
    criteria.cmbFindText.text = "\\xFF+";
    criteria.EncodingsChosen({false, false, true, false, false, false, true}); // ANSI, cp1251
    criteria.cbTextRegExp.checked = true;
    criteria.UpdateTextSearchOptions();
    // If the option had been cleared, no text expression would be compiled and the checks below
    // would say nothing about the encodings.
    ASSERT_TRUE(criteria.cbTextRegExp.checked);
    std::vector<std::string> compiled;
    TRegExprCompilers compilers;
    // An empty string means that the expression compiled. The first encoding passes and the second
    // is refused, so stopping after the first would miss the error.
    compilers.text = [&compiled](std::string_view encoding, std::string_view) -> std::string
    {
        compiled.emplace_back(encoding);
        return encoding == "cp1251" ? "character value in \\x{} or \\o{} is too large at offset 5" : "";
    };
    const std::optional<std::string> message = criteria.HasInvalidRegExpr(compilers);
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "Regular expression: character value in \\x{} or \\o{} is too large at offset 5");
    // The compiler gets "ansi" for the entry "ANSI": encoding names are handed over in normalized
    // form, and in list order.
    EXPECT_EQ(compiled, (std::vector<std::string>{"ansi", "cp1251"}));

    // Turns from the text to the file mask. With the text option off, the result now depends on
    // the wide compiler alone, which is assigned just below.
    criteria.cbTextRegExp.checked = false;
    criteria.cbRegExp.checked = true;
    criteria.cmbFindFileMask.text = "(";
    compilers.wide = [](std::string_view expression) { return expression == "(" ? "missing )" : ""; };
    EXPECT_EQ(criteria.HasInvalidRegExpr(compilers), "Regular expression: missing )");
    criteria.cmbFindFileMask.text = "a+";
    // No value means that there is nothing to report, as opposed to an empty message.
    EXPECT_EQ(criteria.HasInvalidRegExpr(compilers), std::nullopt);
}

TEST(FindCriteriaTest, DuplicateOptionsCouple)
{
    TFindCriteria criteria = MakeCriteria();
    EXPECT_FALSE(criteria.pnlDuplicates.enabled);
    criteria.chkDuplicates.checked = true;
    criteria.chkDuplicatesChange();
    EXPECT_TRUE(criteria.pnlDuplicates.enabled);
    // Switching duplicates on selects the name comparison at once, so the search has something to
    // compare by.
    EXPECT_TRUE(criteria.chkDuplicateName.checked);
    criteria.chkDuplicateContent.checked = true;
    criteria.chkDuplicateContentChange();
    // Content can only match between files of equal size, so choosing content brings size with it.
    EXPECT_TRUE(criteria.chkDuplicateSize.checked);
    criteria.chkDuplicateHash.checked = true;
    criteria.chkDuplicateHashChange();
    EXPECT_TRUE(criteria.chkDuplicateSize.checked);
    // Hash and content exclude each other and the latest choice wins; size stays because both need
    // it.
    EXPECT_FALSE(criteria.chkDuplicateContent.checked);
    criteria.chkDuplicateSize.checked = false;
    criteria.chkDuplicateSizeChange();
    // Both finer comparisons rest on size, so removing size removes the hash just chosen and
    // leaves content off.
    EXPECT_FALSE(criteria.chkDuplicateHash.checked);
    EXPECT_FALSE(criteria.chkDuplicateContent.checked);
}

TEST(FindCriteriaTest, ArchiveWithoutTextSearchIgnoresWhatItCannotDo)
{
    TSearchTemplateRec record;
    record.StartPath = "C:\\elsewhere";
    record.SearchDepth = 2;
    record.IsFindText = true;
    record.FindText = "needle";
    record.IsReplaceText = true;
    record.ReplaceText = "pin";
    record.Duplicates = true;
    record.DuplicateSize = true;
    record.FilesMasks = "*.c";
    // The two values differ here in one respect: text search is off with 0 and on with 128.
    // Replacing and duplicates are refused with both.
    for (const int capabilities : {0, 128})
    {
        SCOPED_TRACE(capabilities);
        TFindCriteria criteria = MakeCriteria();
        // Called before loading, so the record meets limits that are already in place; its text,
        // replacement and duplicates must not switch disabled options back on.
        criteria.SetupForFileSource(true, capabilities, "C:\\src.zip");
        EXPECT_EQ(criteria.cbFindText.enabled, capabilities != 0);
        EXPECT_FALSE(criteria.tsPlugins.visible);
        EXPECT_FALSE(criteria.cbOpenedTabs.visible);
        EXPECT_FALSE(criteria.cmbFindPathStart.enabled);
        criteria.LoadSearchRecord(record);
        const TSearchTemplateRec filled = Filled(criteria);
        // The archive's own path wins over the record's "C:\\elsewhere", and the depth of 2 gives
        // way to unlimited. The file mask below is taken from the record as usual.
        EXPECT_EQ(filled.StartPath, "C:\\src.zip");
        EXPECT_EQ(filled.SearchDepth, -1);
        EXPECT_TRUE(filled.FindInArchives);
        EXPECT_FALSE(filled.IsReplaceText);
        EXPECT_FALSE(filled.Duplicates);
        EXPECT_EQ(filled.IsFindText, capabilities != 0);
        EXPECT_EQ(filled.FilesMasks, "*.c");
    }
    // Back on a folder every control is offered again.
    TFindCriteria criteria = MakeCriteria();
    criteria.SetupForFileSource(true, 0, "C:\\src.zip");
    // Undoes the archive limits on the same object, so a window can be used again when the panel
    // returns to a folder.
    criteria.SetupForFileSource(false);
    EXPECT_TRUE(criteria.cbFindText.enabled);
    EXPECT_TRUE(criteria.cmbFindPathStart.enabled);
    EXPECT_TRUE(criteria.tsPlugins.visible);
    EXPECT_FALSE(criteria.cbFindInArchive.checked);
}

TEST(FindCriteriaTest, SearchPluginNoLongerConfiguredIsUnchecked)
{
    TFindCriteria criteria = MakeCriteria();
    TSearchTemplateRec record;
    record.SearchPlugin = "everything (Everything search)";
    criteria.LoadSearchRecord(record);
    EXPECT_TRUE(criteria.cbUsePlugin.checked);
    EXPECT_EQ(criteria.cmbPlugin.itemIndex, 0);
    // Loading also picks the page: a record with a usable search plugin opens the plugins page,
    // and the next load returns to the standard one.
    EXPECT_EQ(criteria.page, fpPlugins);
    record.SearchPlugin = "gone";
    // Loaded into the same criteria on purpose: the tick left by the first record has to go when
    // the second names an unknown plugin.
    criteria.LoadSearchRecord(record);
    EXPECT_FALSE(criteria.cbUsePlugin.checked);
    // The unknown name is not kept either, so saving the criteria again would lose it.
    EXPECT_EQ(Filled(criteria).SearchPlugin, "");
    EXPECT_EQ(criteria.page, fpStandard);

    TFindCriteria none(kEncodings, kNow);
    none.LoadPlugins({});
    EXPECT_FALSE(none.cbUsePlugin.enabled);
}

TEST(FindCriteriaTest, ClearFilterPutsDefaultsBack)
{
    // The flags act separately. Without clearPaths the loaded path stays; without clearMask the
    // newest mask from the history replaces "*.old"; without firstTextSearch the newest search
    // text replaces "typed". In the first row path and mask end up empty while the text stays.
    const struct
    {
        bool clearPaths;
        bool clearMask;
        bool firstTextSearch;
        const char* path;
        const char* mask;
        const char* text;
    } cases[] = {
        {true, true, true, "", "", "typed"},
        {false, true, false, "C:\\keep", "", "newest text"},
        {false, false, true, "C:\\keep", "*.newest", "typed"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mask);
        TFindCriteria criteria = MakeCriteria();
        TSearchTemplateRec record;
        // The record moves the options away from their defaults, so the checks after clearing can
        // tell a reset from a value that was left alone.
        record.StartPath = "C:\\keep";
        record.FilesMasks = "*.old";
        record.IsFindText = true;
        record.FindText = "typed";
        record.HexValue = true;
        record.IsDateFrom = true;
        record.IsFileSizeTo = true;
        record.FileSizeTo = 99;
        record.Duplicates = true;
        record.SearchDepth = 4;
        record.TextEncoding = "ANSI|OEM";
        record.AttributesPattern = "h+";
        criteria.LoadSearchRecord(record);
        criteria.lastTemplateName = "T";
        TClearFilterInputs inputs;
        inputs.initiallyClearFileMask = c.clearMask;
        inputs.newestFileMask = "*.newest";
        inputs.newestSearchText = "newest text";
        inputs.firstTextSearch = c.firstTextSearch;
        inputs.partialNameSearch = false;
        inputs.now = 47000;
        // Clearing takes its history entries and the time from inputs and not from the object,
        // which is why 47000 and not kNow appears in the date picker below.
        criteria.ClearFilter(c.clearPaths, inputs);
        const TSearchTemplateRec filled = Filled(criteria);
        EXPECT_EQ(filled.StartPath, c.path);
        EXPECT_EQ(criteria.cmbFindFileMask.text, c.mask);
        EXPECT_EQ(filled.FindText, c.text);
        // The text is kept or replaced, but the search for text is off: the words wait in the box
        // without taking part.
        EXPECT_FALSE(filled.IsFindText);
        EXPECT_FALSE(filled.HexValue);
        EXPECT_FALSE(filled.IsDateFrom);
        EXPECT_FALSE(filled.IsFileSizeTo);
        // The size goes back to 10 with unit 1, not to 0, even though its limit is switched off.
        EXPECT_EQ(filled.FileSizeTo, 10);
        EXPECT_EQ(filled.FileSizeUnit, 1);
        EXPECT_EQ(filled.NotOlderThan, 1);
        EXPECT_EQ(filled.NotOlderThanUnit, 3);
        EXPECT_FALSE(filled.Duplicates);
        EXPECT_EQ(filled.SearchDepth, -1);
        EXPECT_EQ(filled.TextEncoding, "Default");
        EXPECT_EQ(filled.AttributesPattern, "");
        EXPECT_FALSE(filled.IsPartialNameSearch);
        EXPECT_DOUBLE_EQ(criteria.ZVDateFrom.value, 47000);
        // The criteria no longer match the template "T", so its name is forgotten.
        EXPECT_EQ(criteria.lastTemplateName, "");
    }
}

TEST(FindCriteriaTest, ControlsEnableEachOther)
{
    TFindCriteria criteria = MakeCriteria();
    criteria.cbRegExp.checked = true;
    criteria.cbRegExpChange();
    EXPECT_FALSE(criteria.cbPartialNameSearch.checked);
    // The two options clear each other in both directions; the one changed last stays.
    criteria.cbPartialNameSearch.checked = true;
    criteria.cbPartialNameSearchChange();
    EXPECT_FALSE(criteria.cbRegExp.checked);

    EXPECT_FALSE(criteria.cbSelectedFiles.enabled);
    criteria.SetSelectedFiles(true);
    // Having selected files both enables and checks the box, and the start path is locked because
    // the selection decides where to search.
    EXPECT_TRUE(criteria.cbSelectedFiles.checked);
    EXPECT_FALSE(criteria.cmbFindPathStart.enabled);
    criteria.cbOpenedTabs.checked = true;
    criteria.cbOpenedTabsChange();
    EXPECT_FALSE(criteria.cbSelectedFiles.enabled);
    // Opened tabs take over from the selection, and following links is locked with them.
    EXPECT_FALSE(criteria.cbFollowSymLinks.enabled);

    // A picker or a spin edit the user changes checks its box; filling them does not.
    criteria.ZVDateTo.value = 1;
    criteria.ZVDateToChange();
    EXPECT_TRUE(criteria.cbDateTo.checked);
    EXPECT_TRUE(criteria.ZVDateTo.editable);
    criteria.seFileSizeFrom.value = 5;
    criteria.seFileSizeFromChange();
    EXPECT_TRUE(criteria.cbFileSizeFrom.checked);
    EXPECT_TRUE(criteria.cmbFileSizeUnit.enabled);
    // Zero means no limit, so the box is cleared, and with no size limit left the unit is disabled
    // too.
    criteria.seFileSizeFrom.value = 0;
    criteria.seFileSizeFromChange();
    EXPECT_FALSE(criteria.cbFileSizeFrom.checked);
    EXPECT_FALSE(criteria.cmbFileSizeUnit.enabled);
    // While updating is set the handler has to leave the box alone. Without that guard, filling
    // the pickers from a record would check limits the record does not have.
    criteria.updating = true;
    criteria.ZVTimeTo.value = 0.5;
    criteria.ZVTimeToChange();
    EXPECT_FALSE(criteria.cbTimeTo.checked);
    criteria.updating = false;

    criteria.cbFindText.checked = true;
    criteria.cbFindTextChange();
    EXPECT_EQ(criteria.focusRequest, "cmbFindText");
    criteria.cbFindInArchive.checked = true;
    criteria.cbFindInArchiveChange();
    EXPECT_FALSE(criteria.cbReplaceText.enabled);
    criteria.SetResultsPresent(true);
    // Results are present, yet feeding them to a list box stays locked while archives are
    // searched, and becomes possible as soon as that option is cleared.
    EXPECT_FALSE(criteria.actFeedToListbox.enabled);
    criteria.cbFindInArchive.checked = false;
    criteria.cbFindInArchiveChange();
    EXPECT_TRUE(criteria.actFeedToListbox.enabled);
    EXPECT_TRUE(criteria.cbReplaceText.enabled);

    criteria.edtAttrib.text = "d+";
    // Position 0 appends: "d+" becomes "d+h-", not "h-d+". A position above 0 is an offset, so
    // "a+" at 2 lands between the two.
    criteria.AddAttributePattern("h-", 0);
    EXPECT_EQ(criteria.edtAttrib.text, "d+h-");
    criteria.AddAttributePattern("a+", 2);
    EXPECT_EQ(criteria.edtAttrib.text, "d+a+h-");
    // By now a date limit and an attribute pattern are set, and the page chosen for them is the
    // advanced one.
    EXPECT_EQ(criteria.ChoosePage(), fpAdvanced);
}

} // namespace
} // namespace search
