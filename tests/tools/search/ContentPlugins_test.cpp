/*
 * Tests how the content plug-in conditions of a search are decided, with a scripted module
 * standing in for a real plug-in. A test fills the module's values or text pieces and passes
 * conditions through the fixture to CheckContentPlugins, which finds the module by name and asks
 * it for the field. The module also records reads, releases and loads, so a test can tell how an
 * answer was reached and not just what it was. Two further groups cover loading the modules that
 * saved templates name, and converting entered text to a value of a field's type.
 */
#include "SearchTestFiles.h"
#include "platform/rtl/AsciiCase.h"
#include "tools/search/ContentPlugins.h"
#include "tools/search/FindFiles.h"
#include "tools/search/SearchTemplate.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

using namespace search;
using namespace search::test;

// A module with fixed values per field, a full text in pieces, and a record of what was asked.
class FakeModule final : public TWDXModule
{
public:
    // These two switches let a test make the module unable to answer, either as not loaded or as
    // not meant for the file.
    bool loaded = true;
    bool detects = true;
    std::map<std::string, TVariant> values;
    std::vector<std::string> pieces; // of the field "Text"
    int pieceReads = 0;
    // Collects the unit index of every request by field index. The full-text test reads a single
    // -1 here as the release of a text that was not read to its end.
    std::vector<int32_t> releasedUnits;

    bool IsLoaded() const override { return loaded; }
    bool FileMatchesDetectString(const filesources::TFile&) override { return detects; }
    // The number 7 is arbitrary, but CallContentGetText has to accept the same one.
    int32_t GetFieldIndex(std::string_view fieldName) const override { return fieldName == "Text" ? 7 : -1; }
    TVariant CallContentGetValueV(const std::string&, const std::string& fieldName, const std::string&,
                                  int32_t) override
    {
        // A field without a value gives an empty variant, which is how the tests play an unknown
        // field.
        const auto found = values.find(fieldName);
        return found == values.end() ? TVariant() : found->second;
    }
    std::string CallContentGetText(const std::string&, int32_t fieldIndex, int32_t& offset) override
    {
        // The offset serves as the number of the piece, not as a position in bytes. Once the
        // pieces run out the answer is empty, which ends the text and is not counted as a read.
        if (fieldIndex != 7 || static_cast<size_t>(offset) >= pieces.size())
            return {};
        ++pieceReads;
        // Raises the caller's offset through the reference, so the next call gets the next piece.
        // Without this the first piece would come back again and again.
        return pieces[static_cast<size_t>(offset++)];
    }
    std::string CallContentGetValueByIndex(const std::string&, int32_t, int32_t unitIndex, int32_t) override
    {
        releasedUnits.push_back(unitIndex);
        return {};
    }

    // What the conditions never ask.
    std::string name = "TestWdx";
    std::string GetName() const override { return name; }
    std::string GetFileName() const override { return {}; }
    void SetName(std::string) override {}
    void SetFileName(std::string) override {}
    int loads = 0;
    bool LoadModule() override
    {
        // Counts before setting the flag, so a second load of an already loaded module would show
        // up as 2.
        ++loads;
        return loaded = true;
    }
    void UnloadModule() override {}
    void CallContentGetSupportedField() override {}
    void CallContentSetDefaultParams() override {}
    void CallContentStopGetValue(const std::string&) override {}
    bool CallContentGetDefaultSortOrder(int32_t) override { return false; }
    std::string CallContentGetDetectString() override { return {}; }
    TVariant CallContentGetValueVByIndex(const std::string&, int32_t, int32_t, int32_t) override { return {}; }
    int32_t CallContentGetSupportedFieldFlags(int32_t) override { return 0; }
    std::unique_ptr<TWDXModule> NewOfSameKind() const override { return std::make_unique<FakeModule>(); }
};

// Holds its one module as a member and not in the base class's list, so it can be found by name
// but not by index.
class FakeModules final : public TWDXModuleList
{
public:
    FakeModule module;
    TWDXModule* GetWdxModuleByName(std::string_view name) const override
    {
        // The lookup is const but has to hand out a module that can be changed, hence the cast. A
        // name that differs only in ASCII case is found; others give null.
        return rtl::EqualsIgnoringAsciiCase(name, "TestWdx") ? const_cast<FakeModule*>(&module) : nullptr;
    }
};

TPluginSearchRec Condition(const char* field, int32_t type, int32_t compare, TVariant value)
{
    // The plug-in name is in lower case while the module is called "TestWdx", so each condition
    // built here also relies on the lookup ignoring case.
    return {"testwdx", field, "", type, compare, std::move(value)};
}

class ContentPluginsTest : public ::testing::Test
{
protected:
    bool Check(std::vector<TPluginSearchRec> conditions, bool all = true)
    {
        TSearchTemplateRec record;
        record.ContentPlugin = true;
        record.ContentPluginCombine = all;
        record.ContentPlugins = std::move(conditions);
        // The temporary file object lives until the end of this full expression, which is long
        // enough for the check that gets a reference to it.
        return CheckContentPlugins(record, *MakeFile({}), &modules);
    }

    FakeModules modules;
};

TEST_F(ContentPluginsTest, NoConditionsAreTheCombinationItself)
{
    // With no conditions the result is the starting value of the combination: true if all must
    // hold, false if one is enough.
    EXPECT_TRUE(Check({}, true));
    EXPECT_FALSE(Check({}, false));
}

TEST_F(ContentPluginsTest, AModuleThatCannotAnswerMakesTheConditionFalse)
{
    modules.module.values["Width"] = int64_t{640};
    const TPluginSearchRec wide = Condition("Width", ft_numeric_32, poMore, int64_t{100});
    EXPECT_TRUE(Check({wide}));
    TPluginSearchRec other = wide;
    other.Plugin = "Missing";
    EXPECT_FALSE(Check({other}));
    // A condition that can't be answered counts as false and does not end the check, so the second
    // one can still satisfy an any-of combination.
    EXPECT_TRUE(Check({other, wide}, false));
    modules.module.detects = false;
    EXPECT_FALSE(Check({wide}));
    modules.module.detects = true;
    // Not loaded stays not loaded: the check never asks for it.
    modules.module.loaded = false;
    EXPECT_FALSE(Check({wide}));
    modules.module.loaded = true;
    // Even "not equal" is false for a field without a value: a missing answer does not count as a
    // different one.
    EXPECT_FALSE(Check({Condition("Unknown", ft_numeric_32, poNotEqualCase, int64_t{1})}));
}

TEST_F(ContentPluginsTest, ComparesByFieldTypeAndOperator)
{
    FakeModule& m = modules.module;
    m.values["Width"] = int64_t{640};
    m.values["Ratio"] = 1.5;
    m.values["Title"] = std::string("Annual Report");
    // Date values count in days, so 0.456 seconds are added as that fraction of the 86400 seconds
    // in a day.
    m.values["Taken"] = At(2024, 3, 5, 10, 20, 30) + 0.456 / 86400.0; // with milliseconds
    m.values["Flash"] = true;
    // Two less obvious rows: an integer field is compared with a fractional value, 640 against
    // 639.5, without rounding either, and "contains" on a date is false even for the same moment,
    // since the operator has no meaning for that type.
    struct Case
    {
        TPluginSearchRec condition;
        bool holds;
    } cases[] = {
        {Condition("Width", ft_numeric_32, poEqualCase, int64_t{640}), true},
        {Condition("Width", ft_numeric_32, poLess, int64_t{640}), false},
        {Condition("Width", ft_numeric_32, poLessEqual, int64_t{640}), true},
        {Condition("Width", ft_numeric_32, poMoreEqual, 639.5), true},
        {Condition("Ratio", ft_numeric_floating, poMore, 1.25), true},
        {Condition("Flash", ft_boolean, poEqualCase, true), true},
        {Condition("Flash", ft_boolean, poEqualCase, false), false},
        {Condition("Title", ft_string, poEqual, std::string("annual report")), true},
        {Condition("Title", ft_string, poEqualCase, std::string("annual report")), false},
        {Condition("Title", ft_string, poEqualCase, std::string("Annual Report")), true},
        {Condition("Title", ft_string, poNotEqual, std::string("ANNUAL REPORT")), false},
        {Condition("Title", ft_string, poContainsCase, std::string("Report")), true},
        {Condition("Title", ft_string, poContainsCase, std::string("report")), false},
        {Condition("Title", ft_string, poContains, std::string("REPORT")), true},
        {Condition("Title", ft_string, poNotContains, std::string("REPORT")), false},
        {Condition("Title", ft_string, poNotContainsCase, std::string("REPORT")), true},
        // The plug-in's milliseconds are dropped: a condition given to the second is equal.
        {Condition("Taken", ft_datetime, poEqualCase, At(2024, 3, 5, 10, 20, 30)), true},
        {Condition("Taken", ft_datetime, poMore, At(2024, 3, 5, 10, 20, 30)), false},
        {Condition("Taken", ft_datetime, poLess, At(2024, 3, 5, 10, 20, 31)), true},
        {Condition("Taken", ft_datetime, poContains, At(2024, 3, 5, 10, 20, 30)), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check({c.condition}), c.holds)
            << c.condition.Field << " " << c.condition.Compare << " " << filesources::VariantToText(c.condition.Value);
}

#ifdef _WIN32
TEST_F(ContentPluginsTest, ExpressionsMatchAnywhereAndRespectCase)
{
    modules.module.values["Title"] = std::string("Q3 Annual Report");
    // The expressions run against "Q3 Annual Report". "Rep.rt$" holds without covering the
    // beginning, so a match anywhere is enough. Case counts unless the expression turns it off
    // itself with "(?i)".
    struct Case
    {
        int32_t compare;
        const char* expression;
        bool holds;
    } cases[] = {
        {poRegExpr, "Rep.rt$", true},
        {poRegExpr, "rep.rt$", false},
        {poRegExpr, "(?i)rep.rt$", true},
        {poNotRegExpr, "^Q[1-4]", false},
        {poNotRegExpr, "^Q[5-9]", true},
        // An expression that does not compile matches nothing.
        {poRegExpr, "(", false},
        {poNotRegExpr, "(", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check({Condition("Title", ft_string, c.compare, std::string(c.expression))}), c.holds)
            << c.expression;
}
#endif

TEST_F(ContentPluginsTest, FullTextIsReadPieceByPiece)
{
    FakeModule& m = modules.module;
    // The search stops at the first match. "BETA" ignoring case is found in the second piece, so
    // two reads are made and the rest is released. With case it is not found, so three reads reach
    // the end and nothing is left to release. "abcde" over three pieces shows that the tail
    // carried forward has to grow across short pieces, not just hold the previous one.
    struct Case
    {
        std::vector<std::string> pieces;
        int32_t compare;
        const char* needle;
        bool holds;
        int reads;     // pieces read before the answer
        bool released; // the text released before its end
    } cases[] = {
        // "!contains" on an empty text holds; "contains" doesn't.
        {{}, poNotContains, "x", true, 0, false},
        {{}, poContains, "x", false, 0, false},
        {{"alpha ", "beta ", "gamma"}, poNotContains, "BETA", false, 2, true},
        {{"alpha ", "beta ", "gamma"}, poContains, "BETA", true, 2, true},
        {{"alpha ", "beta ", "gamma"}, poContainsCase, "BETA", false, 3, false},
        {{"alpha ", "beta ", "gamma"}, poNotContainsCase, "BETA", true, 3, false},
        // A needle split between two pieces, and one spread over three.
        {{"the needl", "e is here"}, poContainsCase, "needle", true, 2, true},
        {{"ab", "c", "de"}, poContainsCase, "abcde", true, 3, true},
        // Broken sequences don't hide the text around them.
        {{"caf\xC3", "\xA9 noir"}, poContains, "noir", true, 2, true},
    };
    for (const Case& c : cases)
    {
        // All cases share the fixture's module, so its pieces and both records are reset before
        // each check.
        m.pieces = c.pieces;
        m.pieceReads = 0;
        m.releasedUnits.clear();
        EXPECT_EQ(Check({Condition("Text", ft_fulltext, c.compare, std::string(c.needle))}), c.holds) << c.needle;
        EXPECT_EQ(m.pieceReads, c.reads) << c.needle;
        // A text left early is released exactly once, and one read to its end not at all.
        EXPECT_EQ(m.releasedUnits, c.released ? std::vector<int32_t>{-1} : std::vector<int32_t>{}) << c.needle;
    }
}

TEST(TemplateContentPluginsTest, TheModulesThatSearchingTemplatesNameAreLoadedOnce)
{
    // The real list is used here, since the loading goes through its own lookup. The modules start
    // as not loaded, and their order of adding is the index used below.
    TWDXModuleList modules;
    for (const char* name : {"TestWdx", "Other", "Idle"})
    {
        auto module = std::make_unique<FakeModule>();
        module->loaded = false;
        module->name = name;
        modules.AddModule(std::move(module));
    }
    TSearchTemplateList templates;
    // Builds a template that names the given plug-ins. The flag says whether its plug-in
    // conditions are in use; the names are stored either way.
    const auto add = [&](bool enabled, std::vector<const char*> plugins)
    {
        TSearchTemplateRec record;
        record.ContentPlugin = enabled;
        for (const char* plugin : plugins)
            record.ContentPlugins.push_back({plugin, "Width", "", ft_numeric_32, poEqualCase, int64_t{1}});
        auto searchTemplate = std::make_unique<TSearchTemplate>();
        searchTemplate->SetSearchRecord(record);
        templates.Add(std::move(searchTemplate));
    };
    // Two spellings of one module in the same template must cause a single load, and a name with
    // no module behind it must not disturb the others.
    add(true, {"testwdx", "TESTWDX", "missing"});
    // The plug-in conditions are switched off in this template, so "Idle" has to stay at zero
    // loads although it is named.
    add(false, {"idle"});
    add(true, {"Other"});
    LoadTemplateContentPlugins(templates, modules);
    // The cast holds because each module in this list was created above as a FakeModule.
    const auto loads = [&](int index) { return static_cast<FakeModule*>(modules.GetWdxModule(index))->loads; };
    EXPECT_EQ(loads(0), 1);
    EXPECT_EQ(loads(1), 1);
    EXPECT_EQ(loads(2), 0);
}

TEST(StrToVariantByFieldTypeTest, ConvertsByTypeAndRaisesOnBadText)
{
    // Whole numbers become 64-bit values even for the 32-bit type, so the expected variant has to
    // hold an int64_t to be equal.
    EXPECT_EQ(StrToVariantByFieldType("42", ft_numeric_32), TVariant(int64_t{42}));
    EXPECT_EQ(StrToVariantByFieldType("-9000000000", ft_numeric_64), TVariant(int64_t{-9000000000}));
    EXPECT_EQ(StrToVariantByFieldType("TRUE", ft_boolean), TVariant(true));
    EXPECT_EQ(StrToVariantByFieldType("no", ft_boolean), TVariant(false));
    EXPECT_EQ(StrToVariantByFieldType("x y", ft_string), TVariant(std::string("x y")));
    EXPECT_EQ(StrToVariantByFieldType("x y", ft_fulltextw), TVariant(std::string("x y")));
    // A type the conversion does not handle gives an empty variant instead of raising, unlike bad
    // text for a type it does handle.
    EXPECT_EQ(StrToVariantByFieldType("x", 13), TVariant());
    EXPECT_EQ(StrToVariantByFieldType("x", -3), TVariant());
    // The default settings' pattern is d/m/yyyy.
    EXPECT_EQ(StrToVariantByFieldType("5/3/2024", ft_date), TVariant(rtl::EncodeDate(2024, 3, 5)));
    EXPECT_EQ(StrToVariantByFieldType("5/3/2024 10:20:30", ft_datetime), TVariant(At(2024, 3, 5, 10, 20, 30)));
    // The seconds may be left out and then count as zero.
    EXPECT_EQ(StrToVariantByFieldType("10:20", ft_time), TVariant(rtl::EncodeTime(10, 20, 0, 0)));
    // Each text fails for its own reason: 4000000000 exceeds the signed 32-bit limit of
    // 2147483647, "1x" has a trailing letter, "abc" is no number, February has no 31st, and there
    // is no hour 25.
    for (const auto& [text, type] :
         {std::pair{"4000000000", ft_numeric_32}, std::pair{"1x", ft_numeric_64}, std::pair{"abc", ft_numeric_floating},
          std::pair{"31/2/2024", ft_date}, std::pair{"25:00", ft_time}})
        EXPECT_THROW(StrToVariantByFieldType(text, type), rtl::EConvertError) << text;
}

} // namespace
