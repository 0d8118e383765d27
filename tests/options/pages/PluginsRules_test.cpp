// The plug-in and archiver pages' rules: stored path forms, the packer grid's two views, and the
// archivers page's copy names, bits and parameter menu.
#include "filesources/archives/WcxModuleList.h"
#include "foundation/PathVariables.h"
#include "options/pages/PluginsRules.h"

#include <gtest/gtest.h>

#include <set>

namespace options
{
namespace
{

// The folders set here are shared by the whole process, so TearDown empties them again; otherwise
// a later test would still turn %NAVIGATOR_PATH% into C:\Tools\App.
class PluginPathStyle : public ::testing::Test
{
protected:
    void SetUp() override { foundation::SetPathVariableFolders("C:\\Tools\\App\\", "C:\\Tools\\App\\settings\\"); }
    void TearDown() override { foundation::SetPathVariableFolders({}, {}); }
};

TEST_F(PluginPathStyle, StoresTheFormOfEachStyle)
{
    struct Case
    {
        const char* path;
        int32_t style;
        const char* relativeTo;
        const char* stored;
    };
    // A path on another drive has no relative form and stays as it is. With a base folder the base
    // is kept in front of the relative part, so C:\Other\x.wdx against C:\Base becomes
    // C:\Base\..\Other\x.wdx. A base given as a variable is matched by its folder but written back
    // as the variable. A style number outside the known ones, here 7, acts like the absolute one.
    const Case cases[] = {
        {"C:\\Tools\\App\\plugins\\x.wfx", pfsRelativeToProgram, "", "%NAVIGATOR_PATH%\\plugins\\x.wfx"},
        {"D:\\x.wfx", pfsRelativeToProgram, "", "D:\\x.wfx"},
        {"C:\\Other\\x.wdx", pfsRelativeToFolder, "C:\\Base", "C:\\Base\\..\\Other\\x.wdx"},
        {"C:\\Tools\\App\\x.wdx", pfsRelativeToFolder, "%NAVIGATOR_PATH%", "%NAVIGATOR_PATH%\\x.wdx"},
        {"C:\\Tools\\App\\plugins\\x.wfx", pfsAbsolute, "C:\\Base", "C:\\Tools\\App\\plugins\\x.wfx"},
        {"C:\\Tools\\App\\plugins\\x.wfx", 7, "C:\\Base", "C:\\Tools\\App\\plugins\\x.wfx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyPluginPathStyle(c.path, c.style, c.relativeTo), c.stored) << c.path << " style " << c.style;
}

TEST_F(PluginPathStyle, ApplyingToAllWithStyleZeroOnlyExpands)
{
    // Expanding comes first because a stored path may hold a variable or a "..".
    // C:\Base\..\Tools\App collapses to C:\Tools\App, and from there the chosen style is applied.
    for (const char* stored : {"%NAVIGATOR_PATH%\\plugins\\x.wfx", "C:\\Base\\..\\Tools\\App\\plugins\\x.wfx"})
        EXPECT_EQ(ApplyPluginPathStyle(ExpandPluginPath(stored), pfsAbsolute, {}), "C:\\Tools\\App\\plugins\\x.wfx")
            << stored;
    EXPECT_EQ(ApplyPluginPathStyle(ExpandPluginPath("C:\\Base\\..\\Tools\\App\\p\\y.wcx"), pfsRelativeToProgram, {}),
              "%NAVIGATOR_PATH%\\p\\y.wcx");
}

// The zip and jar entries share a library but have rar between them, so grouping has to gather
// entries that are not neighbours. Their enabled states differ too, which gives the mixed signs
// "+-".
void FillPackers(filesources::TWCXModuleList& list)
{
    list.Add("zip", 1, true, "C:\\p\\zip.wcx");
    list.Add("rar", 0, false, "C:\\p\\unrar.wcx");
    list.Add("jar", 1, false, "C:\\p\\zip.wcx");
}

TEST(WcxRows, GroupedByLibraryOrOneRowAnEntry)
{
    filesources::TWCXModuleList list;
    FillPackers(list);
    const std::vector<TWcxRow> grouped = BuildWcxRows(list, 0);
    // Columns are the signs, the library's base name, the extensions and the path. A grouped row
    // has one sign per entry in list order, and a blank after each extension, the last one
    // included. In the flat view the extension has no such blank.
    const std::vector<TWcxRow> expectedGrouped = {
        {"+-", "zip", "zip jar ", "C:\\p\\zip.wcx"},
        {"-", "unrar", "rar ", "C:\\p\\unrar.wcx"},
    };
    EXPECT_EQ(grouped, expectedGrouped);
    const std::vector<TWcxRow> flat = BuildWcxRows(list, 1);
    ASSERT_EQ(flat.size(), 3u);
    EXPECT_EQ(flat[2], (TWcxRow{"-", "zip", "jar", "C:\\p\\zip.wcx"}));
}

TEST(WcxRows, TheFirstSignOfAGroupDecidesAndRemoveTakesTheWholeGroup)
{
    filesources::TWCXModuleList list;
    FillPackers(list);
    TWcxRow row = BuildWcxRows(list, 0)[0];
    // The group starts as zip on and jar off. The first sign is "+", so the whole group goes off
    // instead of each entry flipping, which would give "-+".
    EXPECT_EQ(ToggleWcxGroup(list, row), "--") << "'+-' disabled";
    EXPECT_FALSE(list.GetEnabled(0));
    EXPECT_FALSE(list.GetEnabled(2));
    // Toggling changes the list and returns the new signs but leaves the row alone, so the caller
    // has to write them back before the next toggle.
    row[0] = "--";
    EXPECT_EQ(ToggleWcxGroup(list, row), "++");
    EXPECT_TRUE(list.GetEnabled(2));
    // The row still says "--" although the list is now "++"; removal finds its entries without
    // regard to the signs. Entries 0 and 2 go, and rar moves up to index 0.
    RemoveWcxGroup(list, row);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetExt(0), "rar");
}

TEST(WcxRows, AddingSplitsAtRunsOfBlanksAndWarnsOfTakenExtensions)
{
    filesources::TWCXModuleList list;
    // Two blanks in a row must not produce an empty extension between zz1 and zz2.
    TWcxAddResult first = AddWcxExtensions(list, "zz1  zz2", 5, "C:\\p\\t.wcx");
    EXPECT_EQ(first.added, (std::vector<std::string>{"zz1", "zz2"}));
    EXPECT_TRUE(first.alreadyAssigned.empty());
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Text(1), "zz2=5,C:\\p\\t.wcx");
    // Extension and path are compared with case ignored, so ZZ1 counts as taken by zz1. It is
    // reported as typed and nothing is added.
    TWcxAddResult again = AddWcxExtensions(list, "ZZ1", 5, "c:\\P\\t.wcx");
    EXPECT_TRUE(again.added.empty());
    EXPECT_EQ(again.alreadyAssigned, (std::vector<std::string>{"ZZ1"}));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_TRUE(AddWcxExtensions(list, "   ", 5, "C:\\p\\t.wcx").added.empty());
}

TEST(PluginCellHintRule, OnlyWhenTheColumnIsTooNarrow)
{
    EXPECT_EQ(PluginCellHint("a|b", 50, 40), "");
    // Ten units of room beyond the text are needed: 50 against 40 gives no hint, 49 does. The hint
    // shows "|" as the broken bar, U+00A6 in UTF-8. The literal is split because "b" is a hex
    // digit and would otherwise be read as part of the \xA6 escape.
    EXPECT_EQ(PluginCellHint("a|b", 49, 40), "a\xC2\xA6"
                                             "b");
}

TEST(ArchiverCopyNameRule, CountsUpFromTheBaseName)
{
    std::set<std::string> names{"ZIP"};
    const auto exists = [&names](const std::string& name) { return names.count(name) != 0; };
    struct Case
    {
        const char* selected;
        const char* copy;
    };
    // The order matters, as each copy joins the taken names before the next case. "ZIP (2)" is cut
    // back to "ZIP", whose copies 2 and 3 exist by then, so it becomes "ZIP (4)". A number without
    // a name and a blank before it is part of the name: "A(100)" becomes "A(100) (2)".
    const Case cases[] = {
        {"ZIP", "ZIP (2)"}, {"ZIP", "ZIP (3)"}, {"ZIP (2)", "ZIP (4)"}, {"(2)", "(2) (2)"}, {"A(100)", "A(100) (2)"},
    };
    for (const Case& c : cases)
    {
        const std::string copy = ArchiverCopyName(c.selected, exists);
        EXPECT_EQ(copy, c.copy) << c.selected;
        names.insert(copy);
    }
}

TEST(ArchiverBits, OnlyTheBoxesBitsAreSet)
{
    EXPECT_EQ(ArchiverFlagsOf(false, false), 0u);
    EXPECT_EQ(ArchiverFlagsOf(true, true), 3u);
    // The first and fourth boxes give 1 + 8 = 9, the middle two 2 + 4 = 6.
    EXPECT_EQ(ArchiverFormModeOf(true, false, false, true), 9u);
    EXPECT_EQ(ArchiverFormModeOf(false, true, true, false), 6u);
}

TEST(ArchiverParamMenu, InsertsTheTokenOverTheSelection)
{
    EXPECT_EQ(ArchiverParamCaption(kArchiverParams[0]), "%P - Archive Program (long name)");
    EXPECT_EQ(ArchiverParamToken(ArchiverParamCaption(kArchiverParams[0])), "%P");
    EXPECT_EQ(ArchiverParamToken(ArchiverParamCaption(kArchiverModifiers[0])), "Q");
    int32_t caret = 0;
    // Caret 6 and length 3 select "OLD". The token replaces it and the caret ends behind the
    // token, at 6 + 2 = 8.
    EXPECT_EQ(InsertAtCaret("rar x OLD %F", 6, 3, "%P", caret), "rar x %P %F");
    EXPECT_EQ(caret, 8);
    EXPECT_EQ(InsertAtCaret("ab", 2, 0, "%A", caret), "ab%A");
    EXPECT_EQ(InsertAtCaret("ab", 9, 4, "x", caret), "abx") << "a caret past the end appends";
}

} // namespace
} // namespace options
