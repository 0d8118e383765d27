// The rules of the columns view that need no window: which header cells show a sort arrow, what a
// click on a title does to the sort order, the popup of column sets, the properties the columns
// need, the lines of the file-details export, where the cursor row scrolls to and where the rename
// editor and the icon sit in a row.
#pragma once

#include "filesources/FileProperty.h"
#include "fileviews/FileSorting.h"
#include "platform/framework/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace filesources
{
class TFile;
}

namespace fileviews
{

class TPanelColumnsClass;
class TPanelColumnsList;

// The arrow each column title shows. A sorting by a function no column shows lands on the column
// that holds the missing half or the whole: a sort by name on the name and extension columns of a
// set that splits them, a sort by extension or by name without extension on a name column.
std::vector<TSortDirection> ColumnsSortDirections(const TPanelColumnsClass& set, const TFileSortings& sortings);

// The sortings after a click on the title of `column`; none when the set has no such column or the
// column shows no function. A plain click sorts by that column alone (again: reversed); with Shift
// or Ctrl (`addKey`) the column is added to the keys, and a repeated one reverses.
std::optional<TFileSortings> SortingsAfterHeaderClick(const TPanelColumnsClass& set, int column,
                                                      const TFileSortings& sortings, bool addKey);

constexpr int kConfigureColumnsTag = 1001;

struct TColumnsMenuItem
{
    std::string caption; // "-" for a separator
    int tag = 0;         // the set's index in the list, kConfigureColumnsTag, or -1 for a separator
    bool checked = false;
    bool IsSeparator() const { return caption == "-"; }
};

// "<General>", or for a file-system plug-in ("wfx://" addresses) its name.
std::string ColumnsFileSystemOf(std::string_view currentAddress);
// The header popup: the sets of the view's file system in list order, for a plug-in then a
// separator and the general sets, then a separator and the item that opens the options. The check
// mark compares with the letter case, file systems without it.
std::vector<TColumnsMenuItem> ColumnsMenuItems(const TPanelColumnsList& list, std::string_view currentAddress,
                                               std::string_view columnSetName, std::string_view configureCaption);

struct TColumnsProperties
{
    filesources::TFilePropertiesTypes needed;
    int nameColumn = -1; // the first column showing the name or the name without extension
    int extColumn = -1;  // the first column showing the extension
};
// Name, size, attributes, modification time and link, with what every column's functions need.
TColumnsProperties ColumnsNeededProperties(const TPanelColumnsClass& set);
// The property types 0 to 13 of `types`: plug-in fields are fetched again after they are dropped.
filesources::TFilePropertiesTypes WithoutVariantProperties(const filesources::TFilePropertiesTypes& types);
// Whether `types` holds every type of `other`.
bool ContainsAllProperties(const filesources::TFilePropertiesTypes& types,
                           const filesources::TFilePropertiesTypes& other);
// The function strings of all columns, joined without separator.
std::string JoinedFunctionStrings(const TPanelColumnsClass& set);

// One line of the file-details export: the column texts separated by tabs; none for no columns.
std::optional<std::string> FileDetailsLine(const std::vector<std::string>& columnTexts);
// The lines joined by CR LF, without one after the last.
std::string JoinFileDetailsLines(const std::vector<std::string>& lines);

// The footer's long name of a file: folders (and links to them) in the folder brackets with
// "DirBrackets", a link followed by " -> " and its target when the file knows it.
std::string LongFileNameInStatus(const filesources::TFile& file, bool dirBrackets, std::string_view folderPrefix,
                                 std::string_view folderPostfix);

// The top row that shows `row`: a row above the first fully shown one becomes the top row, a row
// below the last fully shown one becomes the last fully shown; otherwise the top row stays.
int TopRowShowing(int row, int topRow, int firstFullyShown, int lastFullyShown);

// The icon of a file in its row's first cell, vertically centred, 2 pixels from the left.
framework::Rect ColumnsIconRect(const framework::Rect& cell, int iconSize);

struct TRenameEditPlacement
{
    framework::Rect nameCell; // the name column's cell in the cursor row
    bool nameInFirstColumn = false;
    bool iconsShown = false;
    int iconSize = 0;
    std::optional<int> extWidth; // the extension column's width when it follows the name column
    bool showButton = false;     // "InplaceRenameButton"
    int buttonWidth = 0;
    int gridClientWidth = 0;
};
// The rename editor over the name cell, 2 pixels taller above and below, right of the icon, over
// the extension column beside it, and wide enough for its button where the grid has room.
framework::Rect RenameEditBounds(const TRenameEditPlacement& placement);

} // namespace fileviews
