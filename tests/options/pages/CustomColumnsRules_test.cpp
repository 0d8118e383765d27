// The custom-columns page's rules without a window: sets by file system, the names of "Save as" and
// "Rename", which set may be deleted, and what a field of the menu adds to a column.
#include "options/pages/CustomColumnsRules.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace options
{
namespace
{

using fileviews::TPanelColumnsClass;
using fileviews::TPanelColumnsList;

// Sets by name and file system.
TPanelColumnsList ListOf(const std::vector<std::pair<std::string, std::string>>& sets)
{
    // The list takes ownership of each set, and a set's index in the list is its position in the
    // braces. The tests below rely on that when they name sets by number.
    TPanelColumnsList list;
    for (const auto& [name, fileSystem] : sets)
    {
        auto set = std::make_unique<TPanelColumnsClass>();
        set->Name = name;
        set->FileSystem = fileSystem;
        list.Add(std::move(set));
    }
    return list;
}

// The file system is compared without regard to case: "<General>" finds sets 0 and 2 although the
// latter is written "<general>". An unknown file system gives an empty result, not an error.
TEST(CustomColumnsRules, SetsOfAFileSystemInListOrder)
{
    const TPanelColumnsList list =
        ListOf({{"Default", "<General>"}, {"Ftp", "FTP"}, {"Wide", "<general>"}, {"Ftp 2", "ftp"}});
    EXPECT_EQ(ColumnSetsOfFileSystem(list, "<General>"), (std::vector<int>{0, 2}));
    EXPECT_EQ(ColumnSetsOfFileSystem(list, "Ftp"), (std::vector<int>{1, 3}));
    EXPECT_TRUE(ColumnSetsOfFileSystem(list, "Mirror").empty());
}

// A cancelled question gives nullopt whatever was typed. An answered one gives the typed name,
// unless that is empty or in use; then the name is built from the current set and the time stamp.
TEST(CustomColumnsRules, SaveAsNamesTheCopyAndACancelAddsNone)
{
    const TPanelColumnsList list = ListOf({{"Default", "<General>"}, {"Wide", "<General>"}});
    struct Case
    {
        bool answered;
        std::string answer;
        std::optional<std::string> name;
    };
    // The stamp is handed in as text, so the expected names do not depend on the clock.
    const std::string stamp = "2026-12-29@21-30-00";
    const Case cases[] = {
        {true, "Narrow", "Narrow"},
        {true, "", "Default(" + stamp + ")"},
        {true, "wide", "Default(" + stamp + ")"}, // taken, case ignored
        {false, "Narrow", std::nullopt},
        {false, "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveAsName(list, c.answered, c.answer, "Default", stamp), c.name)
            << c.answered << " '" << c.answer << "'";
    EXPECT_EQ(ProposedSetName("Wide", stamp), "Wide(" + stamp + ")");
}

// Names are unique over the whole list, not within one file system. A set's own present name
// counts as taken too, as "Default" shows.
TEST(CustomColumnsRules, RenameRefusesUsedAndEmptyNames)
{
    const TPanelColumnsList list = ListOf({{"Default", "<General>"}, {"Ftp", "FTP"}});
    EXPECT_EQ(CheckSetRename(list, "Narrow"), TRenameCheck::Accepted);
    EXPECT_EQ(CheckSetRename(list, "ftp"), TRenameCheck::Taken) << "the name of a set of another file system";
    EXPECT_EQ(CheckSetRename(list, "Default"), TRenameCheck::Taken);
    EXPECT_EQ(CheckSetRename(list, ""), TRenameCheck::Empty);
}

// Set 0 is the only general one in the first list and has to stay; with two general sets either
// may go. An index of -1 or one equal to the count is refused instead of being looked up.
TEST(CustomColumnsRules, TheGeneralFileSystemKeepsItsLastSet)
{
    const TPanelColumnsList one = ListOf({{"Default", "<General>"}, {"Ftp", "FTP"}});
    EXPECT_FALSE(CanDeleteColumnSet(one, 0));
    EXPECT_TRUE(CanDeleteColumnSet(one, 1)) << "a plug-in's last set may go";
    EXPECT_FALSE(CanDeleteColumnSet(one, -1));
    EXPECT_FALSE(CanDeleteColumnSet(one, 2));
    const TPanelColumnsList two = ListOf({{"Default", "<General>"}, {"Wide", "<General>"}});
    EXPECT_TRUE(CanDeleteColumnSet(two, 0));
    EXPECT_TRUE(CanDeleteColumnSet(two, 1));
}

// The title is the menu text without its bracketed name and the blanks before it, so "Size
// (GETFILESIZE)" gives "Size". The second argument is the parent function of a modifier, or null
// when there is none.
TEST(CustomColumnsRules, AFieldFromTheMenuTitlesAndExtendsTheColumn)
{
    using filesources::TContentFieldMenuItem;
    const TContentFieldMenuItem size{"Size  (GETFILESIZE)", "GETFILESIZE", 0, {}};
    const TContentFieldMenuItem kilo{"Kilobyte", "KILO", 3, {}};
    const TContentFieldMenuItem field{"Width", "Width", 1, {}};
    const TContentFieldMenuItem plain{"Name  (GETFILENAME)", "GETFILENAME", 0, {}};
    EXPECT_EQ(ColumnTitleOfField(size, nullptr), "Size");
    EXPECT_EQ(ColumnTitleOfField(kilo, &size), "Size") << "a modifier is titled by its function";
    EXPECT_EQ(ColumnTitleOfField(field, nullptr), "Width");
    EXPECT_EQ(ColumnTitleOfField(plain, nullptr), "Name");

    struct Case
    {
        const char* contents;
        const char* expected;
    };
    // One blank divides the new token from what is there. None is added to an empty cell or after
    // a text that already ends in one, as "size: " does.
    const Case cases[] = {
        {"", "[RV().GETFILESIZE{}]"},
        {"[x]", "[x] [RV().GETFILESIZE{}]"},
        {"size: ", "size: [RV().GETFILESIZE{}]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppendFieldToken(c.contents, "[RV().GETFILESIZE{}]"), c.expected) << c.contents;
}

// Blanks in front are skipped and reading stops at the first character that is no digit, so "50px"
// is 50. A text without digits gives 0 and raises no error.
TEST(CustomColumnsRules, AWidthCellWithoutANumberIsZero)
{
    struct Case
    {
        const char* text;
        int32_t width;
    };
    const Case cases[] = {{"120", 120}, {" 64", 64}, {"50px", 50}, {"", 0}, {"wide", 0}, {"-", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(WidthOfCell(c.text), c.width) << c.text;
}

} // namespace
} // namespace options
