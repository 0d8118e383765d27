// The rules of a view whose files stand in one visible order, kept apart from the controls: range
// selection with the keyboard, the quick-search walk over the list, and where the cursor goes when a
// requested file is missing. They work on the small interface below, so tables of cases can drive
// them without a window.
#pragma once

#include "fileviews/SearchFilterOptions.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace fileviews
{

// The visible list as the rules see it. Marking refreshes what it marks.
class IOrderedFileList
{
public:
    virtual ~IOrderedFileList() = default;
    virtual int Count() const = 0;
    virtual std::string FileName(int index) const = 0;
    // A directory or a link to one.
    virtual bool IsDirectory(int index) const = 0;
    virtual bool IsSelected(int index) const = 0;
    virtual void MarkFile(int index, bool select) = 0;
    // Both ends included.
    virtual void MarkFiles(int fromIndex, int toIndex, bool select) = 0;
    // -1 without a cursor.
    virtual int ActiveIndex() const = 0;
    // Moves the cursor and scrolls it into view.
    virtual void SetActiveIndex(int index) = 0;
};

// The keys that take part in range selection (their virtual-key codes).
enum TRangeKey : uint16_t
{
    rkPageUp = 0x21,
    rkPageDown = 0x22,
    rkEnd = 0x23,
    rkHome = 0x24,
    rkLeft = 0x25,
    rkUp = 0x26,
    rkRight = 0x27,
    rkDown = 0x28,
};

// Keyboard range selection: an anchor, a moving end and the state a step applies.
struct TRangeSelection
{
    int start = 0;
    int end = 0;
    bool state = true;
    // Set while a control drives the range itself; cursor moves then leave the anchor alone.
    bool selecting = false;

    // Marks the files between the end and `newEnd` so that anchor..newEnd carries the state.
    void SelectRange(IOrderedFileList& files, int newEnd);
    // A key's range step, before the cursor moves to `newIndex`: the file the cursor lands on is not
    // yet included, except at the list's ends. Other keys do nothing.
    void SelectRangeByKey(IOrderedFileList& files, uint16_t key, int newIndex);
    // After a selection change or a cursor move: a new anchor, and the state the next step applies.
    void UpdateState(const IOrderedFileList& files);
    // The cursor moved to `index`: unless a control drives the range, it becomes the anchor.
    void CursorMoved(const IOrderedFileList& files, int index);
};

// The quick search: moves the cursor to the next file whose name matches the text's masks, in the
// options' direction from the cursor, wrapping round. With `selectFile` the cursor file's selection
// is inverted first, and directions first and last also give every match up to the cursor that
// state. A mask that cannot be matched ends the search where it stands.
void QuickSearchFiles(IOrderedFileList& files, std::string_view text, const TSearchFilterOptions& options,
                      bool selectFile);

// Where the cursor goes when a requested name is not in the list: the last active index (or the last
// index when the list got shorter) when the file that stood there is the one asked for and vanished,
// else -1. `location` is the folder the last active file was in, `lastActiveFileName` its full path.
struct TMissingActiveFile
{
    std::string name;
    bool nameIsAbsolute = false;
    int lastActiveIndex = -1;
    std::string lastActiveFileName;
    std::string location;
    std::string currentPath;
    bool flatView = false;
};
int FallbackActiveIndex(const TMissingActiveFile& request, int count);

} // namespace fileviews
