/*
 * Checks how file lists are ordered: how sortings are completed, edited and filtered, and where
 * the sorter puts the parent entry, folders, names, sizes and plug-in values. Small tables compare
 * a sorted list with an order written out by hand. The larger tests take a whole sort as the
 * reference and demand the same order from merging, from placing one file and from moving a
 * changed one, and also from the standard library's sort over the same comparison. The folder mode
 * comes from the settings that the fixture installs, so a test sets it before it sorts.
 */
#include "FileViewsTestSupport.h"
#include "fileviews/FileViewSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace
{

using namespace fileviewstest;

class FileSortingTest : public testing::Test
{
protected:
    void SetUp() override { SetFileViewSettings(&m_settings); }
    void TearDown() override { SetFileViewSettings(nullptr); }

    // Modes 0 and 1 put the directories above the files, mode 2 mixes them in; mode 0 keeps
    // directories ascending by name whatever the sort direction.
    void SetFolderMode(int mode) { m_settings.filesViewsSortingSortFolderMode = mode; }

    struct Entry
    {
        const char* name;
        uint32_t attributes = kArchive;
        int64_t size = 0;
    };
    static std::unique_ptr<TDisplayFiles> List(std::initializer_list<Entry> entries)
    {
        // This list owns its files and frees them, unlike the TDisplayFiles(false) lists below,
        // which only refer to files.
        auto list = std::make_unique<TDisplayFiles>(true);
        for (const Entry& entry : entries)
            list->Add(MakeDisplayFile(entry.name, entry.attributes, entry.size));
        return list;
    }
    static std::vector<std::string> Sorted(TDisplayFiles& list, const TFileSortings& sortings)
    {
        // The sortings are completed first, since without a name among them files that tie, such
        // as two of equal size, would have no order the test could rely on.
        TFileSortings withName;
        CloneSortingsWithName(withName, sortings);
        TDisplayFileSorter::Sort(list, withName);
        return Names(list);
    }

    config::TMainSettings m_settings;
};

using Names_t = std::vector<std::string>;

TEST_F(FileSortingTest, TheParentEntryComesFirstInEveryModeAndDirection)
{
    for (int mode = 0; mode <= 2; ++mode)
        for (const TSortDirection direction : {sdAscending, sdDescending})
            for (const TFileFunction function : {fsfName, fsfSize, fsfExtension, fsfModificationTime})
            {
                SCOPED_TRACE(testing::Message()
                             << "mode " << mode << " direction " << direction << " function " << int(function));
                SetFolderMode(mode);
                // Without its fixed place, ".." would lose the top in some passes: by name
                // descending in mode 2, for example, "zdir" would lead.
                auto list = List({{"b.txt", kArchive, 5},
                                  {"zdir", kDirectory},
                                  {"a", kArchive, 9},
                                  {"..", kDirectory},
                                  {"adir", kDirectory},
                                  {"0", kArchive, 1}});
                EXPECT_EQ(Sorted(*list, Sorting({function}, direction)).front(), "..");
            }
}

TEST_F(FileSortingTest, FolderModesPlaceDirectories)
{
    struct Case
    {
        int mode;
        TSortDirection direction;
        Names_t expected;
    };
    // Descending order is what tells modes 0 and 1 apart: the folders come as a, c in the first
    // and c, a in the second, with d.txt, b.txt after them in both.
    const Case cases[] = {
        // Mode 0: directories above the files and always ascending by name.
        {0, sdDescending, {"..", "a", "c", "d.txt", "b.txt"}},
        {1, sdDescending, {"..", "c", "a", "d.txt", "b.txt"}},
        {1, sdAscending, {"..", "a", "c", "b.txt", "d.txt"}},
        {2, sdDescending, {"..", "d.txt", "c", "b.txt", "a"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        SetFolderMode(c.mode);
        auto list = List({{"b.txt"}, {"c", kDirectory}, {"..", kDirectory}, {"d.txt"}, {"a", kDirectory}});
        EXPECT_EQ(Sorted(*list, Sorting({fsfName}, c.direction)), c.expected);
    }
}

TEST_F(FileSortingTest, TheNameWithoutExtensionDoesNotSplitDirectoryNames)
{
    // A directory's dot belongs to its name, so the folders sort as "x", "x.a", "x.b". Of the
    // files, w.z counts as "w" while x.a and x.b both count as "x"; the extension that
    // CloneSortingsWithName adds settles that tie.
    auto list = List({{"x.b", kDirectory}, {"x.b"}, {"x", kDirectory}, {"x.a"}, {"x.a", kDirectory}, {"w.z"}});
    EXPECT_EQ(Sorted(*list, Sorting({fsfNameNoExtension}, sdAscending)),
              (Names_t{"x", "x.a", "x.b", "w.z", "x.a", "x.b"}));
}

TEST_F(FileSortingTest, SizeAndAttributesOrderOppositeWays)
{
    auto bySize = List({{"s", kArchive, 10}, {"l", kArchive, 3000}, {"m", kArchive, 200}});
    EXPECT_EQ(Sorted(*bySize, Sorting({fsfSize}, sdDescending)), (Names_t{"l", "m", "s"}));
    // Ascending puts the higher attribute value first: 0x24, 0x22, 0x21, 0x20. Sizes go the other
    // way: the largest leads in descending order, 3000, 200, 10.
    auto byAttributes = List({{"plain", 0x20}, {"hidden", 0x22}, {"readonly", 0x21}, {"system", 0x24}});
    EXPECT_EQ(Sorted(*byAttributes, Sorting({fsfAttr}, sdAscending)),
              (Names_t{"system", "hidden", "readonly", "plain"}));
}

TEST_F(FileSortingTest, CloneSortingsWithNameCompletesTheOrderOfNames)
{
    struct Case
    {
        TFileSortings given;
        TFileSortings added;
    };
    // `added` is what must be appended behind the given sortings, ascending even if those descend.
    // Extension and name without extension each bring in the other half of the name; size alone or
    // an empty list gets the full name. Nothing is added where the name, or both halves, are
    // already there, even as a second function of one sorting, as in {fsfSize, fsfName}.
    const Case cases[] = {
        {{}, Sorting({fsfName}, sdAscending)},
        {Sorting({fsfExtension}, sdDescending), Sorting({fsfNameNoExtension}, sdAscending)},
        {Sorting({fsfNameNoExtension}, sdDescending), Sorting({fsfExtension}, sdAscending)},
        {Sorting({fsfSize}, sdDescending), Sorting({fsfName}, sdAscending)},
        {Sorting({fsfSize, fsfName}, sdDescending), {}},
        {TFileSortings{{{fsfExtension}, sdAscending}, {{fsfNameNoExtension}, sdDescending}}, {}},
    };
    for (const Case& c : cases)
    {
        TFileSortings result;
        CloneSortingsWithName(result, c.given);
        TFileSortings expected = c.given;
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(result, expected) << c.given.size();
    }
    auto list = List({{"b.txt"}, {"c.doc"}, {"a.txt"}, {"a.doc"}});
    EXPECT_EQ(Sorted(*list, Sorting({fsfExtension}, sdAscending)), (Names_t{"a.doc", "c.doc", "a.txt", "b.txt"}));
}

TEST_F(FileSortingTest, ClickingColumnsEditsTheSortings)
{
    TFileSortings sortings;
    AddOrUpdateSorting(sortings, {fsfName}, sdAscending);
    EXPECT_EQ(sortings, Sorting({fsfName}, sdAscending));
    // A click on the same column flips the direction that is stored; the direction passed in
    // counts only for a column that is new to the list.
    AddOrUpdateSorting(sortings, {fsfName}, sdAscending);
    EXPECT_EQ(sortings, Sorting({fsfName}, sdDescending));
    AddOrUpdateSorting(sortings, {fsfName}, sdAscending);
    EXPECT_EQ(sortings, Sorting({fsfName}, sdAscending));
    AddSorting(sortings, {fsfSize, fsfModificationTime}, sdDescending);
    // The clicked column shares the size with the second sorting: that one goes, the click is appended.
    AddOrUpdateSorting(sortings, {fsfSize, fsfAttr}, sdAscending);
    EXPECT_EQ(sortings, (TFileSortings{{{fsfName}, sdAscending}, {{fsfSize, fsfAttr}, sdAscending}}));
    AddOrUpdateSorting(sortings, {}, sdAscending);
    EXPECT_EQ(sortings.size(), 2u);
    // Asked for a single function, the lookup finds it inside a combined sorting; asked for a
    // list, it needs the whole list to match, so {fsfSize} alone gives sdNone while {fsfSize,
    // fsfAttr} is found.
    EXPECT_EQ(GetSortDirection(sortings, fsfAttr), sdAscending);
    EXPECT_EQ(GetSortDirection(sortings, TFileFunctions{fsfSize}), sdNone);
    EXPECT_EQ(GetSortDirection(sortings, TFileFunctions{fsfSize, fsfAttr}), sdAscending);
    TFileSortings reversed;
    ReverseSortings(reversed, sortings);
    EXPECT_EQ(reversed, (TFileSortings{{{fsfName}, sdDescending}, {{fsfSize, fsfAttr}, sdDescending}}));
    EXPECT_EQ(ReverseSortDirection(sdNone), sdAscending);
}

TEST_F(FileSortingTest, SortingsByPropertiesTheFilesLackAreDropped)
{
    // Functions are taken out one at a time, and a sorting goes only when none is left: the second
    // loses both, the third keeps the modification time without the compressed size.
    TFileSortings sortings{{{fsfSize}, sdDescending},
                           {{TFileFunction(130), fsfOwner}, sdAscending},
                           {{fsfModificationTime, fsfCompressedSize}, sdAscending}};
    CheckSupportedProperties(sortings, TFilePropertiesTypes{fpName, fpSize, fpModificationTime});
    EXPECT_EQ(sortings, (TFileSortings{{{fsfSize}, sdDescending}, {{fsfModificationTime}, sdAscending}}));

    // The files have no plug-in field 130: the sort goes by name alone.
    auto list = List({{"b"}, {"c"}, {"a"}});
    TDisplayFileSorter::Sort(*list, TFileSortings{{{TFileFunction(130)}, sdDescending}, {{fsfName}, sdAscending}});
    EXPECT_EQ(Names(*list), (Names_t{"a", "b", "c"}));
}

TEST_F(FileSortingTest, MergedFilesBelongToOneListOnly)
{
    auto target = List({{"a"}, {"c"}});
    auto owning = List({{"d"}, {"b"}});
    // An owning source is refused, because the files would then belong to two lists and be freed
    // twice; the target must be unchanged after the exception.
    EXPECT_THROW(TDisplayFileSorter::InsertSort(*owning, *target, Sorting({fsfName}, sdAscending)),
                 std::invalid_argument);
    EXPECT_EQ(Names(*target), (Names_t{"a", "c"}));
    // New files in a list that only refers to them move to the owning list; each is freed once.
    TDisplayFiles added(false);
    for (const char* name : {"d", "b", "e"})
        added.Add(MakeDisplayFile(name).release());
    TDisplayFileSorter::InsertSort(added, *target, Sorting({fsfName}, sdAscending));
    EXPECT_EQ(Names(*target), (Names_t{"a", "b", "c", "d", "e"}));
    // The source list still refers to the files afterwards and has been sorted itself: d, b, e
    // became b, d, e.
    EXPECT_EQ(Names(added), (Names_t{"b", "d", "e"}));
}

// Random distinct names with digits and extensions after a common start, a fifth of them folders, sizes
// and times that repeat (the names decide between equal ones).
std::vector<std::unique_ptr<TDisplayFile>> RandomFiles(std::mt19937& random, int count, const std::string& start)
{
    static const char* extensions[] = {"txt", "doc", "", "tar.gz", "c"};
    std::vector<std::unique_ptr<TDisplayFile>> files;
    // With a common start, the parent entry too: it shares none of it.
    if (!start.empty() && count > 1)
        files.push_back(MakeDisplayFile("..", kDirectory));
    std::vector<std::string> used;
    // Counting from files.size() keeps the total at `count` when the parent entry is already in.
    // The index at the end of the name makes names distinct even when the random number repeats.
    for (int i = static_cast<int>(files.size()); i < count; ++i)
    {
        std::string name = start + "n" + std::to_string(random() % 1000) + "_" + std::to_string(i);
        if (const char* extension = extensions[random() % 5]; *extension)
            name += std::string(".") + extension;
        const bool folder = random() % 5 == 0;
        files.push_back(MakeDisplayFile(name, folder ? kDirectory : kArchive, random() % 7,
                                        45000.0 + static_cast<double>(random() % 5)));
    }
    return files;
}

const TFileSortings kRandomSortings[] = {
    Sorting({fsfName}, sdAscending),
    Sorting({fsfName}, sdDescending),
    Sorting({fsfExtension}, sdAscending),
    Sorting({fsfSize}, sdDescending),
    Sorting({fsfModificationTime, fsfSize}, sdAscending),
    Sorting({fsfNameNoExtension}, sdDescending),
};

TEST_F(FileSortingTest, MergingPlacingAndMovingGiveTheOrderOfAWholeSort)
{
    std::mt19937 random(12345);
    // A long common start, as in "IMG_0001.jpg", makes a whole sort tell the names apart past it.
    for (const std::string start : {"", "Holiday photos 2026-12-30 "})
        for (int mode = 0; mode <= 2; ++mode)
            for (const TFileSortings& given : kRandomSortings)
                for (const int count : {1, 2, 7, 300})
                {
                    SCOPED_TRACE(testing::Message() << "start \"" << start << "\" mode " << mode << " count " << count
                                                    << " function " << int(given[0].SortFunctions[0]));
                    SetFolderMode(mode);
                    TFileSortings sortings;
                    CloneSortingsWithName(sortings, given);
                    auto files = RandomFiles(random, count, start);
                    // `files` owns everything, so the lists here only refer to it and the same
                    // file can stand in several lists at once.
                    TDisplayFiles whole(false);
                    for (const auto& file : files)
                        whole.Add(file.get());
                    TDisplayFileSorter::Sort(whole, sortings);
                    const Names_t expected = Names(whole);

                    // Merged: an old sorted part and new files, a few (binary searches) or many (one pass).
                    for (const int newCount : {1, 3, count / 2, count})
                    {
                        // newCount may exceed count, or be zero: for count 1 the value 3 makes
                        // count - newCount negative and puts the file into `added`, while count /
                        // 2 gives 0 and leaves `added` empty. So merging into an empty list and
                        // merging nothing are both covered.
                        TDisplayFiles target(false);
                        TDisplayFiles added(false);
                        for (int i = 0; i < count; ++i)
                            (i < count - newCount ? target : added).Add(files[static_cast<size_t>(i)].get());
                        // InsertSort builds on a target already in order; `added` is passed as it
                        // came, unsorted.
                        TDisplayFileSorter::Sort(target, sortings);
                        TDisplayFileSorter::InsertSort(added, target, sortings);
                        EXPECT_EQ(Names(target), expected) << "merge of " << newCount;
                    }
                    // Placed one at a time, by binary search and by scan.
                    for (const bool byScan : {false, true})
                    {
                        TDisplayFiles placed(false);
                        for (const auto& file : files)
                            TDisplayFileSorter::InsertSingle(file.get(), placed, sortings, byScan);
                        EXPECT_EQ(Names(placed), expected) << "placed by scan " << byScan;
                    }
                    // One file changed in a sorted list moves to its place.
                    for (int trial = 0; trial < 5 && count > 1; ++trial)
                    {
                        // Each trial renames a file for good, so the list is built and sorted anew
                        // and `expected` no longer applies.
                        TDisplayFiles list(false);
                        for (const auto& file : files)
                            list.Add(file.get());
                        TDisplayFileSorter::Sort(list, sortings);
                        const int index = static_cast<int>(random() % static_cast<unsigned>(count));
                        TFile* changed = list[index]->FSFile();
                        const std::string extension = changed->GetExtension();
                        changed->SetName(start + "n" + std::to_string(random() % 1000) + "_moved" +
                                         std::to_string(trial) + (extension.empty() ? "" : "." + extension));
                        changed->SetSize(static_cast<int64_t>(random() % 7));
                        // Only the file at `index` may be out of place in the list; the full sort
                        // below then gives the order to compare with.
                        TDisplayFileSorter::ResortSingle(index, list, sortings);
                        const Names_t moved = Names(list);
                        TDisplayFileSorter::Sort(list, sortings);
                        EXPECT_EQ(moved, Names(list)) << "moved " << index;
                    }
                }
}

// Plug-in values of every kind, times that cannot be ordered and missing properties: every way of
// sorting agrees, so the comparison is an order.
std::vector<std::unique_ptr<TDisplayFile>> MixedFiles(bool withMissing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TVariant values[] = {TVariant{},
                               TVariant{int64_t(5)},
                               TVariant{2.5},
                               TVariant{std::string("text")},
                               TVariant{true},
                               TVariant{nan},
                               TVariant{int64_t(-3)},
                               TVariant{std::string("")},
                               TVariant{5.0},
                               TVariant{std::string("10")}};
    std::vector<std::unique_ptr<TDisplayFile>> files;
    for (int i = 0; i < 40; ++i)
    {
        auto file = MakeDisplayFile("f" + std::to_string(i), kArchive, i % 3);
        TFile& fsFile = *file->FSFile();
        // By i % 4: remainder 1 gives a time that is not a number, remainder 2 no time at all if
        // withMissing is set, and the rest one of six ordinary times.
        if (i % 4 == 1)
            fsFile.SetModificationTime(nan);
        else if (i % 4 == 2 && withMissing)
            fsFile.SetModificationTimeProperty(nullptr);
        else
            fsFile.SetModificationTime(45000.0 + i % 6);
        // Files without the field have it empty; placing one file sorts only by what that file has.
        auto variant = TFileVariantProperty::CreateWithName("field");
        // i % 7 == 3 overrides the table: file 17 would hold the empty text, values[7], but gets
        // an empty value or, with withMissing, no field. The property set here, number 2, is the
        // one that TFileFunction(130) sorts by.
        variant->SetValue(i % 7 == 3 ? TVariant{} : values[i % 10]);
        if (i % 7 != 3 || !withMissing)
            fsFile.SetProperty(VariantPropertyType(2), std::move(variant));
        files.push_back(std::move(file));
    }
    return files;
}

TEST_F(FileSortingTest, UnorderableValuesAndMixedPluginValuesStillFormAnOrder)
{
    for (const bool withMissing : {false, true})
        for (const TFileSortings& given :
             {Sorting({fsfModificationTime}, sdAscending), Sorting({fsfModificationTime}, sdDescending),
              Sorting({TFileFunction(130)}, sdAscending),
              Sorting({TFileFunction(130), fsfModificationTime}, sdDescending)})
        {
            SCOPED_TRACE(testing::Message()
                         << "missing " << withMissing << " function " << int(given[0].SortFunctions[0]));
            const auto files = MixedFiles(withMissing);
            TFileSortings sortings;
            CloneSortingsWithName(sortings, given);
            TDisplayFiles quick(false);
            for (const auto& file : files)
                quick.Add(file.get());
            ASSERT_NO_THROW(TDisplayFileSorter::Sort(quick, sortings));

            // The same comparison under the standard library's sort, which needs a strict weak order.
            TFileComparer comparer(sortings, TSortOptions::FromSettings());
            std::vector<TFileComparer::Record> records;
            for (const auto& file : files)
                records.push_back(comparer.Prepare(file.get()));
            // Swapping the sides must negate the result exactly; a file compared with itself must
            // therefore give 0, since only 0 equals its own negation.
            for (const auto& a : records)
                for (const auto& b : records)
                    ASSERT_EQ(comparer.Compare(a, b), -comparer.Compare(b, a));
            // A plain `<` on the times would not do here: a NaN looks equal to every number, so 1,
            // NaN and 2 would break the transitivity that std::sort relies on.
            std::sort(records.begin(), records.end(),
                      [&comparer](const auto& a, const auto& b) { return comparer.Compare(a, b) < 0; });
            TDisplayFiles standard(false);
            for (const auto& record : records)
                standard.Add(record.file);
            EXPECT_EQ(Names(quick), Names(standard));
            // Placing one file looks only at the properties that this file has, so with missing
            // ones the result may differ from a whole sort and isn't compared.
            if (withMissing)
                continue;
            TDisplayFiles placed(false);
            for (const auto& file : files)
                TDisplayFileSorter::InsertSingle(file.get(), placed, sortings);
            EXPECT_EQ(Names(placed), Names(standard));
        }

    const auto files = MixedFiles(true);
    // Ascending by time: every ordered time first, then what can't be ordered.
    TDisplayFiles byTime(false);
    for (const auto& file : files)
        byTime.Add(file.get());
    TDisplayFileSorter::Sort(byTime, Sorting({fsfModificationTime, fsfName}, sdAscending));
    // Turns true at the first time that is missing or NaN and stays so; an ordinary time after it
    // fails the check.
    bool unordered = false;
    for (const TDisplayFile* file : byTime.List())
    {
        const auto* time = file->FSFile()->GetModificationTimeProperty();
        const bool orderable = time && !std::isnan(time->GetValue());
        EXPECT_FALSE(unordered && orderable) << file->FSFile()->GetName();
        unordered = unordered || !orderable;
    }
    // Plug-in values: empty, then numbers by value, then texts.
    TDisplayFiles byField(false);
    // Given out of order. Of the numbers, f16 holds -3, f14 true and f12 2.5, so true ranks
    // between -3 and 2.5; the NaN in f15 ends the numbers. The texts follow, with f19's "10"
    // before f13's "text": "10" is compared as a text, not as the number 10.
    for (int i : {13, 10, 17, 12, 14, 11, 16, 15, 18, 19})
        byField.Add(files[static_cast<size_t>(i)].get());
    TDisplayFileSorter::Sort(byField, Sorting({TFileFunction(130), fsfName}, sdAscending));
    // f10 and f17 have no field, f11 holds 5 and f18 5.0 (equal: the names decide), f15 not a number.
    EXPECT_EQ(Names(byField), (Names_t{"f10", "f17", "f16", "f14", "f12", "f11", "f18", "f15", "f19", "f13"}));
}

} // namespace
