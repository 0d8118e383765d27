/*
 * Checks the decisions behind the columns view as plain functions, with no form or grid: where
 * sort arrows go, what a click on a title does to the order, what the popup lists, which
 * properties a set needs, and the texts and rectangles derived from them. Inputs are column sets
 * built in memory and files made by helpers, and results are compared as whole values. The fixture
 * fills the function list first, because columns name their functions as text.
 */
#include "FileViewsTestSupport.h"
#include "filesources/FileFunctions.h"
#include "fileviews/ColumnSets.h"
#include "fileviews/ColumnsFileViewLogic.h"

#include <gtest/gtest.h>

namespace
{

using namespace fileviewstest;
using framework::Rect;

class ColumnsFileViewLogicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        filesources::FillFileFunctionList();
        defaultSet.AddDefaultColumns();
    }

    // A set with a single name column; for the popup just its name and file system matter.
    static std::unique_ptr<TPanelColumnsClass> NamedSet(std::string name, std::string fileSystem)
    {
        auto set = std::make_unique<TPanelColumnsClass>();
        set->Name = std::move(name);
        set->FileSystem = std::move(fileSystem);
        set->Add("Name", "[RV().GETFILENAME{}]", 200, 0);
        return set;
    }
    // Puts a whole menu into one string, with "|" between items and "*" after a checked one, so
    // that a single comparison covers order, separators and check mark.
    static std::string Captions(const std::vector<TColumnsMenuItem>& items)
    {
        std::string text;
        for (const TColumnsMenuItem& item : items)
            text += (text.empty() ? "" : "|") + item.caption + (item.checked ? "*" : "");
        return text;
    }

    // "Name" (name without extension), "Ext", "Size", "Date", "Attr".
    TPanelColumnsClass defaultSet;
};

TEST_F(ColumnsFileViewLogicTest, SortArrowsLandOnTheColumnsThatShowTheSortedFunctions)
{
    using V = std::vector<TSortDirection>;
    // No column shows the whole name: both halves carry the arrow.
    EXPECT_EQ(ColumnsSortDirections(defaultSet, Sorting({fsfName}, sdAscending)),
              (V{sdAscending, sdAscending, sdNone, sdNone, sdNone}));
    EXPECT_EQ(ColumnsSortDirections(defaultSet, Sorting({fsfSize}, sdDescending)),
              (V{sdNone, sdNone, sdDescending, sdNone, sdNone}));
    // Two keys, each on its own column; a function that no column shows and that has no stand-in
    // shows nowhere.
    TFileSortings two = {
        {{fsfModificationTime}, sdAscending}, {{fsfExtension}, sdDescending}, {{fsfPath}, sdAscending}};
    // The time lands on column 3 and the extension on column 1, each with its own direction. The
    // path is the key that shows nowhere.
    EXPECT_EQ(ColumnsSortDirections(defaultSet, two), (V{sdNone, sdDescending, sdNone, sdAscending, sdNone}));

    // A set whose name column holds the extension shows a sort by extension (or by the name without
    // it) there, but not on a column that has its arrow already.
    TPanelColumnsClass whole;
    whole.Add("Name", "[RV().GETFILENAME{}]", 200, 0);
    whole.Add("Size", "[RV().GETFILESIZE{}]", 70, 1);
    EXPECT_EQ(ColumnsSortDirections(whole, Sorting({fsfExtension}, sdDescending)), (V{sdDescending, sdNone}));
    EXPECT_EQ(ColumnsSortDirections(whole, Sorting({fsfNameNoExtension}, sdAscending)), (V{sdAscending, sdNone}));
    // The name key takes column 0 first. The extension would stand in on that same column, but the
    // arrow is already set, so it stays ascending.
    TFileSortings nameThenExt = {{{fsfName}, sdAscending}, {{fsfExtension}, sdDescending}};
    EXPECT_EQ(ColumnsSortDirections(whole, nameThenExt), (V{sdAscending, sdNone}));
    // The result has one entry per column, so a set without columns gives an empty one.
    EXPECT_TRUE(ColumnsSortDirections(TPanelColumnsClass(), Sorting({fsfName}, sdAscending)).empty());
}

TEST_F(ColumnsFileViewLogicTest, ClicksOnTitlesSortByOneColumnOrAddKeys)
{
    enum Column
    {
        kName,
        kExt,
        kSize,
        kDate,
        kAttr
    };
    // One click and the complete order expected after it, not just the key that changed.
    struct Click
    {
        int column;
        bool addKey;
        TFileSortings expected;
    };
    // One run of clicks, each on the order the previous left.
    const Click clicks[] = {
        {kSize, false, {{{fsfSize}, sdDescending}}},
        {kSize, false, {{{fsfSize}, sdAscending}}},
        {kName, false, {{{fsfNameNoExtension}, sdAscending}}},
        {kDate, true, {{{fsfNameNoExtension}, sdAscending}, {{fsfModificationTime}, sdDescending}}},
        {kDate, true, {{{fsfNameNoExtension}, sdAscending}, {{fsfModificationTime}, sdAscending}}},
        {kExt,
         true,
         {{{fsfNameNoExtension}, sdAscending}, {{fsfModificationTime}, sdAscending}, {{fsfExtension}, sdAscending}}},
        {kAttr, false, {{{fsfAttr}, sdAscending}}},
        {kAttr, false, {{{fsfAttr}, sdDescending}}},
    };
    // Starts with no order. Size and date begin descending, the names, the extension and the
    // attributes ascending. Shift on a new column appends a key; on one already there it turns the
    // direction and keeps the key's place. A click without Shift drops the other keys, as the one
    // on the attributes does with three of them.
    TFileSortings sortings;
    for (const Click& click : clicks)
    {
        // An empty result means that the click does not sort, so it is tested before it is read.
        const std::optional<TFileSortings> result =
            SortingsAfterHeaderClick(defaultSet, click.column, sortings, click.addKey);
        ASSERT_TRUE(result) << click.column;
        EXPECT_EQ(*result, click.expected) << "column " << click.column << (click.addKey ? " with Shift" : "");
        sortings = *result;
    }
    // No such column, and a column that shows only text, leave the order alone.
    EXPECT_FALSE(SortingsAfterHeaderClick(defaultSet, 5, sortings, false));
    EXPECT_FALSE(SortingsAfterHeaderClick(defaultSet, -1, sortings, false));
    TPanelColumnsClass literal;
    literal.Add("Note", "just text", 100, 0);
    EXPECT_FALSE(SortingsAfterHeaderClick(literal, 0, sortings, false));
}

TEST_F(ColumnsFileViewLogicTest, ThePopupListsThePluginsSetsThenTheGeneralOnes)
{
    TPanelColumnsList list;
    list.Add(NamedSet("Default", "<General>"));
    list.Add(NamedSet("<ftp>", "ftp"));
    list.Add(NamedSet("Wide", "<General>"));
    list.Add(NamedSet("ftp short", "FTP"));

    const std::vector<TColumnsMenuItem> plain = ColumnsMenuItems(list, "", "Default", "Configure custom columns");
    EXPECT_EQ(Captions(plain), "Default*|Wide|-|Configure custom columns");
    // The tag is the index in the set list, not the place in the menu: "Wide" is the second item
    // but has index 2, as the ftp set between them is left out.
    EXPECT_EQ(plain[1].tag, 2);
    EXPECT_EQ(plain.back().tag, kConfigureColumnsTag);
    // The check mark wants the same letter case.
    EXPECT_EQ(Captions(ColumnsMenuItems(list, "", "default", "Configure custom columns")),
              "Default|Wide|-|Configure custom columns");
    const std::vector<TColumnsMenuItem> plugin = ColumnsMenuItems(list, "wfx://ftp", "ftp short", "Configure");
    EXPECT_EQ(Captions(plugin), "<ftp>|ftp short*|-|Default|Wide|-|Configure");
    EXPECT_EQ(plugin[1].tag, 3);
    // A plug-in without sets of its own: no separator before the general sets.
    EXPECT_EQ(Captions(ColumnsMenuItems(list, "wfx://sftp", "Wide", "Configure")), "Default|Wide*|-|Configure");
    // Without any set there is no separator either, just the configure entry.
    EXPECT_EQ(Captions(ColumnsMenuItems(TPanelColumnsList(), "", "Default", "Configure")), "Configure");
    EXPECT_EQ(ColumnsFileSystemOf("wfx://ftp"), "ftp");
    // A path without a plug-in prefix belongs to the general sets, an archive's name included.
    EXPECT_EQ(ColumnsFileSystemOf("C:\\archive.zip"), "<General>");
}

TEST_F(ColumnsFileViewLogicTest, TheColumnsNeedTheirPropertiesAndNameTheirNameColumns)
{
    const TColumnsProperties standard = ColumnsNeededProperties(defaultSet);
    // The link property is needed although none of the five columns is about links.
    EXPECT_EQ(standard.needed, (TFilePropertiesTypes{fpName, fpSize, fpAttributes, fpModificationTime, fpLink}));
    EXPECT_EQ(standard.nameColumn, 0);
    EXPECT_EQ(standard.extColumn, 1);

    TPanelColumnsClass other;
    other.Add("Size", "[RV().GETFILESIZE{}]", 70, 1);
    other.Add("Comment", "[RV().GETFILECOMMENT{}]", 100, 0);
    other.Add("Name", "[RV().GETFILENAME{}]", 200, 0);
    // The plug-in field is column 3 of the set but takes property slot 0.
    other.Add("Field", "[Plugin(exif).Width{}]", 50, 0);
    const TColumnsProperties wider = ColumnsNeededProperties(other);
    EXPECT_TRUE(wider.needed.Contains(fpComment));
    EXPECT_TRUE(wider.needed.Contains(VariantPropertyType(0)));
    EXPECT_EQ(wider.nameColumn, 2);
    EXPECT_EQ(wider.extColumn, -1);
    // `other` has no date or attribute column and still needs everything the default set does, so
    // some properties are asked for whatever the columns show. The reverse fails because of the
    // comment and the plug-in value.
    EXPECT_TRUE(ContainsAllProperties(wider.needed, standard.needed));
    EXPECT_FALSE(ContainsAllProperties(standard.needed, wider.needed));
    EXPECT_EQ(WithoutVariantProperties(wider.needed), wider.needed - TFilePropertiesTypes{VariantPropertyType(0)});

    TPanelColumnsClass nameless;
    nameless.Add("Size", "[RV().GETFILESIZE{}]", 70, 1);
    EXPECT_EQ(ColumnsNeededProperties(nameless).nameColumn, -1);
    // The functions are joined in column order with nothing between them, so the same columns in
    // another order give another string.
    EXPECT_EQ(JoinedFunctionStrings(other),
              "[RV().GETFILESIZE{}][RV().GETFILECOMMENT{}][RV().GETFILENAME{}][Plugin(exif).Width{}]");
}

TEST_F(ColumnsFileViewLogicTest, FileDetailsAreTabSeparatedLines)
{
    EXPECT_EQ(FileDetailsLine({"readme", "txt", "1 234"}), "readme\ttxt\t1 234");
    // The tab stands between cells even when both are empty, so the number of columns can still be
    // read from the line.
    EXPECT_EQ(FileDetailsLine({"", ""}), "\t");
    EXPECT_EQ(FileDetailsLine({"one"}), "one");
    // No cells means no line at all, which is different from a line with empty text.
    EXPECT_FALSE(FileDetailsLine({}));
    EXPECT_EQ(JoinFileDetailsLines({"a\tb", "c\td"}), "a\tb\r\nc\td");
    EXPECT_EQ(JoinFileDetailsLines({}), "");
}

TEST_F(ColumnsFileViewLogicTest, TheFootersLongNameBracketsFoldersAndFollowsLinks)
{
    auto folder = MakeFile("docs", kDirectory);
    auto file = MakeFile("a.txt");
    auto link = MakeFile("to-docs", kArchive);
    auto linkProperty = std::make_unique<TFileLinkProperty>();
    linkProperty->SetIsLinkToDirectory(true);
    linkProperty->SetLinkTo("C:\\docs");
    link->SetLinkProperty(std::move(linkProperty));
    auto fileLink = MakeFile("to-a", kArchive);
    // The flag for a folder is not set on this one, which makes it a link to a file.
    auto fileLinkProperty = std::make_unique<TFileLinkProperty>();
    fileLinkProperty->SetLinkTo("C:\\a.txt");
    fileLink->SetLinkProperty(std::move(fileLinkProperty));

    // Links show as links only when the file says so by its attributes.
    const uint32_t kReparse = 0x400;
    link->SetAttributesProperty(TNtfsFileAttributesProperty::CreateWithAttributes(kReparse | kDirectory));
    fileLink->SetAttributesProperty(TNtfsFileAttributesProperty::CreateWithAttributes(kReparse));
    // Without these two checks a file not taken for a link would show up below as a puzzling
    // difference in text.
    ASSERT_TRUE(link->IsLinkToDirectory());
    ASSERT_TRUE(fileLink->IsLink());

    EXPECT_EQ(LongFileNameInStatus(*folder, true, "[", "]"), "[docs]");
    EXPECT_EQ(LongFileNameInStatus(*folder, false, "[", "]"), "docs");
    EXPECT_EQ(LongFileNameInStatus(*file, true, "[", "]"), "a.txt");
    // For a link to a folder the brackets go round the name and the target alike; without the
    // prefix setting neither has them. A link to a file gets none even with it on.
    EXPECT_EQ(LongFileNameInStatus(*link, true, "<", ">"), "<to-docs> -> <C:\\docs>");
    EXPECT_EQ(LongFileNameInStatus(*link, false, "<", ">"), "to-docs -> C:\\docs");
    EXPECT_EQ(LongFileNameInStatus(*fileLink, true, "[", "]"), "to-a -> C:\\a.txt");
}

TEST_F(ColumnsFileViewLogicTest, TheCursorRowScrollsIntoViewAndTheEditorCoversTheName)
{
    // Rows 5 to 14 fully shown.
    EXPECT_EQ(TopRowShowing(3, 5, 5, 14), 3);
    EXPECT_EQ(TopRowShowing(9, 5, 5, 14), 5);
    EXPECT_EQ(TopRowShowing(14, 5, 5, 14), 5);
    EXPECT_EQ(TopRowShowing(20, 5, 5, 14), 11);

    // The icon stands 2 to the right of the cell's edge and is centred in height: (20 - 16) / 2 =
    // 2. A height of 21 leaves 5, and the half is rounded down to 2 again.
    EXPECT_EQ(ColumnsIconRect(Rect{10, 100, 200, 120}, 16), (Rect{12, 102, 28, 118}));
    EXPECT_EQ(ColumnsIconRect(Rect{0, 0, 50, 21}, 16), (Rect{2, 2, 18, 18}));

    TRenameEditPlacement placement;
    placement.nameCell = {0, 40, 250, 60};
    placement.nameInFirstColumn = true;
    placement.iconsShown = true;
    placement.iconSize = 16;
    placement.extWidth = 50;
    placement.showButton = true;
    placement.buttonWidth = 24;
    placement.gridClientWidth = 400;
    // The left edge is the icon's 16 and 2 more, the height grows by 2 on both sides, and the
    // right edge is 250 + 50 for the extension + 24 for the button = 324, which fits into 400.
    EXPECT_EQ(RenameEditBounds(placement), (Rect{18, 38, 324, 62}));
    // No room for the button, no extension column beside, the name not in the first column.
    placement.gridClientWidth = 310;
    placement.extWidth.reset();
    placement.nameInFirstColumn = false;
    // Icons are still on, but the name is not in the first column, so the left edge stays at 0.
    // The right edge is 250 + 24 = 274, which 310 has room for.
    EXPECT_EQ(RenameEditBounds(placement), (Rect{0, 38, 274, 62}));
    placement.gridClientWidth = 260;
    // Now 274 would pass the grid's 260, so the button's width is left out and the editor ends
    // with the cell at 250.
    EXPECT_EQ(RenameEditBounds(placement), (Rect{0, 38, 250, 62}));
}

} // namespace
