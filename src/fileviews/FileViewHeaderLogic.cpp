/*
 * Works out what the header and footer show from plain values, without touching a window: text
 * widths come in through a callback, sortings and files as arguments, and each function returns a
 * new value and leaves its inputs as they were. The fixed header's functions share one table that
 * ties a section's index to its sort function, so the arrows and the clicks agree on what a
 * section means. The footer takes two steps: the files are counted first, and the counts become
 * text afterwards.
 */
#include "fileviews/FileViewHeaderLogic.h"

#include "fileviews/DisplayFile.h"
#include "foundation/SizeFormat.h"
#include "platform/rtl/Format.h"

namespace fileviews
{

using namespace filesources;

const std::array<TFileFunction, kFixedHeaderSectionCount> kFixedHeaderFunctions = {
    fsfNameNoExtension, fsfExtension, fsfSize, fsfModificationTime, fsfAttr};

TPathHighlight ComputePathHighlight(std::string_view text, int32_t mouseX, int32_t leftSpacing,
                                    const TTextWidthFunction& textWidth)
{
    TPathHighlight result;
    size_t partStart = 0;
    // In "\\server\share\x" the scan starts at "server", but the folder is cut from the start of
    // the text, so it is "\\server" with its backslashes.
    while (partStart < text.size() && text[partStart] == '\\')
        ++partStart;
    // The last character never ends a part, so a root such as "C:\" has none.
    for (size_t end = partStart + 1; end + 1 < text.size(); ++end)
    {
        if (text[end] != '\\')
            continue;
        const std::string_view part = text.substr(partStart, end - partStart);
        const int32_t width = textWidth(part);
        // The right edge is measured over the whole prefix and the left edge is taken back from
        // it. With 7 pixels a character and a spacing of 3, "Users" in "C:\Users\Docs" ends at 8 *
        // 7 + 3 = 59 and starts at 59 - 35 = 24; both edges count as hits.
        const int32_t right = textWidth(text.substr(0, end)) + leftSpacing;
        const int32_t left = right - width;
        if (left <= mouseX && mouseX <= left + width)
        {
            if (part != "..")
            {
                result.start = left;
                result.text = std::string(part);
                result.selectedDir = std::string(text.substr(0, end));
            }
            // A hit on ".." ends the search too, with start still -1 and no folder.
            return result;
        }
        partStart = end + 1;
    }
    return result;
}

std::array<TSortDirection, kFixedHeaderSectionCount> FixedHeaderDirections(const TFileSortings& sortings)
{
    std::array<TSortDirection, kFixedHeaderSectionCount> directions{};
    for (int section = 0; section < kFixedHeaderSectionCount; ++section)
    {
        const TFileFunction own = kFixedHeaderFunctions[static_cast<size_t>(section)];
        for (const TFileSorting& sorting : sortings)
        {
            // Only the first function of a sorting is compared with the section, and the first
            // sorting that matches gives the arrow.
            if (sorting.SortFunctions.empty())
                continue;
            const TFileFunction first = sorting.SortFunctions.front();
            if (first == own || (first == fsfName && own == fsfNameNoExtension))
            {
                directions[static_cast<size_t>(section)] = sorting.SortDirection;
                break;
            }
        }
    }
    return directions;
}

int SortImageIndex(TSortDirection direction)
{
    switch (direction)
    {
    case sdAscending:
        return 0;
    case sdDescending:
        return 1;
    default:
        return -1;
    }
}

TSortDirection DefaultSortDirection(const TFileFunctions& functions)
{
    if (functions.empty())
        return sdAscending;
    switch (functions.front())
    {
    case fsfSize:
    case fsfModificationTime:
    case fsfCreationTime:
    case fsfLastAccessTime:
        return sdDescending;
    default:
        return sdAscending;
    }
}

TFileSortings FixedHeaderSectionClick(const TFileSortings& sortings, int section, bool shiftOrCtrl)
{
    TFileSortings result = sortings;
    if (section < 0 || section >= kFixedHeaderSectionCount)
        return result;
    const TFileFunctions functions = {kFixedHeaderFunctions[static_cast<size_t>(section)]};
    TSortDirection direction = DefaultSortDirection(functions);
    if (!shiftOrCtrl)
    {
        // Looked up before the list is cleared. A size section held descending comes back as the
        // only sorting, ascending; one not held yet keeps its default, descending.
        const TSortDirection held = GetSortDirection(result, functions);
        if (held != sdNone)
            direction = ReverseSortDirection(held);
        result.clear();
    }
    AddOrUpdateSorting(result, functions, direction);
    return result;
}

TFooterCounts CountFooterFiles(const TDisplayFiles& files)
{
    TFooterCounts counts;
    for (int i = 0; i < files.Count(); ++i)
    {
        const TDisplayFile& file = *files[i];
        const TFile* fsFile = file.FSFile();
        if (fsFile == nullptr || !fsFile->IsNameValid())
            continue;
        if (fsFile->IsDirectory())
        {
            ++counts.folders;
            counts.selectedFolders += file.Selected ? 1 : 0;
        }
        else
        {
            ++counts.files;
            counts.selectedFiles += file.Selected ? 1 : 0;
        }
        // Folders count once their size was calculated.
        if (const TFileSizeProperty* size = fsFile->GetSizeProperty(); size != nullptr && size->GetValue() >= 1)
        {
            counts.size += size->GetValue();
            if (file.Selected)
                counts.selectedSize += size->GetValue();
        }
    }
    return counts;
}

std::string FormatFooterCounts(const TFooterCounts& counts)
{
    using foundation::SizeContext;
    // The arguments stand in the order of the placeholders, selected before total in each pair:
    // sizes as text for %s, counts as numbers for %d.
    return rtl::Format(rsMsgSelected.Text(),
                       {rtl::FormatArg(foundation::FormatSizeForContext(counts.selectedSize, SizeContext::Footer)),
                        rtl::FormatArg(foundation::FormatSizeForContext(counts.size, SizeContext::Footer)),
                        rtl::FormatArg(counts.selectedFiles), rtl::FormatArg(counts.files),
                        rtl::FormatArg(counts.selectedFolders), rtl::FormatArg(counts.folders)});
}

} // namespace fileviews
