#include "FileViewsTestSupport.h"
#include "fileviews/FileViewHeaderLogic.h"
#include "foundation/SizeFormat.h"

#include <gtest/gtest.h>

namespace fileviews
{
namespace
{

using namespace filesources;

// Every character 7 pixels wide; the text starts 3 pixels in.
int32_t Width(std::string_view text)
{
    return static_cast<int32_t>(text.size()) * 7;
}

int32_t Middle(std::string_view text, std::string_view part)
{
    // The first occurrence counts, and the part has to occur in the text. For "Users" in
    // "C:\Users\me" the index is 3, which gives 3 + 21 + 17 = 41.
    const size_t at = text.find(part);
    return 3 + static_cast<int32_t>(at) * 7 + static_cast<int32_t>(part.size()) * 7 / 2;
}

TEST(PathHighlightTest, PartsUnderTheMouseSelectTheirFolder)
{
    struct Case
    {
        std::string text;
        std::string hovered; // the text under the mouse
        std::string part;    // empty: nothing highlighted
        std::string selectedDir;
    };
    // The last part is never highlighted, as it is the folder already shown, and neither is "..".
    // For the other parts the selected folder is the text from the start up to the end of the
    // part, without a closing delimiter. In a network path the server and the share count as
    // separate parts.
    const std::vector<Case> cases = {
        {"C:\\", "C:", "", ""},
        {"C:\\Users\\me", "C:", "C:", "C:"},
        {"C:\\Users\\me", "Users", "Users", "C:\\Users"},
        {"C:\\Users\\me", "me", "", ""},
        {"C:\\Users\\me\\", "me", "", ""}, // the trailing delimiter ends no part
        {"\\\\server\\share\\folder", "server", "server", "\\\\server"},
        {"\\\\server\\share\\folder", "share", "share", "\\\\server\\share"},
        {"\\\\server\\share\\folder", "folder", "", ""},
        {"C:\\Program\\..\\deep\\last", "Program", "Program", "C:\\Program"},
        {"C:\\Program\\..\\deep\\last", "..", "", ""},
        {"C:\\Program\\..\\deep\\last", "last", "", ""},
    };
    for (const Case& c : cases)
    {
        const TPathHighlight highlight = ComputePathHighlight(c.text, Middle(c.text, c.hovered), 3, Width);
        EXPECT_EQ(highlight.text, c.part) << c.text << " at " << c.hovered;
        EXPECT_EQ(highlight.selectedDir, c.selectedDir) << c.text << " at " << c.hovered;
        // Start is a pixel position that includes the 3 pixels of spacing, and -1 when nothing is
        // highlighted.
        if (c.part.empty())
            EXPECT_EQ(highlight.start, -1);
        else
            EXPECT_EQ(highlight.start, 3 + static_cast<int32_t>(c.text.find(c.part)) * 7);
    }
    // The edges of a part belong to it; the delimiters and the spacing belong to none.
    EXPECT_EQ(ComputePathHighlight("C:\\Users\\me", 3, 3, Width).text, "C:");
    // "C:" is 14 pixels wide and covers 3 to 17, both ends included. The delimiter takes the next
    // 7 pixels, so 20 hits nothing and "Users" begins at 24.
    EXPECT_EQ(ComputePathHighlight("C:\\Users\\me", 17, 3, Width).text, "C:");
    EXPECT_EQ(ComputePathHighlight("C:\\Users\\me", 2, 3, Width).start, -1);
    EXPECT_EQ(ComputePathHighlight("C:\\Users\\me", 20, 3, Width).start, -1);
    EXPECT_EQ(ComputePathHighlight("C:\\Users\\me", 24, 3, Width).text, "Users");
}

TEST(FixedHeaderTest, SortingsShowOnTheirSections)
{
    struct Case
    {
        TFileSortings sortings;
        std::array<TSortDirection, 5> directions;
    };
    // The sections are name, extension, size, modification time and attributes. Both name fields
    // share section 0, where the first sorting wins, so descending stays in the third case. Of a
    // sorting with several fields only the first one shows, and a field without a section, such as
    // the creation time, shows nowhere.
    const std::vector<Case> cases = {
        {{}, {sdNone, sdNone, sdNone, sdNone, sdNone}},
        {{{{fsfName}, sdAscending}}, {sdAscending, sdNone, sdNone, sdNone, sdNone}},
        {{{{fsfNameNoExtension}, sdDescending}, {{fsfName}, sdAscending}},
         {sdDescending, sdNone, sdNone, sdNone, sdNone}},
        {{{{fsfSize}, sdDescending}, {{fsfExtension}, sdAscending}},
         {sdNone, sdAscending, sdDescending, sdNone, sdNone}},
        {{{{fsfModificationTime, fsfSize}, sdAscending}}, {sdNone, sdNone, sdNone, sdAscending, sdNone}},
        {{{{fsfCreationTime}, sdAscending}, {{fsfAttr}, sdDescending}}, {sdNone, sdNone, sdNone, sdNone, sdDescending}},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(FixedHeaderDirections(cases[i].sortings), cases[i].directions) << "case " << i;
    EXPECT_EQ(SortImageIndex(sdNone), -1);
    EXPECT_EQ(SortImageIndex(sdAscending), 0);
    EXPECT_EQ(SortImageIndex(sdDescending), 1);
}

TEST(FixedHeaderTest, SectionClicksChangeTheSortings)
{
    const TFileSortings byName = {{{fsfName}, sdAscending}};
    struct Case
    {
        TFileSortings before;
        int section;
        bool shiftOrCtrl;
        TFileSortings after;
    };
    // A plain click replaces all sortings, a click with Shift or Ctrl appends one. Size and
    // modification time start descending, the others ascending, and a second click on a sorted
    // section reverses it. An added name sorting uses the field without extension. A section that
    // does not exist leaves the sortings as they were.
    const std::vector<Case> cases = {
        {byName, 2, false, {{{fsfSize}, sdDescending}}},
        {{{{fsfSize}, sdDescending}}, 2, false, {{{fsfSize}, sdAscending}}},
        {{{{fsfSize}, sdDescending}}, 0, true, {{{fsfSize}, sdDescending}, {{fsfNameNoExtension}, sdAscending}}},
        {byName, 3, false, {{{fsfModificationTime}, sdDescending}}},
        {byName, 1, false, {{{fsfExtension}, sdAscending}}},
        {byName, 4, true, {{{fsfName}, sdAscending}, {{fsfAttr}, sdAscending}}},
        // With Shift on a section already sorted, that sorting turns round instead of doubling.
        {{{{fsfSize}, sdDescending}, {{fsfExtension}, sdAscending}},
         1,
         true,
         {{{fsfSize}, sdDescending}, {{fsfExtension}, sdDescending}}},
        {byName, 7, false, byName},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(FixedHeaderSectionClick(cases[i].before, cases[i].section, cases[i].shiftOrCtrl), cases[i].after)
            << "case " << i;
}

TEST(FooterTest, CountsSkipTheParentAndSumOnlyKnownSizes)
{
    using fileviewstest::kDirectory;
    using fileviewstest::MakeDisplayFile;
    TDisplayFiles files(true);
    files.Add(MakeDisplayFile("..", kDirectory));
    files.Add(MakeDisplayFile("sub", kDirectory, 0));    // size not calculated yet
    files.Add(MakeDisplayFile("big", kDirectory, 4096)); // calculated
    files.Add(MakeDisplayFile("a.txt", fileviewstest::kArchive, 1000));
    files.Add(MakeDisplayFile("b.txt", fileviewstest::kArchive, 24));
    files.Add(MakeDisplayFile("c.txt", fileviewstest::kArchive, -1));
    files[2]->Selected = true;
    files[4]->Selected = true;
    files[0]->Selected = true; // ".." never counts
    const TFooterCounts counts = CountFooterFiles(files);
    // "c.txt" counts as a file although its size of -1 is left out of the sum.
    EXPECT_EQ(counts.files, 3);
    EXPECT_EQ(counts.folders, 2);
    EXPECT_EQ(counts.selectedFiles, 1);
    EXPECT_EQ(counts.selectedFolders, 1);
    // The calculated folder size is included, which makes 5120 in total and 4120 selected, the
    // numbers in the text below.
    EXPECT_EQ(counts.size, 4096 + 1000 + 24);
    EXPECT_EQ(counts.selectedSize, 4096 + 24);

    using foundation::FormatSizeForContext;
    using foundation::SizeContext;
    // The sizes go through the same formatter as the footer, so the check does not depend on the
    // units it chooses.
    EXPECT_EQ(FormatFooterCounts(counts), "Selected: " + FormatSizeForContext(4120, SizeContext::Footer) + " of " +
                                              FormatSizeForContext(5120, SizeContext::Footer) +
                                              ", files: 1 of 3, folders: 1 of 2");

    TDisplayFiles parentOnly(true);
    parentOnly.Add(MakeDisplayFile("..", kDirectory));
    const std::string zero = FormatSizeForContext(0, SizeContext::Footer);
    EXPECT_EQ(FormatFooterCounts(CountFooterFiles(parentOnly)),
              "Selected: " + zero + " of " + zero + ", files: 0 of 0, folders: 0 of 0");
}

} // namespace
} // namespace fileviews
