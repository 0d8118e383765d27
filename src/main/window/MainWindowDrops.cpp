// Files dropped on the main window: on a view from inside the program or from another one, on a drive
// button or on a notebook's tab. A drop becomes a copy, a move or a link, asked with the drop menu
// when the drop effect says so.
#include "config/ConfigKeys.h"
#include "controls/ShowMsg.h"
#include "filesources/DialogServices.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/DragDrop.h"
#include "fileviews/FileView.h"
#include "fileviews/FileViewDrop.h"
#include "fileviews/FileViewNotebook.h"
#include "foundation/DriveRecord.h"
#include "foundation/ResourceStrings.h"
#include "main/commands/MainCommands.h"
#include "main/toolbar/LuxToolBar.h"
#include "main/toolbar/ToolItems.h"
#include "main/window/CopyMoveLogic.h"
#include "main/window/DropsLogic.h"
#include "main/window/MainWindow.h"
#include "platform/framework/Application.h"
#include "platform/framework/DragManager.h"
#include "platform/framework/Menus.h"
#include "platform/framework/Wide.h"

#include <windows.h>

#include <exception>
#include <utility>

namespace mainwindow
{

using fileviews::TDropParams;
using fileviews::TFileView;
using framework::Control;

namespace
{

// The replaceable transfer function, created on first use. While it is empty, StartDropTransfer
// copies or moves through the window's own methods.
TfrmMain::TDropTransfer& DropTransfer()
{
    static TfrmMain::TDropTransfer s_transfer;
    return s_transfer;
}

// The view a dragged control belongs to; null when the drag does not come from a view.
TFileView* ViewOfDragSource(framework::DragObject& source)
{
    // The drag starts from a control inside the view, so the search begins at that control's
    // parent and climbs. A drag without a source control gives null.
    for (Control* parent = source.Source() ? source.Source()->Parent() : nullptr; parent; parent = parent->Parent())
        if (auto* view = dynamic_cast<TFileView*>(parent))
            return view;
    return nullptr;
}

// False for a null source too. A drop from another program has no source panel and so does not
// count as local here; PerformDropOperation notes it as external separately.
bool IsFileSystem(const filesources::IFileSourceRef& source)
{
    return source && source->IsClass<filesources::TFileSystemFileSource>();
}

std::string TemporaryFolder()
{
    wchar_t buffer[MAX_PATH + 2] = {};
    const DWORD length = ::GetTempPathW(MAX_PATH + 2, buffer);
    // Zero means failure, and a length above 261 means the path did not fit. The buffer of 262
    // characters holds the longest accepted path with its closing null.
    return length == 0 || length > MAX_PATH + 1 ? std::string() : framework::Narrow(std::wstring_view(buffer, length));
}

// The left button is assumed, so the held modifier keys and the default from the settings decide
// between the effects.
fileviews::TDragDropEffect EffectOfHeldKeys(const config::TMainSettings& settings)
{
    return fileviews::GetDropEffectForShiftAndButton(framework::KeyboardShift(), fileviews::dmbLeft,
                                                     settings.fileOperationsDefaultDropEffect);
}

} // namespace

void TfrmMain::SetDropTransferFunction(TDropTransfer transfer)
{
    DropTransfer() = std::move(transfer);
}

// Connects the drop menu, the file views and the drive bars to this window. The views' services
// and the queued menu cleanup hold the window, so EndDrops has to undo them before it goes.
void TfrmMain::InstallDrops()
{
    for (const TDropMenuItem& entry : kDropMenuItems)
    {
        framework::MenuItem& item = pmDropMenu->Add(std::string(entry.caption));
        // An entry without a name gets no click handler, because mnuDropClick finds the operation
        // by the item's name.
        if (!entry.name.empty())
        {
            item.SetName(std::string(entry.name));
            item.onClick = [this](framework::MenuItem& clicked) { mnuDropClick(clicked); };
        }
    }
    // The menu reports its closing before the chosen item's click: parameters left without a choice
    // go only once the click, if any, had its turn.
    pmDropMenu->onClose = [this](framework::PopupMenu&)
    {
        // The number noted here ties the cleanup to one showing of the menu. If menu 1 closes and
        // menu 2 opens before this call runs, the count is 2 and not 1, so the parameters of menu
        // 2 are left alone.
        framework::Application::Instance().QueueAsyncCall(
            [this, shown = m_dropMenuCount]
            {
                if (shown == m_dropMenuCount)
                    DropParams.reset();
            },
            &DropParams);
    };

    // The present services are read, two entries are changed and the whole set is written back;
    // building a fresh set would drop the entries installed elsewhere.
    fileviews::TFileViewServices services = fileviews::FileViewServices();
    services.dropFiles = [this](std::unique_ptr<TDropParams> params) { DropFiles(std::move(params)); };
    services.performDropOperation = [this](fileviews::TDropOperation operation, std::unique_ptr<TDropParams> params)
    { PerformDropOperation(operation, std::move(params)); };
    fileviews::SetFileViewServices(std::move(services));

    if (!fileviews::IsExternalDragDropSupported())
    {
        // The form's own file drop is used only when the views cannot take drops from other
        // programs themselves.
        SetAllowDropFiles(true);
        onDropFiles = [this](framework::Form& sender, const std::vector<std::string>& fileNames)
        { FormDropFiles(sender, fileNames); };
    }

    for (toolbar::TLUXToolBar* bar : {dskLeft, dskRight})
    {
        // Drive buttons take what comes from a view; the drop decides the rest.
        bar->onToolButtonDragOver = [](toolbar::TLUXToolButton& button, framework::DragObject& source, framework::Point,
                                       framework::DragState, bool& accept, int)
        {
            // Refuses items that are not drives and drags that do not start in a view, which
            // covers files coming from another program.
            const auto* item = dynamic_cast<const toolbar::TLUXDriveItem*>(button.ToolItem());
            accept = item && item->Drive && ViewOfDragSource(source);
        };
        bar->onToolButtonDragDrop = [this](toolbar::TLUXToolButton& button, framework::DragObject& source,
                                           framework::Point) { dskLeftRightToolButtonDragDrop(button, source); };
    }
}

// The waiting cleanup captures the window, so it is removed first. The two handlers are then
// emptied in the views' services and the rest of that set is kept.
void TfrmMain::EndDrops() noexcept
{
    framework::Application::Instance().RemoveAsyncCalls(&DropParams);
    DropParams.reset();
    fileviews::TFileViewServices services = fileviews::FileViewServices();
    services.dropFiles = nullptr;
    services.performDropOperation = nullptr;
    fileviews::SetFileViewServices(std::move(services));
}

// The one way into a copy or move for every drop here, so a replacement function sees them all.
// PerformDropOperation uses the result to decide whether the source selection may be cleared.
bool TfrmMain::StartDropTransfer(bool move, const filesources::IFileSourceRef& source,
                                 const filesources::IFileSourceRef& target, const filesources::TFiles& files,
                                 const std::string& targetPath, bool showDialog, int32_t queueIdentifier)
{
    if (const TDropTransfer& transfer = DropTransfer())
        return transfer(*this, move, source, target, files, targetPath, showDialog, queueIdentifier);
    return move ? MoveFileList(source, target, files, targetPath, showDialog, queueIdentifier)
                : CopyFileList(source, target, files, targetPath, showDialog, queueIdentifier);
}

// An effect that names an operation goes straight to the target view, the ask effect opens the
// menu, and any other effect is ignored. Parameters that are not passed on are freed when this
// returns.
void TfrmMain::DropFiles(std::unique_ptr<TDropParams> params)
{
    if (!params || !params->Files || params->Files->GetCount() == 0)
        return;
    if (const std::optional<int32_t> operation = DropOperationOfEffect(params->DropEffect))
    {
        // The view is read out before the parameters are moved into the call.
        if (TFileView* target = params->TargetPanel)
            target->DoDragDropOperation(static_cast<fileviews::TDropOperation>(*operation), std::move(params));
    }
    else if (params->DropEffect == kDropEffectAsk)
        ShowDropActionMenu(std::move(params));
}

void TfrmMain::ShowDropActionMenu(std::unique_ptr<TDropParams> params)
{
    if (!params)
        return;
    // Replaces whatever an earlier menu left behind. The window owns the parameters while the menu
    // is open, because the click arrives later as a separate event.
    DropParams = std::move(params);
    // Raised before the menu opens, so that a cleanup still waiting from an earlier menu no longer
    // matches.
    ++m_dropMenuCount;
    pmDropMenu->Popup(DropParams->ScreenDropPoint, this);
}

void TfrmMain::mnuDropClick(framework::MenuItem& item)
{
    if (!DropParams)
        return;
    // Taken out of the member before the operation starts, so the cleanup after closing has
    // nothing left to free and a new drop can store its own. An item that names no operation just
    // lets them go.
    std::unique_ptr<TDropParams> params = std::move(DropParams);
    const std::optional<int32_t> operation = DropOperationOfMenuItem(item.Name());
    if (operation && params->TargetPanel)
        params->TargetPanel->DoDragDropOperation(static_cast<fileviews::TDropOperation>(*operation), std::move(params));
}

// Collects the facts of the drop, lets PlanDropOperation decide, and carries out the plan. The
// decision itself needs no views or dialogs, so new rules belong in the plan and not in the
// switch.
void TfrmMain::PerformDropOperation(fileviews::TDropOperation operation, std::unique_ptr<TDropParams> params)
{
    if (!params || !params->Files || params->Files->GetCount() == 0)
        return;
    TDropParams& drop = *params;
    const filesources::TFiles& files = *drop.Files;
    const filesources::IFileSourceRef sourcePanelSource =
        drop.SourcePanel ? drop.SourcePanel->GetFileSource() : filesources::IFileSourceRef();
    TDropFacts facts;
    facts.operation = operation;
    facts.hasTargetFileSource = static_cast<bool>(drop.TargetFileSource);
    facts.external = drop.SourcePanel == nullptr;
    // Looked up only for drops from outside, and the first file speaks for the whole drop. The
    // count check above guarantees that there is one.
    facts.firstFileInTemporaryFolder =
        facts.external && IsInTemporaryFolder(TemporaryFolder(), files[0]->GetFullPath());
    facts.sourceIsLocal = IsFileSystem(sourcePanelSource);
    facts.targetIsLocal = IsFileSystem(drop.TargetFileSource);
    facts.showDialog = m_settings->fileOperationsShowDialogOnDragDrop;
    const TDropPlan plan = PlanDropOperation(facts);
    const filesources::IFileSourceRef local = filesources::TFileSystemFileSource::GetSharedInstance();
    switch (plan.kind)
    {
    case TDropPlan::dpNotSupported:
        controls::MsgWarning(commands::rsMsgErrNotSupported.Str());
        break;
    case TDropPlan::dpTemporaryTransfer:
        // This transfer runs without the copy or move dialog, so a plan that wants consent asks
        // here. Any answer but OK leaves the files where they are.
        if (plan.confirm)
        {
            const std::string question = plan.move
                                             ? ComposeOperationQuestion(rsMsgRenSel.Str(), rsMsgRenFldr.Str(), files)
                                             : ComposeOperationQuestion(rsMsgCpSel.Str(), rsMsgCpFldr.Str(), files);
            if (filesources::MsgBox(question, {filesources::msmbOK, filesources::msmbCancel}, filesources::msmbOK,
                                    filesources::msmbCancel) != filesources::msmbOK)
                break;
        }
        // Files from outside have no source panel; they are read through the shared local file
        // system source.
        StartDropTransfer(plan.move, local, drop.TargetFileSource, files, drop.TargetPath, false, plan.queueIdentifier);
        break;
    case TDropPlan::dpTransfer:
        // The transfer runs first; the marks in the source view are removed only if it reports
        // success, the plan asks for it and there is a source view. After a refusal the selection
        // is still there for another try.
        if (StartDropTransfer(plan.move, plan.fromLocalFileSystem ? local : sourcePanelSource, drop.TargetFileSource,
                              files, drop.TargetPath, plan.showDialog, plan.queueIdentifier) &&
            plan.clearSourceSelection && drop.SourcePanel)
            drop.SourcePanel->MarkFiles(false);
        break;
    case TDropPlan::dpLink:
    {
        // Only the first file is linked.
        const filesources::TFile& first = *files[0];
        const std::string linkTarget = first.GetFullPath();
        const std::string linkName = ProposedLinkName(drop.TargetPath, first.GetName());
        const bool made = operation == fileviews::dopSymLink
                              ? ShowSymLinkForm(*this, linkTarget, linkName, drop.TargetPath)
                              : ShowHardLinkForm(*this, linkTarget, linkName, drop.TargetPath);
        // The target is reloaded only when the dialog made the link, so a cancelled dialog costs
        // no refresh.
        if (made)
            drop.TargetFileSource->Reload({drop.TargetPath});
        break;
    }
    }
}

// Takes the files another program dropped on the form and finds the view from the cursor's
// position. A drop outside both views, or one without usable names, does nothing.
void TfrmMain::FormDropFiles(framework::Form&, const std::vector<std::string>& fileNames)
{
    // Errors while the files are read end as a message here, so they do not travel on into the
    // window's message handling.
    try
    {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        TFileView* target = nullptr;
        // The window under the cursor is usually a child inside a view, so the search climbs
        // through the parents until it meets one of the two views.
        for (Control* control = Control::FindControl(::WindowFromPoint(cursor)); control && !target;
             control = control->Parent())
            for (TFileView* view : {FrameLeft(), FrameRight()})
                if (view && control == view)
                    target = view;
        if (!target)
            return;
        std::vector<std::string> names;
        for (const std::string& name : fileNames)
            if (!name.empty())
                names.push_back(name);
        if (names.empty())
            return;
        // Each name makes its own file: names from several folders stay the files they name.
        std::unique_ptr<filesources::TFiles> files = fileviews::CreateDroppedFiles(names);
        if (files->GetCount() == 0)
            return;
        const auto effect = static_cast<TDropParams::TDropEffect>(EffectOfHeldKeys(*m_settings));
        // No source view is passed along, which makes PerformDropOperation treat the drop as
        // external.
        DropFiles(std::make_unique<TDropParams>(std::move(files), effect, framework::Point{cursor.x, cursor.y}, false,
                                                nullptr, target, target->GetFileSource(), target->GetCurrentPath()));
    }
    catch (const std::exception& error)
    {
        filesources::MsgBox(error.what(), {filesources::msmbOK}, filesources::msmbOK, filesources::msmbOK);
    }
}

// A drop on a drive button copies or moves the active view's selected files, or its active file
// when none is selected, to the drive's path.
void TfrmMain::dskLeftRightToolButtonDragDrop(toolbar::TLUXToolButton& sender, framework::DragObject& source)
{
    const auto* item = dynamic_cast<const toolbar::TLUXDriveItem*>(sender.ToolItem());
    TFileView* active = ActiveFrame();
    if (!item || !item->Drive || !ViewOfDragSource(source) || !active)
        return;
    const std::unique_ptr<filesources::TFiles> files = active->CloneSelectedOrActiveFiles();
    if (!files || files->GetCount() == 0)
        return;
    std::string path = item->Drive->Path;
    // Looks for a source that fits the path, starting from the active view's own. The shared local
    // file system source is used when none is found.
    filesources::IFileSourceRef target = filesources::FindFileSourceForPath(path, active->GetFileSource());
    if (!target)
        target = filesources::TFileSystemFileSource::GetSharedInstance();
    // Makes the path end as a folder: "D:" becomes "D:\", while "D:\" stays as it is.
    if (path.empty() || path.back() != '\\')
        path += '\\';
    const std::optional<int32_t> operation = DropOperationOfEffect(EffectOfHeldKeys(*m_settings));
    // Links and the ask effect do nothing on a drive button. An effect without an operation
    // compares unequal to both values and is ignored as well.
    if (operation == kDropCopy || operation == kDropMove)
        StartDropTransfer(operation == kDropMove, active->GetFileSource(), target, *files, path,
                          m_settings->fileOperationsShowDialogOnDragDrop, 0);
}

void TfrmMain::NotebookDragOver(fileviews::TFileViewNotebook& sender, framework::DragObject& source,
                                framework::Point point, bool& accept)
{
    // Refused from the start, so each early return below leaves the drop refused.
    accept = false;
    TFileView* sourceView = ViewOfDragSource(source);
    if (!sourceView)
        return;
    const int index = sender.IndexOfPageAt(point);
    // A point that is on no tab gives a negative index and so no page, which keeps the drop
    // refused.
    fileviews::TFileViewPage* page = index >= 0 ? sender.GetPage(index) : nullptr;
    TFileView* view = page ? page->GetFileView() : nullptr;
    if (!view)
        return;
    const std::string viewPath = view->GetCurrentPath();
    // The tab's lock and its locked path count as well as the view, so a locked tab can turn files
    // away.
    accept = TabTakesDroppedFiles({true, view == sourceView, page->LockState, page->LockPath, viewPath});
}

void TfrmMain::NotebookDragDrop(fileviews::TFileViewNotebook& sender, framework::DragObject& source,
                                framework::Point point)
{
    // The source and the tab are looked up again at the drop; a negative index covers both a
    // foreign drag and a point beside the tabs.
    const int index = ViewOfDragSource(source) ? sender.IndexOfPageAt(point) : -1;
    TFileView* view = index >= 0 ? sender.GetFileViewOnPage(index) : nullptr;
    TFileView* active = ActiveFrame();
    if (!view || !active)
        return;
    const std::unique_ptr<filesources::TFiles> files = active->CloneSelectedOrActiveFiles();
    if (!files || files->GetCount() == 0)
        return;
    const std::optional<int32_t> operation = DropOperationOfEffect(EffectOfHeldKeys(*m_settings));
    // As on a drive button, only a copy or a move is carried out. The files go to the folder shown
    // on the tab under the cursor, which need not be the active tab.
    if (operation == kDropCopy || operation == kDropMove)
        StartDropTransfer(operation == kDropMove, active->GetFileSource(), view->GetFileSource(), *files,
                          view->GetCurrentPath(), m_settings->fileOperationsShowDialogOnDragDrop, 0);
}

void TfrmMain::UpdateDragCursors(unsigned shift)
{
    // Both views are told, since the held keys can change the effect over either one. A side
    // without a view is skipped.
    for (TFileView* view : {FrameLeft(), FrameRight()})
        if (view)
            view->UpdateDragCursor(shift);
}

} // namespace mainwindow
