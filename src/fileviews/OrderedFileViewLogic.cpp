/*
 * Works out selection ranges, the quick-search walk and the fallback cursor by index arithmetic
 * over an IOrderedFileList, touching no control. A range step marks only the difference between
 * the old end and the new one, so anchor, end and state have to survive from one step to the next.
 * The search marks files and moves the cursor through the same interface, while the fallback rule
 * needs only the request and the file count.
 */
#include "fileviews/OrderedFileViewLogic.h"

#include "fileviews/FileListFilter.h"
#include "foundation/PathUtils.h"
#include "foundation/TextCompare.h"
#include "platform/rtl/Exceptions.h"

namespace fileviews
{

// When the end crosses the anchor, the far side is undone first. With start 5, end 8 and newEnd 3,
// files 6 to 8 get !state, end becomes 5, then files 3 and 4 get state. Undone files get the
// opposite of state, not the selection they had before the range.
void TRangeSelection::SelectRange(IOrderedFileList& files, int newEnd)
{
    // A range of one file may not have marked its anchor yet, and the branches below never touch
    // it.
    if (start == end)
        files.MarkFile(start, state);
    if (end == newEnd)
        return;
    if (start > newEnd)
    {
        if (end > start)
        {
            files.MarkFiles(start + 1, end, !state);
            end = start;
        }
        if (end < newEnd)
            files.MarkFiles(end, newEnd - 1, !state);
        else if (end > newEnd)
            files.MarkFiles(newEnd, end - 1, state);
    }
    else
    {
        if (end < start)
        {
            files.MarkFiles(end, start - 1, !state);
            end = start;
        }
        if (end < newEnd)
            files.MarkFiles(end + 1, newEnd, state);
        else if (end > newEnd)
            files.MarkFiles(newEnd + 1, end, !state);
    }
    end = newEnd;
}

void TRangeSelection::SelectRangeByKey(IOrderedFileList& files, uint16_t key, int newIndex)
{
    // With the anchor at 2, Down towards index 3 ends the range at 2 and leaves 3 unmarked. In a
    // list of ten, Down onto index 9 keeps 9, as no further step could include it.
    const auto towardsAnchor = [this](int index) {
        return index < start ? index + 1 : index > start ? index - 1 : index;
    };
    switch (key)
    {
    case rkPageUp:
    case rkLeft:
    case rkUp:
        if (newIndex > 0)
            newIndex = towardsAnchor(newIndex);
        break;
    case rkPageDown:
    case rkRight:
    case rkDown:
        if (newIndex < files.Count() - 1)
            newIndex = towardsAnchor(newIndex);
        break;
    case rkEnd:
    case rkHome:
        break;
    default:
        return;
    }
    SelectRange(files, newIndex);
}

void TRangeSelection::UpdateState(const IOrderedFileList& files)
{
    if (selecting || start < 0 || start >= files.Count())
        return;
    const bool unselected = !files.IsSelected(start);
    // The anchor is given up once its file no longer carries the state or the range spans more
    // than one file, so the next range grows from the cursor.
    if (unselected == state || start != end)
    {
        start = files.ActiveIndex();
        end = start;
    }
    state = unselected;
}

void TRangeSelection::CursorMoved(const IOrderedFileList& files, int index)
{
    if (selecting)
        return;
    start = index;
    end = index;
    UpdateState(files);
}

namespace
{

int Step(int index, int count, bool forward) noexcept
{
    if (forward)
        return index + 1 < count ? index + 1 : 0;
    return index > 0 ? index - 1 : count - 1;
}

bool ItemsAllow(const IOrderedFileList& files, int index, TQuickSearchItems items)
{
    switch (items)
    {
    case qsiFiles:
        return !files.IsDirectory(index);
    case qsiDirectories:
        return files.IsDirectory(index);
    default:
        return true;
    }
}

bool SameName(std::string_view a, std::string_view b)
{
    return foundation::CompareTextByOptions(a, b, false, false, foundation::CaseSensitivity::IgnoreCase) == 0;
}

} // namespace

void QuickSearchFiles(IOrderedFileList& files, std::string_view text, const TSearchFilterOptions& options,
                      bool selectFile)
{
    const int count = files.Count();
    if (count == 0)
        return;
    int index = files.ActiveIndex();
    if (index < 0 || index >= count)
    {
        index = 0;
        selectFile = false;
    }
    int selectionStart = -1;
    bool newState = false;
    if (selectFile)
    {
        selectionStart = index;
        newState = !files.IsSelected(index);
        files.MarkFile(index, newState);
    }
    // Next and previous start one step past the cursor, so the cursor file is tested last. With
    // qsdNone it is tested first, and a cursor that still matches stays put.
    const TQuickSearchDirection direction = options.Direction;
    switch (direction)
    {
    case qsdFirst:
        index = 0;
        break;
    case qsdLast:
        index = count - 1;
        break;
    case qsdNext:
        index = Step(index, count, true);
        break;
    case qsdPrevious:
        index = Step(index, count, false);
        break;
    default:
        break;
    }
    const bool forward = direction != qsdLast && direction != qsdPrevious;
    const bool selectingRun = selectFile && (direction == qsdFirst || direction == qsdLast);
    int start = index;
    try
    {
        // Inside the try, so a text that makes no valid mask ends the search quietly; the
        // inversion above stands.
        const TFilterMasks masks(text, options);
        bool found = false;
        do
        {
            if (ItemsAllow(files, index, options.Items) && masks.Matches(files.FileName(index)))
            {
                if (!selectingRun)
                {
                    files.SetActiveIndex(index);
                    return;
                }
                if (!found)
                {
                    found = true;
                    files.SetActiveIndex(index);
                    // With the cursor at 5, qsdFirst and matches at 1, 3 and 4, the cursor goes to
                    // 1, files 3 and 4 get the new state, and the walk stops at 5, which was
                    // inverted earlier.
                    const bool beyond = direction == qsdFirst ? index < selectionStart : index > selectionStart;
                    if (!beyond)
                        return;
                    start = selectionStart;
                }
                else
                    files.MarkFile(index, newState);
            }
            index = Step(index, count, forward);
        } while (index != start);
    }
    catch (const rtl::EConvertError&)
    {
    }
}

int FallbackActiveIndex(const TMissingActiveFile& request, int count)
{
    if (request.lastActiveIndex < 0 || count <= 0)
        return -1;
    if (!request.flatView)
    {
        if (!foundation::IsPathWithin(request.location, request.lastActiveFileName, foundation::PathDepth::Direct,
                                      foundation::PathEquality::Excluded))
            return -1;
        // The two are joined without a separator, so currentPath has to end in one.
        const std::string asked = request.nameIsAbsolute ? request.name : request.currentPath + request.name;
        if (!SameName(asked, request.lastActiveFileName))
            return -1;
    }
    // A last index of 7 with 5 files left gives 4.
    return request.lastActiveIndex < count ? request.lastActiveIndex : count - 1;
}

} // namespace fileviews
