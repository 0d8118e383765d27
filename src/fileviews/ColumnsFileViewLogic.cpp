/*
 * Turns a column set, the current sortings and a file's data into plain values: arrows, a new sort
 * order, menu items, property types, export text and rectangles. The functions keep no state and
 * return their results by value, so a caller applies them itself. Sorting goes through two of
 * them: SortingsAfterHeaderClick makes the new sortings, and ColumnsSortDirections works out from
 * sortings which titles get an arrow. Column numbers are indexes into the set, and -1 stands for
 * no column.
 */
#include "fileviews/ColumnsFileViewLogic.h"

#include "config/TextHelpers.h"
#include "filesources/File.h"
#include "filesources/FileFunctions.h"
#include "fileviews/ColumnSets.h"

namespace fileviews
{

using filesources::fsfExtension;
using filesources::fsfModificationTime;
using filesources::fsfName;
using filesources::fsfNameNoExtension;

namespace
{

// The first column without an arrow yet that shows `function`; -1 when none.
int FirstFreeColumnShowing(const std::vector<TFileFunctions>& functions, const std::vector<TSortDirection>& directions,
                           TFileFunction function)
{
    // Both vectors must have one entry per column. Skipping columns that have an arrow keeps a
    // fallback from overwriting the direction an earlier key gave.
    for (size_t i = 0; i < functions.size(); ++i)
        if (directions[i] == sdNone && HasSortFunction(functions[i], function))
            return static_cast<int>(i);
    return -1;
}

std::vector<TFileFunctions> AllColumnFunctions(const TPanelColumnsClass& set)
{
    std::vector<TFileFunctions> functions;
    for (int i = 0; i < set.GetCount(); ++i)
        functions.push_back(set.GetColumnFunctions(i));
    return functions;
}

} // namespace

std::vector<TSortDirection> ColumnsSortDirections(const TPanelColumnsClass& set, const TFileSortings& sortings)
{
    const std::vector<TFileFunctions> functions = AllColumnFunctions(set);
    std::vector<TSortDirection> directions(functions.size(), sdNone);
    // Takes -1 and does nothing, so the result of a failed search can be passed straight in.
    const auto give = [&](int column, TSortDirection direction)
    {
        if (column >= 0)
            directions[static_cast<size_t>(column)] = direction;
    };
    for (const TFileSorting& sorting : sortings)
        for (TFileFunction function : sorting.SortFunctions)
        {
            // A column showing the function itself comes first, with or without an arrow: when two
            // keys land on the same column, the later one sets its direction.
            int shown = -1;
            for (size_t i = 0; i < functions.size() && shown < 0; ++i)
                if (HasSortFunction(functions[i], function))
                    shown = static_cast<int>(i);
            if (shown >= 0)
                give(shown, sorting.SortDirection);
            else if (function == fsfName)
            {
                // With columns name without extension, extension and size, a descending sort by
                // fsfName finds no exact column and puts a descending arrow on columns 0 and 1.
                give(FirstFreeColumnShowing(functions, directions, fsfNameNoExtension), sorting.SortDirection);
                give(FirstFreeColumnShowing(functions, directions, fsfExtension), sorting.SortDirection);
            }
            else if (function == fsfExtension || function == fsfNameNoExtension)
                give(FirstFreeColumnShowing(functions, directions, fsfName), sorting.SortDirection);
        }
    return directions;
}

std::optional<TFileSortings> SortingsAfterHeaderClick(const TPanelColumnsClass& set, int column,
                                                      const TFileSortings& sortings, bool addKey)
{
    if (column < 0 || column >= set.GetCount())
        return std::nullopt;
    const TFileFunctions functions = set.GetColumnFunctions(column);
    if (functions.empty())
        return std::nullopt;
    // Sizes and times are wanted largest and newest first.
    const TFileFunction first = functions.front();
    // The first function alone decides: a column showing size and then name starts descending.
    const bool descendingFirst = first == filesources::fsfSize || first == fsfModificationTime ||
                                 first == filesources::fsfCreationTime || first == filesources::fsfLastAccessTime;
    const TSortDirection defaultDirection = descendingFirst ? sdDescending : sdAscending;
    TFileSortings result = sortings;
    TSortDirection direction = defaultDirection;
    if (!addKey)
    {
        // The direction has to be read before the list is cleared. A first click on a size column
        // gives descending, the next one ascending; a name column goes the other way round.
        const TSortDirection current = GetSortDirection(result, functions);
        direction = current == sdNone ? defaultDirection : ReverseSortDirection(current);
        result.clear();
    }
    // When a key is added the default direction is passed, not a reversed one; a key already in
    // the list is left to AddOrUpdateSorting.
    AddOrUpdateSorting(result, functions, direction);
    return result;
}

std::string ColumnsFileSystemOf(std::string_view currentAddress)
{
    constexpr std::string_view kPluginPrefix = "wfx://";
    if (currentAddress.starts_with(kPluginPrefix))
        return std::string(currentAddress.substr(kPluginPrefix.size()));
    return std::string(kGeneralFileSystem);
}

std::vector<TColumnsMenuItem> ColumnsMenuItems(const TPanelColumnsList& list, std::string_view currentAddress,
                                               std::string_view columnSetName, std::string_view configureCaption)
{
    std::vector<TColumnsMenuItem> items;
    // The tag is the index in the whole list, not the place in the menu, because sets of other
    // file systems are left out and the two numbers drift apart.
    const auto addSetsOf = [&](std::string_view fileSystem)
    {
        for (int i = 0; i < list.Count(); ++i)
        {
            const TPanelColumnsClass& set = *list.SetAt(i);
            if (config::SameTextAscii(set.FileSystem, fileSystem))
                items.push_back({set.Name, i, set.Name == columnSetName});
        }
    };
    if (list.Count() > 0)
    {
        const std::string fileSystem = ColumnsFileSystemOf(currentAddress);
        addSetsOf(fileSystem);
        // A view on the general file system has its sets already; a second pass would list them
        // twice.
        if (!config::SameTextAscii(fileSystem, kGeneralFileSystem))
        {
            // A plug-in without sets of its own gets no separator here, so the menu does not begin
            // with one.
            if (!items.empty())
                items.push_back({"-", -1, false});
            addSetsOf(kGeneralFileSystem);
        }
    }
    // When the plug-in has sets but there are no general ones, the last item is already a
    // separator and a second is not added. An empty list leaves just the configure item.
    if (!items.empty() && !items.back().IsSeparator())
        items.push_back({"-", -1, false});
    items.push_back({std::string(configureCaption), kConfigureColumnsTag, false});
    return items;
}

TColumnsProperties ColumnsNeededProperties(const TPanelColumnsClass& set)
{
    TColumnsProperties result;
    result.needed = {filesources::fpName, filesources::fpSize, filesources::fpAttributes,
                     filesources::fpModificationTime, filesources::fpLink};
    for (int i = 0; i < set.GetCount(); ++i)
        for (TFileFunction function : set.GetColumnFunctions(i))
        {
            result.needed += filesources::GetFilePropertyTypes(function);
            // The two tests are independent, so a column showing both name and extension becomes
            // both nameColumn and extColumn. The checks for a negative number keep the first
            // match.
            if (result.nameColumn < 0 && (function == fsfName || function == fsfNameNoExtension))
                result.nameColumn = i;
            if (result.extColumn < 0 && function == fsfExtension)
                result.extColumn = i;
        }
    return result;
}

filesources::TFilePropertiesTypes WithoutVariantProperties(const filesources::TFilePropertiesTypes& types)
{
    filesources::TFilePropertiesTypes fixed;
    // Copies the fixed types one by one, so types numbered from kFixedFilePropertyCount up drop
    // out.
    for (int type = 0; type < filesources::kFixedFilePropertyCount; ++type)
        if (types.Contains(static_cast<filesources::TFilePropertyType>(type)))
            fixed.Include(static_cast<filesources::TFilePropertyType>(type));
    return fixed;
}

bool ContainsAllProperties(const filesources::TFilePropertiesTypes& types,
                           const filesources::TFilePropertiesTypes& other)
{
    // The difference holds what `other` has and `types` lacks; an empty `other` is therefore
    // contained in any set.
    return (other - types).IsEmpty();
}

std::string JoinedFunctionStrings(const TPanelColumnsClass& set)
{
    std::string joined;
    for (int i = 0; i < set.GetCount(); ++i)
        joined += set.GetColumnFuncString(i);
    return joined;
}

std::optional<std::string> FileDetailsLine(const std::vector<std::string>& columnTexts)
{
    if (columnTexts.empty())
        return std::nullopt;
    std::string line = columnTexts.front();
    // An empty text keeps its tab, so the fields stay in their columns: "a", "" and "5" give a,
    // two tabs and 5.
    for (size_t i = 1; i < columnTexts.size(); ++i)
        line += '\t' + columnTexts[i];
    return line;
}

std::string JoinFileDetailsLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (i > 0)
            text += "\r\n";
        text += lines[i];
    }
    return text;
}

std::string LongFileNameInStatus(const filesources::TFile& file, bool dirBrackets, std::string_view folderPrefix,
                                 std::string_view folderPostfix)
{
    const std::string name = file.GetName();
    const filesources::TFileLinkProperty* link = file.GetLinkProperty();
    const auto bracketed = [&](std::string_view text)
    { return std::string(folderPrefix) + std::string(text) + std::string(folderPostfix); };
    // Tested before the plain link so that the target gets the brackets too: with "[" and "]" a
    // link reads "[docs] -> [data]". Without a link property just the name is returned.
    if (dirBrackets && file.IsLinkToDirectory())
        return bracketed(name) + (link ? " -> " + bracketed(link->GetLinkTo()) : std::string());
    if (file.IsLink())
        return name + (link ? " -> " + link->GetLinkTo() : std::string());
    if (dirBrackets && file.IsDirectory())
        return bracketed(name);
    return name;
}

int TopRowShowing(int row, int topRow, int firstFullyShown, int lastFullyShown)
{
    if (row < firstFullyShown)
        return row;
    // With rows 10 to 19 fully shown, row 25 gives 25 - 9 = 16, and rows 16 to 25 are shown. This
    // counts on rows of equal height.
    if (row > lastFullyShown)
        return row - (lastFullyShown - firstFullyShown);
    return topRow;
}

// Has to match the place where TDrawGridEx::DrawNameCell draws the icon. A 16 pixel icon in a 20
// pixel row starts 2 pixels below the cell's top.
framework::Rect ColumnsIconRect(const framework::Rect& cell, int iconSize)
{
    const int left = cell.left + 2;
    const int top = cell.top + (cell.Height() - iconSize) / 2;
    return {left, top, left + iconSize, top + iconSize};
}

framework::Rect RenameEditBounds(const TRenameEditPlacement& placement)
{
    framework::Rect bounds = placement.nameCell;
    bounds.top -= 2;
    bounds.bottom += 2;
    if (placement.iconsShown && placement.nameInFirstColumn)
        bounds.left += placement.iconSize + 2;
    if (placement.extWidth)
        bounds.right += *placement.extWidth;
    // Tested last, against the right edge with the extension column already added. A name cell
    // ending at 200 with a 50 pixel extension column ends at 250, and a 20 pixel button is added
    // if the grid is at least 270 wide.
    if (placement.showButton && bounds.right + placement.buttonWidth <= placement.gridClientWidth)
        bounds.right += placement.buttonWidth;
    return bounds;
}

} // namespace fileviews
