// The system's drag and drop for the views: files dragged out of a panel carry the shell's formats to
// other programs (`THDropDataObject` with `TEnumFormatEtc`, `TFileDropSource`, `TDragDropSourceWindows`),
// and what other programs drop (files, virtual files, text) arrives as file names at the control's
// drop handler (`TFileDropTarget`, `TDragDropTargetWindows`). OLE is initialised for the main thread
// once, by start-up.
#pragma once

#include "fileviews/DragDrop.h"

#include <windows.h>

#include <ole2.h>
#include <shellapi.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace filesources::shell
{

// The settings a drop reads (FileOperations/...).
struct TDropSettings
{
    std::array<int, 4> textDesireLevels{0, 1, 2, 3}; // rich text, HTML, Unicode, simple
    bool askFormatEachTime = false;
    bool textAutoFilename = false;
    bool unicodeTextAsUtf8 = true;
    int typeOfDuplicatedRename = 0;
};
void SetDropSettings(std::function<TDropSettings()> settings);

// What a drop asks the user; unset, the first format is taken and the default name kept.
struct TDropPrompts
{
    // The index chosen of `items` (preselected `chosen`), or -1 when cancelled.
    std::function<int(const std::vector<std::string>& items, int chosen)> chooseTextFormat;
    // False when cancelled; `name` holds the default and comes back as typed.
    std::function<bool(std::string& name)> askFileName;
};
void SetDropPrompts(TDropPrompts prompts);

// OLE for the main thread, and the offered formats; once, at start-up.
void InitializeOleDragDrop();
bool OleDragDropInitialized();

// A new data object of the names (an owned reference), with "Preferred DropEffect" `dropEffect`: the
// shell context menu and the properties dialog carry names with it too.
IDataObject* CreateHDropDataObject(const std::vector<std::string>& fileNames, DWORD dropEffect);

// The names of a dropped file list, as UTF-8; raises rtl::Exception "Invalid filename" for a name
// with "?" in it.
std::vector<std::string> GetDropFileNames(HDROP drop);

// The drop of a data object, as the drop target does it: the names taken (files, or virtual files and
// text written into `tempFolder`), handed to `handler` with the effect the keys allow. S_OK when data
// was taken, S_FALSE (and no effect) otherwise.
using TDropHandler = fileviews::TDragDropTarget::TDrop;
HRESULT DropDataObject(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect, const TDropHandler& handler,
                       const std::string& tempFolder);

class TFileDropTarget;

class TDragDropSourceWindows final : public fileviews::TDragDropSource
{
public:
    using TDragDropSource::TDragDropSource;
    bool RegisterEvents(TDragBegin dragBegin, TRequestData requestData, TDragEnd dragEnd) override;
    bool DoDragDrop(const std::vector<std::string>& fileNames, fileviews::TDragMouseButton button,
                    fileviews::TDragPoint screenStart) override;
};

class TDragDropTargetWindows final : public fileviews::TDragDropTarget
{
public:
    using TDragDropTarget::TDragDropTarget;
    ~TDragDropTargetWindows() override;
    bool RegisterEvents(TDragOver dragEnter, TDragOver dragOver, TDrop drop, TDragLeave dragLeave) override;
    void UnregisterEvents() override;
    bool IsRegistered() const noexcept;

private:
    TFileDropTarget* m_target = nullptr;
};

} // namespace filesources::shell
