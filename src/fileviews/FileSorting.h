// The order of a panel's files: sortings (file functions with a direction) and the helpers that edit
// them when a column is clicked, the comparison of two display files with its fixed rules for
// directories and "..", and the sorter that sorts a whole list, merges new files into a sorted list,
// places one file or moves one changed file to its place, all in the same order.
//
// How it works: the comparison reads prepared records, not the files. Before sorting, every file the
// sorter looks at gets its values (sizes, times, attribute words) and text keys (TTextKeys: system
// sort keys or prepared units) for the functions of the sortings, so a comparison converts and
// allocates nothing. Every function compares by a strict weak order (values that cannot be ordered,
// missing properties and plug-in values of different kinds included), which is what lets the merge,
// the binary searches and a quick sort agree.
#pragma once

#include "filesources/FileFunctions.h"
#include "fileviews/DisplayFile.h"
#include "fileviews/SortKeys.h"

#include <memory>
#include <vector>

namespace fileviews
{

using filesources::TFileFunction;
using filesources::TFilePropertiesTypes;

enum TSortDirection : uint8_t
{
    sdNone = 0,
    sdAscending = 1,
    sdDescending = 2,
};

using TFileFunctions = std::vector<TFileFunction>;

struct TFileSorting
{
    TFileFunctions SortFunctions; // the second decides only between files equal in the first
    TSortDirection SortDirection = sdNone;
    friend bool operator==(const TFileSorting&, const TFileSorting&) = default;
};
using TFileSortings = std::vector<TFileSorting>;

bool HasSortFunction(const TFileFunctions& functions, TFileFunction function);
// The direction of the first sorting that contains the function; sdNone when none does.
TSortDirection GetSortDirection(const TFileSortings& sortings, TFileFunction function);
// The direction of the first sorting whose functions equal these; sdNone when none does.
TSortDirection GetSortDirection(const TFileSortings& sortings, const TFileFunctions& functions);
void AddSortFunction(TFileFunctions& functions, TFileFunction function);
// Removes the first occurrence.
void DeleteSortFunction(TFileFunctions& functions, TFileFunction function);
void DeleteSorting(TFileSortings& sortings, int index);
// Nothing for empty functions.
void AddSorting(TFileSortings& sortings, const TFileFunctions& functions, TSortDirection direction);
void AddSorting(TFileSortings& sortings, TFileFunction function, TSortDirection direction);
// A click on a column header: the sorting that holds all these functions turns round; sortings that
// hold some of them are dropped and the functions appended with `direction`.
void AddOrUpdateSorting(TFileSortings& sortings, TFileFunctions functions, TSortDirection direction);
// Appends what decides the order of names where the sortings leave it open.
void AddSortByNameIfNeeded(TFileSortings& sortings);
void CloneSortings(TFileSortings& target, const TFileSortings& source);
void CloneSortingsWithName(TFileSortings& target, const TFileSortings& source);
TSortDirection ReverseSortDirection(TSortDirection direction);
void ReverseSortings(TFileSortings& target, const TFileSortings& source);
// Drops the functions whose properties are not all supported, then the sortings left empty.
void CheckSupportedProperties(TFileSortings& sortings, const TFilePropertiesTypes& supported);

// The sort settings a comparison uses, taken from the file-view settings when a sorter is made.
struct TSortOptions
{
    TTextOrder names;
    int sortFolderMode = 1; // 0 directories first by name, 1 directories first, 2 mixed
    static TSortOptions FromSettings();
};

// Compares display files by sortings; the files are prepared into records first.
class TFileComparer
{
public:
    TFileComparer(TFileSortings sortings, const TSortOptions& options);
    TFileComparer(const TFileComparer&) = delete;
    TFileComparer& operator=(const TFileComparer&) = delete;

    struct Record
    {
        TDisplayFile* file = nullptr;
        // The first function's value as an unsigned number, where it has one: most comparisons end
        // there without a look at the values.
        uint64_t lead = 0;
        uint64_t lead2 = 0;  // a text's next eight key bytes
        uint32_t values = 0; // index of the first value of this record
        uint8_t flags = 0;
    };

    // Prepares a record; its values stay valid as long as the comparer lives.
    Record Prepare(TDisplayFile* file);
    // Records for many files, in their order.
    std::vector<Record> PrepareAll(const std::vector<TDisplayFile*>& files);
    // For records compared only among themselves (one whole sort): their leads skip the key bytes
    // that all of them share, so that names with a long common start ("IMG_0", "document ") are
    // told apart by the leads instead of by their whole keys. Such records must not meet others.
    void SkipSharedLeads(std::vector<Record>& records) const;
    void Reserve(size_t files);
    // Negative puts `a` before `b`.
    int Compare(const Record& a, const Record& b) const noexcept;

    const TFileSortings& Sortings() const noexcept { return m_sortings; }

private:
    enum class ValueKind : uint8_t
    {
        None, // compares equal: a function the comparison doesn't know
        Text,
        Name,
        Integer,
        Time,
        Variant,
    };
    struct Slot
    {
        TFileFunction function;
        ValueKind kind;
        bool systemOrder; // group, owner, type and comment ignore the sort settings
        bool descending;
    };
    // Small, as there are (functions + 1) of them a file: the kind of the slot says which member holds.
    struct Value
    {
        TTextKeys::Key text; // a file without a name keeps its full path's key here
        union
        {
            int64_t integer = 0;
            double real;
        };
        uint8_t rank = 0; // what orders before the value: missing, unorderable or the kind of a variant
    };

    void PrepareValue(const Slot& slot, const TFile& file, bool directory, Value& value);
    int CompareValue(const Slot& slot, const Value& a, const Value& b) const noexcept;

    TFileSortings m_sortings;
    TSortOptions m_options;
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_sortingEnds; // for each sorting, the end of its slots in m_slots
    std::vector<Value> m_values;
    TTextKeys m_names;
    TTextKeys m_systemTexts;
};

// Sorts, merges and places display files; owns none of the lists.
class TDisplayFileSorter
{
public:
    // The whole list.
    static void Sort(TDisplayFiles& displayFiles, const TFileSortings& sortings);
    // Merges the new files (sorted among themselves on the way) into the sorted list; they move to
    // `displayFiles`, and `newDisplayFiles` keeps referring to them in their sorted order.
    static void InsertSort(TDisplayFiles& newDisplayFiles, TDisplayFiles& displayFiles, const TFileSortings& sortings);
    // Places one file into the sorted list, by a scan from the start or by a binary search.
    static void InsertSingle(TDisplayFile* displayFile, TDisplayFiles& displayFiles, const TFileSortings& sortings,
                             bool insertByScan = false);
    // Moves the file at `index` to its place.
    static void ResortSingle(int index, TDisplayFiles& displayFiles, const TFileSortings& sortings);

    // The quick sort of the whole-list mode, over prepared records; exposed for the benchmark.
    static void QuickSort(std::vector<TFileComparer::Record>& records, const TFileComparer& comparer);

private:
    TDisplayFileSorter(const TFileSortings& sortings, const TSortOptions& options, TDisplayFiles* displayFiles,
                       TDisplayFiles* newDisplayFiles, const TDisplayFile* single);

    void SortAll(TDisplayFiles& displayFiles);
    void Merge(TDisplayFiles& newDisplayFiles, TDisplayFiles& displayFiles);
    void PlaceSingle(TDisplayFile* displayFile, TDisplayFiles& displayFiles, bool insertByScan);
    void MoveSingle(int index, TDisplayFiles& displayFiles);
    // Binary search over [lo, hi]: the result of the last comparison and its index.
    std::pair<int, int> Search(const TFileComparer::Record& item, const TDisplayFiles& files, int lo, int hi);

    std::unique_ptr<TFileComparer> m_comparer;
};

} // namespace fileviews
