/*
 * Orders a view's files by a list of sortings, each a group of functions with one direction. The
 * free functions edit that list. TFileComparer turns the functions into slots and each file into a
 * record of ready-made values, so that comparing two records reads no file. TDisplayFileSorter
 * first drops the functions its sample files have no properties for, then sorts a whole list,
 * merges new files into it, or places or moves a single one. Records point into their comparer's
 * value store and mean nothing to another comparer; the binary searches need a list already in
 * this order.
 */
#include "fileviews/FileSorting.h"

#include "fileviews/FileViewSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace fileviews
{

using namespace filesources;

bool HasSortFunction(const TFileFunctions& functions, TFileFunction function)
{
    return std::find(functions.begin(), functions.end(), function) != functions.end();
}

TSortDirection GetSortDirection(const TFileSortings& sortings, TFileFunction function)
{
    for (const TFileSorting& sorting : sortings)
        if (HasSortFunction(sorting.SortFunctions, function))
            return sorting.SortDirection;
    return sdNone;
}

// Matches a whole group, order included: {A, B} is not found under {B, A}, whereas the overload
// above accepts its function anywhere in a group.
TSortDirection GetSortDirection(const TFileSortings& sortings, const TFileFunctions& functions)
{
    for (const TFileSorting& sorting : sortings)
        if (sorting.SortFunctions == functions)
            return sorting.SortDirection;
    return sdNone;
}

void AddSortFunction(TFileFunctions& functions, TFileFunction function)
{
    functions.push_back(function);
}

// Removes the first occurrence only; a function that isn't in the group changes nothing.
void DeleteSortFunction(TFileFunctions& functions, TFileFunction function)
{
    const auto found = std::find(functions.begin(), functions.end(), function);
    if (found != functions.end())
        functions.erase(found);
}

void DeleteSorting(TFileSortings& sortings, int index)
{
    if (index >= 0 && index < static_cast<int>(sortings.size()))
        sortings.erase(sortings.begin() + index);
}

// An empty group is ignored, and AddOrUpdateSorting counts on that.
void AddSorting(TFileSortings& sortings, const TFileFunctions& functions, TSortDirection direction)
{
    if (!functions.empty())
        sortings.push_back(TFileSorting{functions, direction});
}

void AddSorting(TFileSortings& sortings, TFileFunction function, TSortDirection direction)
{
    AddSorting(sortings, TFileFunctions{function}, direction);
}

// A sorting that already has all the functions is reversed where it stands, keeping its priority.
// One that has just some of them is dropped, and the new group goes to the end. From [{name},
// {size}], asking for {size} reverses the second entry, while asking for {name, extension} gives
// [{size}, {name, extension}].
void AddOrUpdateSorting(TFileSortings& sortings, TFileFunctions functions, TSortDirection direction)
{
    if (functions.empty())
        return;
    for (TFileSorting& sorting : sortings)
    {
        size_t missing = 0;
        for (TFileFunction function : functions)
            if (!HasSortFunction(sorting.SortFunctions, function))
                ++missing;
        if (missing == 0)
        {
            sorting.SortDirection = ReverseSortDirection(sorting.SortDirection);
            // Emptied so that the AddSorting at the end adds nothing.
            functions.clear();
            break;
        }
        // sdNone only marks the entry here, because erasing inside the loop would invalidate it;
        // the erase_if below removes the marked ones.
        if (missing < functions.size())
            sorting.SortDirection = sdNone;
    }
    std::erase_if(sortings, [](const TFileSorting& sorting) { return sorting.SortDirection == sdNone; });
    AddSorting(sortings, functions, direction);
}

// Gives the list a last criterion that tells names apart. The name and its two halves are
// equivalent here, so a list with one half gets the other: [extension descending] becomes
// [extension descending, fsfNameNoExtension ascending]. The addition goes last and decides only
// between files that the earlier sortings leave equal.
void AddSortByNameIfNeeded(TFileSortings& sortings)
{
    bool nameNoExtension = false;
    bool extension = false;
    for (const TFileSorting& sorting : sortings)
    {
        if (HasSortFunction(sorting.SortFunctions, fsfName))
            return;
        if (HasSortFunction(sorting.SortFunctions, fsfNameNoExtension))
            nameNoExtension = true;
        else if (HasSortFunction(sorting.SortFunctions, fsfExtension))
            extension = true;
    }
    if (nameNoExtension && extension)
        return;
    if (nameNoExtension)
        AddSorting(sortings, fsfExtension, sdAscending);
    else if (extension)
        AddSorting(sortings, fsfNameNoExtension, sdAscending);
    else
        AddSorting(sortings, fsfName, sdAscending);
}

void CloneSortings(TFileSortings& target, const TFileSortings& source)
{
    target = source;
}

void CloneSortingsWithName(TFileSortings& target, const TFileSortings& source)
{
    CloneSortings(target, source);
    AddSortByNameIfNeeded(target);
}

// Whatever is not ascending becomes ascending, sdNone included.
TSortDirection ReverseSortDirection(TSortDirection direction)
{
    return direction == sdAscending ? sdDescending : sdAscending;
}

void ReverseSortings(TFileSortings& target, const TFileSortings& source)
{
    target = source;
    for (TFileSorting& sorting : target)
        sorting.SortDirection = ReverseSortDirection(sorting.SortDirection);
}

// A function goes when even one property it needs is missing from `supported`. Sortings left
// without functions go afterwards, so the list may end up empty.
void CheckSupportedProperties(TFileSortings& sortings, const TFilePropertiesTypes& supported)
{
    for (TFileSorting& sorting : sortings)
        std::erase_if(sorting.SortFunctions,
                      [&supported](TFileFunction function)
                      {
                          const TFilePropertiesTypes needed = GetFilePropertyTypes(function);
                          return !((needed - supported).IsEmpty());
                      });
    std::erase_if(sortings, [](const TFileSorting& sorting) { return sorting.SortFunctions.empty(); });
}

// Reads the settings at each call, so a changed setting counts from the next sorter that is built.
TSortOptions TSortOptions::FromSettings()
{
    const config::TMainSettings& settings = FileViewSettings();
    TSortOptions options;
    const int mode = settings.filesViewsSortingCaseSensitivity;
    // A mode outside the three (a hand-edited file) sorts like the default rather than failing every
    // comparison.
    options.names.mode = mode >= 0 && mode <= 2 ? static_cast<foundation::CaseSensitivity>(mode)
                                                : foundation::CaseSensitivity::IgnoreCase;
    options.names.natural = settings.filesViewsSortingNaturalSorting;
    options.names.special = settings.filesViewsSortingSpecialSorting;
    options.sortFolderMode = settings.filesViewsSortingSortFolderMode;
    return options;
}

namespace
{

constexpr uint8_t kDirectory = 1;
constexpr uint8_t kParent = 2;
constexpr uint8_t kHasLead = 4;
constexpr uint64_t kSignBit = uint64_t(1) << 63;

// An unsigned number in the order of the doubles (none of them NaN); both zeros alike.
uint64_t OrderedBits(double value) noexcept
{
    // Replaces -0.0, which equals 0 but has the sign bit set, by +0.0; otherwise the two would get
    // different numbers.
    if (value == 0)
        value = 0;
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // The bits of negative doubles grow with their magnitude, so flipping them all reverses that
    // order and clears the top bit. The others get the top bit set and land above: -2, -1, 1 and 2
    // come out ascending.
    return (bits & kSignBit) ? ~bits : bits | kSignBit;
}

template <class T> int Order(const T& a, const T& b) noexcept
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// An integer against a floating-point number, exactly (a double can't hold every 64-bit integer).
int CompareIntegerToReal(int64_t integer, double real) noexcept
{
    // The limits are 2^63 and -2^63, so the cast below stays in range. NaN passes both tests and
    // must not get here; its separate rank in PrepareValue keeps it out.
    if (real >= 9223372036854775808.0)
        return -1;
    if (real < -9223372036854775808.0)
        return 1;
    const double truncated = std::trunc(real);
    const int64_t whole = static_cast<int64_t>(truncated);
    if (integer != whole)
        return integer < whole ? -1 : 1;
    // 3 against 3.5 ties on the whole part, and the remainder 0.5 makes the integer the smaller;
    // -3 against -3.5 leaves -0.5 and makes it the larger.
    return Order(0.0, real - truncated);
}

} // namespace

// Flattens the sortings into slots in order of priority, each with the kind of value it compares
// and its own direction. Sortings with sdNone give no slot, and neither do functions without a
// known kind, so they have no part in the order.
TFileComparer::TFileComparer(TFileSortings sortings, const TSortOptions& options)
    : m_sortings(std::move(sortings))
    , m_options(options)
    , m_names(options.names)
    , m_systemTexts(TTextOrder{foundation::CaseSensitivity::IgnoreCase, false, false})
{
    for (const TFileSorting& sorting : m_sortings)
    {
        if (sorting.SortDirection != sdNone)
            for (TFileFunction function : sorting.SortFunctions)
            {
                Slot slot{function, ValueKind::None, false, sorting.SortDirection == sdDescending};
                switch (function)
                {
                case fsfName:
                    slot.kind = ValueKind::Name;
                    break;
                case fsfNameNoExtension:
                case fsfExtension:
                case fsfPath:
                case fsfLinkTo:
                    slot.kind = ValueKind::Text;
                    break;
                case fsfGroup:
                case fsfOwner:
                case fsfType:
                case fsfComment:
                    slot.kind = ValueKind::Text;
                    // These texts are compared without regard to case and with both other options
                    // off, whatever the user chose for names.
                    slot.systemOrder = true;
                    break;
                case fsfSize:
                case fsfCompressedSize:
                case fsfAttr:
                    slot.kind = ValueKind::Integer;
                    break;
                case fsfModificationTime:
                case fsfCreationTime:
                case fsfLastAccessTime:
                case fsfChangeTime:
                    slot.kind = ValueKind::Time;
                    break;
                default:
                    slot.kind = function >= fsfVariant ? ValueKind::Variant : ValueKind::None;
                    break;
                }
                if (slot.kind != ValueKind::None)
                    m_slots.push_back(slot);
            }
        m_sortingEnds.push_back(static_cast<uint32_t>(m_slots.size()));
    }
}

void TFileComparer::Reserve(size_t files)
{
    // One value more than there are slots: the last place of each file is for its folder name.
    m_values.reserve(files * (m_slots.size() + 1));
    m_names.Reserve(files, 24);
}

// Appends one value per slot, plus the folder name, to m_values and returns a record that refers
// to them. The store only grows here, also for the files a binary search merely looks at, so
// earlier records stay usable.
TFileComparer::Record TFileComparer::Prepare(TDisplayFile* file)
{
    Record record;
    record.file = file;
    // An index rather than a pointer, since m_values may move when it grows.
    record.values = static_cast<uint32_t>(m_values.size());
    const TFile* fsFile = file->FSFile();
    // The places are filled all the same, because Compare reads them by position for any record.
    if (fsFile == nullptr)
    {
        // A clone without its file: nothing to compare but identity.
        m_values.resize(m_values.size() + m_slots.size() + 1);
        return record;
    }
    const bool directory = fsFile->IsDirectory() || fsFile->IsLinkToDirectory();
    if (directory)
        record.flags |= kDirectory;
    // Compare puts an entry whose name is not valid ahead of the others, as the parent entry.
    if (!fsFile->IsNameValid())
        record.flags |= kParent;
    for (const Slot& slot : m_slots)
    {
        Value value;
        PrepareValue(slot, *fsFile, directory, value);
        m_values.push_back(value);
    }
    if (!m_slots.empty())
    {
        const Value& first = m_values[record.values];
        // Packs the first slot's value into unsigned words that sort the way CompareValue would,
        // so that Compare can often decide without touching m_values. A value with a rank other
        // than 0 gets no lead, as only CompareValue knows where it belongs. Plug-in values get
        // none either, being of mixed types.
        switch (m_slots.front().kind)
        {
        case ValueKind::Name:
        case ValueKind::Text:
            if (first.rank == 0)
            {
                record.lead = first.text.prefix;
                // The word has to come from the same key store that the text was added to.
                record.lead2 = (m_slots.front().systemOrder ? m_systemTexts : m_names).SecondWord(first.text);
                record.flags |= kHasLead;
            }
            break;
        case ValueKind::Integer:
            if (first.rank == 0)
            {
                // Flipping the sign bit keeps signed order in an unsigned word: -1 becomes
                // 0x7FFFFFFFFFFFFFFF and 0 becomes 0x8000000000000000.
                record.lead = static_cast<uint64_t>(first.integer) ^ kSignBit;
                record.flags |= kHasLead;
            }
            break;
        case ValueKind::Time:
            if (first.rank == 0)
            {
                record.lead = OrderedBits(first.real);
                record.flags |= kHasLead;
            }
            break;
        default:
            break;
        }
    }
    // Directories by name in the folder mode that always orders them so.
    Value folderName;
    if (directory && m_options.sortFolderMode == 0)
        folderName.text = m_names.Add(fsFile->GetName());
    // Added even when empty, so that the folder name is found at `values` plus the number of slots
    // for any record.
    m_values.push_back(folderName);
    return record;
}

std::vector<TFileComparer::Record> TFileComparer::PrepareAll(const std::vector<TDisplayFile*>& files)
{
    std::vector<Record> records;
    records.reserve(files.size());
    Reserve(files.size());
    for (TDisplayFile* file : files)
        records.push_back(Prepare(file));
    return records;
}

// When the first slot's keys all begin alike, the leads say nothing and each comparison has to
// read the keys. This moves the leads past the common start: with 12 shared bytes they are taken
// from offsets 12 and 20 instead of 0 and 8. Shifted leads compare only with leads shifted by the
// same amount, so the records must not be mixed with ones prepared elsewhere.
void TFileComparer::SkipSharedLeads(std::vector<Record>& records) const
{
    if (records.size() < 2 || m_slots.empty() ||
        (m_slots.front().kind != ValueKind::Name && m_slots.front().kind != ValueKind::Text))
        return;
    const TTextKeys& texts = m_slots.front().systemOrder ? m_systemTexts : m_names;
    const auto keyOf = [this](const Record& record) { return m_values[record.values].text; };
    // The parent entry is placed before its leads are looked at, except against another parent
    // entry: such records keep their leads as they are.
    const auto shifts = [](const Record& record) { return (record.flags & (kHasLead | kParent)) == kHasLead; };
    const Record* first = nullptr;
    size_t shared = 0;
    for (const Record& record : records)
    {
        if (!shifts(record))
            continue;
        if (first == nullptr)
        {
            first = &record;
            // Starts at the first key's whole length and can only shrink. Comparing each key with
            // the first is enough, because what all of them share with it they also share with one
            // another.
            shared = keyOf(record).length;
            continue;
        }
        shared = std::min(shared, texts.SharedLength(keyOf(*first), keyOf(record)));
        if (shared < 8)
            return; // the leads as they are tell most apart already
    }
    if (first == nullptr)
        return;
    for (Record& record : records)
        if (shifts(record))
        {
            // Whatever is skipped is equal in all these keys, so the new leads order them as the
            // full keys do.
            record.lead = texts.WordAt(keyOf(record), shared);
            record.lead2 = texts.WordAt(keyOf(record), shared + 8);
        }
}

void TFileComparer::PrepareValue(const Slot& slot, const TFile& file, bool directory, Value& value)
{
    TTextKeys& texts = slot.systemOrder ? m_systemTexts : m_names;
    switch (slot.function)
    {
    case fsfName:
        if (file.GetName().empty())
        {
            // A file without a name is ranked apart and carries its full path, so two such files
            // can still be told from each other.
            value.rank = 1;
            value.text = texts.Add(file.GetFullPath());
        }
        else
        {
            value.text = texts.Add(file.GetName());
        }
        return;
    case fsfNameNoExtension:
        // A directory's name is not split at a dot.
        value.text = texts.Add(directory ? file.GetName() : file.GetNameNoExt());
        return;
    case fsfExtension:
        value.text = texts.Add(file.GetExtension());
        return;
    case fsfPath:
        value.text = texts.Add(file.GetPath());
        return;
    case fsfLinkTo:
    {
        const TFileLinkProperty* link = file.GetLinkProperty();
        value.text = texts.Add(link ? std::string_view(link->GetLinkTo()) : std::string_view());
        return;
    }
    case fsfGroup:
    case fsfOwner:
    {
        const TFileOwnerProperty* owner = file.GetOwnerProperty();
        const std::string empty;
        value.text = texts.Add(owner ? (slot.function == fsfOwner ? owner->OwnerStr : owner->GroupStr) : empty);
        return;
    }
    case fsfType:
        value.text = texts.Add(file.GetTypeProperty() ? std::string_view(file.GetTypeProperty()->GetValue())
                                                      : std::string_view());
        return;
    case fsfComment:
        value.text = texts.Add(file.GetCommentProperty() ? std::string_view(file.GetCommentProperty()->GetValue())
                                                         : std::string_view());
        return;
    case fsfSize:
    case fsfCompressedSize:
    {
        const TFileSizeProperty* size =
            slot.function == fsfSize ? file.GetSizeProperty() : file.GetCompressedSizeProperty();
        // Rank 1 puts a file without a size after those that have one. A descending slot reverses
        // this too, so there it comes first.
        if (size)
            value.integer = size->GetValue();
        else
            value.rank = 1;
        return;
    }
    case fsfAttr:
        // The larger attribute word first.
        if (file.GetAttributesProperty())
            value.integer = -static_cast<int64_t>(file.GetAttributes());
        else
            value.rank = 1;
        return;
    case fsfModificationTime:
    case fsfCreationTime:
    case fsfLastAccessTime:
    case fsfChangeTime:
    {
        // The property type is found by offset: the four time functions and the four time
        // properties must be numbered in the same order, one after another.
        const auto* time = dynamic_cast<const TFileDateTimeProperty*>(file.GetProperty(
            static_cast<TFilePropertyType>(fpModificationTime + (slot.function - fsfModificationTime))));
        // What cannot be ordered goes after every time, and equals its kind.
        if (time && !std::isnan(time->GetValue()))
            value.real = time->GetValue();
        else
            value.rank = 1;
        return;
    }
    default:
        break;
    }
    // Plug-in values: empty first, then numbers by value, then numbers without one, then texts.
    const auto* variant =
        dynamic_cast<const TFileVariantProperty*>(file.GetProperty(static_cast<TFilePropertyType>(slot.function)));
    // Without the property the value stays as it was created and sorts with the empty ones.
    if (variant == nullptr)
        return;
    const TVariant& content = variant->GetValue();
    if (const auto* flag = std::get_if<bool>(&content))
    {
        value.rank = 1;
        value.integer = *flag ? 1 : 0;
    }
    else if (const auto* integer = std::get_if<int64_t>(&content))
    {
        value.rank = 1;
        value.integer = *integer;
    }
    else if (const auto* real = std::get_if<double>(&content))
    {
        // NaN has no place among the numbers. With a rank of its own it compares equal to other
        // NaN values and stays out of the numeric comparisons, which would otherwise give an
        // inconsistent order.
        value.rank = std::isnan(*real) ? 3 : 2;
        value.real = *real;
    }
    else if (const auto* date = std::get_if<filesources::TVariantDate>(&content))
    {
        value.rank = std::isnan(date->value) ? 3 : 2;
        value.real = date->value;
    }
    else if (const auto* text = std::get_if<std::string>(&content))
    {
        value.rank = 4;
        value.text = texts.Add(*text);
    }
}

// Gives the ascending order of two values of one slot; Compare applies the direction. Rank is
// looked at before content, since a value with another rank may hold nothing comparable.
int TFileComparer::CompareValue(const Slot& slot, const Value& a, const Value& b) const noexcept
{
    const TTextKeys& texts = slot.systemOrder ? m_systemTexts : m_names;
    switch (slot.kind)
    {
    case ValueKind::Name:
        if (a.rank != b.rank)
            return a.rank > b.rank ? -1 : 1;  // the files without a name first
        return texts.Compare(a.text, b.text); // names, or the paths of two files without one
    case ValueKind::Text:
        return texts.Compare(a.text, b.text);
    case ValueKind::Integer:
        if (a.rank != b.rank)
            return Order(a.rank, b.rank);
        return Order(a.integer, b.integer);
    case ValueKind::Time:
        if (a.rank != b.rank)
            return Order(a.rank, b.rank);
        return Order(a.real, b.real);
    case ValueKind::Variant:
    {
        // Ranks 1 (integers) and 2 (real numbers) are both numbers and compare by value.
        const auto group = [](uint8_t rank) { return rank == 2 ? 1 : rank; };
        if (group(a.rank) != group(b.rank))
            return Order(group(a.rank), group(b.rank));
        if (a.rank == 4)
            return texts.Compare(a.text, b.text);
        if (a.rank == 1 && b.rank == 1)
            return Order(a.integer, b.integer);
        if (a.rank == 2 && b.rank == 2)
            return Order(a.real, b.real);
        // Mixed pairs are compared exactly. Converted to double, 9007199254740993 would equal
        // 9007199254740992.0 while the two integers still differ, and the order would contradict
        // itself.
        if (a.rank == 1 && b.rank == 2)
            return CompareIntegerToReal(a.integer, b.real);
        if (a.rank == 2 && b.rank == 1)
            return -CompareIntegerToReal(b.integer, a.real);
        // Two empty values, or two numbers without a value, are equal.
        return 0;
    }
    case ValueKind::None:
        break;
    }
    return 0;
}

// Negative when `a` goes first. The placing of the parent entry and of directories is settled
// before the slots are looked at, so a descending sorting does not turn it around.
int TFileComparer::Compare(const Record& a, const Record& b) const noexcept
{
    if (a.file == b.file)
        return 0;
    const bool parentA = (a.flags & kParent) != 0;
    const bool parentB = (b.flags & kParent) != 0;
    // In mode 2 directories are mixed with the files and only the parent entry is put first; in
    // the other modes directories come before files.
    if (m_options.sortFolderMode == 2)
    {
        if (parentA != parentB)
            return parentA ? -1 : 1;
    }
    else
    {
        const bool directoryA = (a.flags & kDirectory) != 0;
        const bool directoryB = (b.flags & kDirectory) != 0;
        if (directoryA != directoryB)
            return directoryA ? -1 : 1;
        if (directoryA)
        {
            if (parentA != parentB)
                return parentA ? -1 : 1;
            // In mode 0 directories are ordered by name, ascending, whatever the sortings say, and
            // two with equal names count as equal.
            if (m_options.sortFolderMode == 0)
            {
                const size_t folderName = m_slots.size();
                return m_names.Compare(m_values[a.values + folderName].text, m_values[b.values + folderName].text);
            }
        }
    }
    // Leads count only if both records have them and they differ. Equal leads prove nothing, as
    // they cover just a part of a text, so the loop below then starts again from the first slot.
    if ((a.flags & b.flags & kHasLead) && (a.lead != b.lead || a.lead2 != b.lead2))
    {
        const int result = a.lead != b.lead ? (a.lead < b.lead ? -1 : 1) : (a.lead2 < b.lead2 ? -1 : 1);
        return m_slots.front().descending ? -result : result;
    }
    for (size_t i = 0; i < m_slots.size(); ++i)
    {
        const Slot& slot = m_slots[i];
        const int result = CompareValue(slot, m_values[a.values + i], m_values[b.values + i]);
        if (result != 0)
            return slot.descending ? -result : result;
    }
    return 0;
}

// The first file of each list stands for the whole list, and `single` for itself: a function is
// dropped if any of these lacks a property it needs. Null or empty arguments, and a file without
// its TFile, narrow nothing. The caller's sortings stay as they are, since a copy is checked.
TDisplayFileSorter::TDisplayFileSorter(const TFileSortings& sortings, const TSortOptions& options,
                                       TDisplayFiles* displayFiles, TDisplayFiles* newDisplayFiles,
                                       const TDisplayFile* single)
{
    TFileSortings checked = sortings;
    const auto check = [&checked](const TDisplayFile* file)
    {
        if (file && file->FSFile())
            CheckSupportedProperties(checked, file->FSFile()->GetAssignedProperties());
    };
    if (displayFiles && displayFiles->Count() > 0)
        check((*displayFiles)[0]);
    if (newDisplayFiles && newDisplayFiles->Count() > 0)
        check((*newDisplayFiles)[0]);
    check(single);
    m_comparer = std::make_unique<TFileComparer>(std::move(checked), options);
}

void TDisplayFileSorter::QuickSort(std::vector<TFileComparer::Record>& records, const TFileComparer& comparer)
{
    if (records.size() < 2)
        return;
    // The partition of the classic quick sort (middle pivot, both ends closing in). The smaller part
    // is sorted by recursion and the larger by the loop, which keeps the stack shallow and changes no
    // result: the parts are disjoint.
    struct Range
    {
        ptrdiff_t left;
        ptrdiff_t right;
    };
    constexpr ptrdiff_t kInsertionRange = 16;
    const auto partition = [&records, &comparer](ptrdiff_t left, ptrdiff_t right)
    {
        ptrdiff_t i = left;
        ptrdiff_t j = right;
        // A copy, because the swaps below may move the pivot's record.
        const TFileComparer::Record pivot = records[static_cast<size_t>((left + right) / 2)];
        do
        {
            // Neither scan tests for the ends of the range. Both stop at records equal to the
            // pivot, and later at records already swapped, so Compare must be consistent or a scan
            // could run out of the range.
            while (comparer.Compare(pivot, records[static_cast<size_t>(i)]) > 0)
                ++i;
            while (comparer.Compare(pivot, records[static_cast<size_t>(j)]) < 0)
                --j;
            if (i <= j)
            {
                std::swap(records[static_cast<size_t>(i)], records[static_cast<size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        // Here j < i: records up to j don't follow the pivot, those from i on don't precede it,
        // and one left between them is already in place. With values 3, 1, 2 the pivot is 1, one
        // swap gives 1, 3, 2, and the result is {0, 1}.
        return Range{j, i};
    };
    // Short ranges are finished by insertion, which is cheaper there; files that compare equal may
    // end in another order than the partition alone would leave them, as in any unstable sort.
    const auto insertion = [&records, &comparer](ptrdiff_t left, ptrdiff_t right)
    {
        for (ptrdiff_t i = left + 1; i <= right; ++i)
        {
            const TFileComparer::Record item = records[static_cast<size_t>(i)];
            ptrdiff_t j = i;
            // Only a strictly smaller item moves on, so equal records keep their order within this
            // step.
            for (; j > left && comparer.Compare(item, records[static_cast<size_t>(j - 1)]) < 0; --j)
                records[static_cast<size_t>(j)] = records[static_cast<size_t>(j - 1)];
            records[static_cast<size_t>(j)] = item;
        }
    };
    const auto sort = [&partition, &insertion](auto& self, ptrdiff_t left, ptrdiff_t right) -> void
    {
        // Ranges of up to 17 records leave the loop and go to the insertion.
        while (right - left > kInsertionRange)
        {
            const Range split = partition(left, right);
            // With 0 to 99 split into {29, 30}, the recursion takes 0 to 29 and the loop goes on
            // with 30 to 99. Each recursion gets less than about half of its range, so the depth
            // grows with the logarithm of the count.
            if (split.left - left < right - split.right)
            {
                if (left < split.left)
                    self(self, left, split.left);
                left = split.right;
            }
            else
            {
                if (split.right < right)
                    self(self, split.right, right);
                right = split.left;
            }
        }
        if (left < right)
            insertion(left, right);
    };
    sort(sort, 0, static_cast<ptrdiff_t>(records.size()) - 1);
}

// Sorts records and then writes their file pointers back into the same list, so the files
// themselves neither move nor change owner.
void TDisplayFileSorter::SortAll(TDisplayFiles& displayFiles)
{
    std::vector<TDisplayFile*>& list = displayFiles.List();
    if (list.size() < 2)
        return;
    std::vector<TFileComparer::Record> records = m_comparer->PrepareAll(list);
    m_comparer->SkipSharedLeads(records);
    QuickSort(records, *m_comparer);
    for (size_t i = 0; i < records.size(); ++i)
        list[i] = records[i].file;
}

// Binary search in files[lo..hi], which must be sorted and not empty, as the first file is read
// before any test. Returns the last comparison and where it was made: above 0 the item belongs
// right after `mid`, below 0 right before it, and 0 means that `mid` is an equal file, not
// necessarily the first. If the item belongs between 1 and 2 of 0 to 4, the search visits 2, 0 and
// 1 and returns {1, 1}, hence position 2.
std::pair<int, int> TDisplayFileSorter::Search(const TFileComparer::Record& item, const TDisplayFiles& files, int lo,
                                               int hi)
{
    int result = 0;
    int mid = lo;
    do
    {
        mid = lo + (hi - lo) / 2;
        result = m_comparer->Compare(item, m_comparer->Prepare(files[mid]));
        if (result < 0)
            hi = mid - 1;
        else if (result == 0)
            break;
        else
            lo = mid + 1;
    } while (hi >= lo);
    return {result, mid};
}

// The scan puts the file before the first one it doesn't follow, or at the end, and works even in
// a list that is not in this order. The binary search needs a sorted list but prepares far fewer
// files in a long one.
void TDisplayFileSorter::PlaceSingle(TDisplayFile* displayFile, TDisplayFiles& displayFiles, bool insertByScan)
{
    const TFileComparer::Record item = m_comparer->Prepare(displayFile);
    int position = displayFiles.Count();
    if (insertByScan)
    {
        for (int i = 0; i < displayFiles.Count(); ++i)
            if (m_comparer->Compare(item, m_comparer->Prepare(displayFiles[i])) <= 0)
            {
                position = i;
                break;
            }
    }
    else if (displayFiles.Count() == 0)
    {
        position = 0;
    }
    else
    {
        const auto [result, mid] = Search(item, displayFiles, 0, displayFiles.Count() - 1);
        position = result > 0 ? mid + 1 : mid;
    }
    displayFiles.Insert(position, displayFile);
}

// Sorts `newDisplayFiles` as a side effect, unless it has fewer than two files, and leaves its
// pointers in it, so both lists refer to the new files afterwards.
void TDisplayFileSorter::Merge(TDisplayFiles& newDisplayFiles, TDisplayFiles& displayFiles)
{
    if (newDisplayFiles.Count() == 0)
        return;
    // Tested before either list is touched; with two owners the same files would be freed twice.
    if (newDisplayFiles.OwnsObjects() && displayFiles.OwnsObjects())
        throw std::invalid_argument("The new display files would belong to two lists");
    if (newDisplayFiles.Count() == 1)
    {
        PlaceSingle(newDisplayFiles[0], displayFiles, false);
        return;
    }
    SortAll(newDisplayFiles);
    const std::vector<TDisplayFile*>& added = newDisplayFiles.List();
    std::vector<TDisplayFile*>& target = displayFiles.List();
    if (target.empty())
    {
        target = added;
        return;
    }

    // A few new files are placed by binary searches; many are merged in one pass, which gives the
    // same order (each new file goes before the first old one it doesn't follow).
    const size_t n = target.size();
    const size_t m = added.size();
    // Roughly the number of comparisons the searches would take. For 1000 old files the factor is
    // 10: 50 new ones cost 500 and are searched for, 100 cost 1000 and are merged.
    const size_t searchCost = m * static_cast<size_t>(std::log2(static_cast<double>(n)) + 1);
    if (searchCost < n)
    {
        int lo = 0;
        int hi = static_cast<int>(n) - 1;
        for (size_t k = 0; k < m; ++k)
        {
            const TFileComparer::Record item = m_comparer->Prepare(added[k]);
            const auto [result, mid] = Search(item, displayFiles, lo, hi);
            const int position = result > 0 ? mid + 1 : mid;
            // This file goes after the last one in the list, and the remaining new files, being
            // sorted, don't precede it, so they are all appended at once.
            if (position > hi)
            {
                target.insert(target.end(), added.begin() + static_cast<ptrdiff_t>(k), added.end());
                return;
            }
            target.insert(target.begin() + position, added[k]);
            // The next new file can't belong before this one, so the search starts after it. `hi`
            // grows with the list and stays its last index, which also keeps `lo` from passing it.
            lo = position + 1;
            hi = hi + 1;
        }
        return;
    }
    // Prepared again rather than taken from SortAll, whose records may have shifted leads that
    // can't be compared with those of the old files.
    const std::vector<TFileComparer::Record> old = m_comparer->PrepareAll(target);
    const std::vector<TFileComparer::Record> fresh = m_comparer->PrepareAll(added);
    std::vector<TDisplayFile*> merged;
    merged.reserve(n + m);
    size_t i = 0;
    for (const TFileComparer::Record& item : fresh)
    {
        // Old files go first only while the new one strictly follows them, so a new file lands
        // before its equals.
        while (i < n && m_comparer->Compare(item, old[i]) > 0)
            merged.push_back(old[i++].file);
        merged.push_back(item.file);
    }
    for (; i < n; ++i)
        merged.push_back(old[i].file);
    target.swap(merged);
}

// Puts one file, whose values may have changed, back in its place; the rest of the list must still
// be in order. The neighbours show which side to search, and an index out of range is ignored.
void TDisplayFileSorter::MoveSingle(int index, TDisplayFiles& displayFiles)
{
    const int last = displayFiles.Count() - 1;
    if (index < 0 || index > last)
        return;
    const TFileComparer::Record item = m_comparer->Prepare(displayFiles[index]);
    int result = 0;
    int position = index;
    if (index > 0 && m_comparer->Compare(item, m_comparer->Prepare(displayFiles[index - 1])) < 0)
    {
        // The only file before it has just been compared, so no search is needed and `result`
        // stays 0, which skips the correction below.
        if (index == 1)
            position = 0;
        else
            std::tie(result, position) = Search(item, displayFiles, 0, index - 1);
    }
    else if (index == last || m_comparer->Compare(item, m_comparer->Prepare(displayFiles[index + 1])) <= 0)
    {
        // It fits between its neighbours, or is the last and doesn't precede the one before it.
        // Testing for `last` first keeps the read at index + 1 inside the list.
        return;
    }
    else if (index + 1 == last)
    {
        position = last;
    }
    else
    {
        std::tie(result, position) = Search(item, displayFiles, index + 1, last);
    }
    // Turns the search result into the file's final index, counted with the file taken out of its
    // old place. Moving from 1 with the result {-1, 4}, it goes before the file at 4; files 2 and
    // 3 slide down, so it ends at 3. Towards the front nothing slides down, and "after `position`"
    // is simply one more.
    if (result != 0)
    {
        if (position > index && result < 0)
            --position;
        else if (position <= index && result > 0)
            ++position;
    }
    std::vector<TDisplayFile*>& list = displayFiles.List();
    // Rotating just the stretch between the old and the new place shifts the files there by one
    // and keeps their order, without an erase and an insert.
    if (position < index)
        std::rotate(list.begin() + position, list.begin() + index, list.begin() + index + 1);
    else if (position > index)
        std::rotate(list.begin() + index, list.begin() + index + 1, list.begin() + position + 1);
}

// The static functions each build a sorter for one call, with the options as they are set at that
// moment.
void TDisplayFileSorter::Sort(TDisplayFiles& displayFiles, const TFileSortings& sortings)
{
    TDisplayFileSorter sorter(sortings, TSortOptions::FromSettings(), &displayFiles, nullptr, nullptr);
    sorter.SortAll(displayFiles);
}

void TDisplayFileSorter::InsertSort(TDisplayFiles& newDisplayFiles, TDisplayFiles& displayFiles,
                                    const TFileSortings& sortings)
{
    TDisplayFileSorter sorter(sortings, TSortOptions::FromSettings(), &displayFiles, &newDisplayFiles, nullptr);
    sorter.Merge(newDisplayFiles, displayFiles);
}

// The new file is passed as `single` too, so a function it has no property for is dropped even
// when the list's first file has it; for an empty list it is the only sample.
void TDisplayFileSorter::InsertSingle(TDisplayFile* displayFile, TDisplayFiles& displayFiles,
                                      const TFileSortings& sortings, bool insertByScan)
{
    TDisplayFileSorter sorter(sortings, TSortOptions::FromSettings(), &displayFiles, nullptr, displayFile);
    sorter.PlaceSingle(displayFile, displayFiles, insertByScan);
}

// To be called after the file at `index` has changed, one file at a time: with two files out of
// place the searches could go wrong.
void TDisplayFileSorter::ResortSingle(int index, TDisplayFiles& displayFiles, const TFileSortings& sortings)
{
    TDisplayFileSorter sorter(sortings, TSortOptions::FromSettings(), &displayFiles, nullptr, nullptr);
    sorter.MoveSingle(index, displayFiles);
}

} // namespace fileviews
