// The decisions of the bars around a file list, apart from their windows: which part of a path line
// lies under the mouse and what folder it stands for, how the fixed sort header shows and changes a
// view's sortings, and the status footer's counts.
#pragma once

#include "fileviews/FileSorting.h"
#include "foundation/ResourceStrings.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace fileviews
{

using TTextWidthFunction = std::function<int32_t(std::string_view text)>;

struct TPathHighlight
{
    int32_t start = -1; // x where the highlighted part starts; -1: nothing highlighted
    std::string text;   // the part
    std::string selectedDir;

    bool operator==(const TPathHighlight&) const = default;
};

// The path part under `mouseX`. Parts run between backslashes; leading backslashes belong to the
// first part (a UNC server), the last component and the ".." gap of a shortened path never count.
TPathHighlight ComputePathHighlight(std::string_view text, int32_t mouseX, int32_t leftSpacing,
                                    const TTextWidthFunction& textWidth);

constexpr int kFixedHeaderSectionCount = 5;
// Name, Ext, Size, Date, Attr.
extern const std::array<TFileFunction, kFixedHeaderSectionCount> kFixedHeaderFunctions;

// The arrow each section shows: a sorting by the section's function, a sorting by the full name
// counting for the Name section.
std::array<TSortDirection, kFixedHeaderSectionCount> FixedHeaderDirections(const TFileSortings& sortings);
// -1 none, 0 ascending, 1 descending.
int SortImageIndex(TSortDirection direction);
// Sizes and times start descending, everything else ascending.
TSortDirection DefaultSortDirection(const TFileFunctions& functions);
// The sortings after a click on `section`: alone it turns the section's sorting round (or starts it
// in its default direction) and drops the others; with Shift or Ctrl it adds to them.
TFileSortings FixedHeaderSectionClick(const TFileSortings& sortings, int section, bool shiftOrCtrl);

inline const foundation::ResourceString rsMsgLoadingFileList{"ulng.rsmsgloadingfilelist", "Loading file list..."};
inline const foundation::ResourceString rsMsgNoFiles{"ulng.rsmsgnofiles", "No files"};
inline const foundation::ResourceString rsMsgSelected{"ulng.rsmsgselected",
                                                      "Selected: %s of %s, files: %d of %d, folders: %d of %d"};

class TDisplayFiles;

// One pass over the shown files, ".." left out; sizes count where the property is there and at least 1.
struct TFooterCounts
{
    int32_t files = 0, folders = 0, selectedFiles = 0, selectedFolders = 0;
    int64_t size = 0, selectedSize = 0;
};
TFooterCounts CountFooterFiles(const TDisplayFiles& files);
// The counts line, sizes in the footer's format.
std::string FormatFooterCounts(const TFooterCounts& counts);

} // namespace fileviews
