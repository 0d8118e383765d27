// The main window's drives: the list behind the drive bars, the drive buttons and the drives popup,
// opening a drive in a panel, the drive watcher's events, and each panel's free space as text and bar.
//
// How the free space reaches the window: each query runs on a short-lived thread of its own with a
// record it owns and a shared link to the window. The result is queued to the main thread, where it
// is shown only while the link still names the window; the window revokes the link when it goes, on
// the main thread, so a result can never meet a freed window whichever way the two race. The threads
// are detached: a query stuck on a dead share holds nothing up, not even the program's end.
#include "config/ColorThemes.h"
#include "config/ConfigKeys.h"
#include "controls/OSFormHelpers.h"
#include "controls/ShowMsg.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/archives/ArchiveFileSource.h"
#include "filesources/shell/ConnectionList.h"
#include "fileviews/FileView.h"
#include "fileviews/FileViewNotebook.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/icons/IconPictures.h"
#include "fileviews/icons/PixMapManager.h"
#include "foundation/DebugLog.h"
#include "foundation/PathUtils.h"
#include "foundation/RunningPrograms.h"
#include "foundation/UserFolders.h"
#include "main/commands/MainCommands.h"
#include "main/drives/DriveWatcher.h"
#include "main/drives/DrivesList.h"
#include "main/toolbar/LuxToolBar.h"
#include "main/window/DrivesListPopup.h"
#include "main/window/DrivesLogic.h"
#include "main/window/MainWindow.h"
#include "main/window/MainWindowCommandTarget.h"
#include "platform/framework/Actions.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/StdControls.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Thread.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>

// A header above brings the Win32 names back after the file sources' header undid them.
#undef GetClassName
#undef GetFreeSpace
#undef GetObject

namespace mainwindow
{

using namespace framework;
using fileviews::TFileView;
using fileviews::TFileViewNotebook;
using foundation::TDrive;

// One query: filled on the main thread, answered on the query's thread, shown on the main thread.
struct TFreeSpaceData
{
    // Copied from the view when the query starts. FreeSpaceArrived compares it with the view's
    // path at that later moment to tell a late answer from a current one.
    std::string Path;
    // Stays false unless the query returns true. An exception in the query also ends as false.
    bool Success = false;
    int32_t Panel = 0;
    // Held by the record so that the detached thread can still ask the source after the panel has
    // moved on to another one.
    filesources::IFileSourceRef FileSource;
    int64_t FreeBytes = 0;
    int64_t TotalBytes = 0;
};

// The window while it lives; read and cleared on the main thread, read by the queries to skip queueing.
struct TFreeSpaceLink
{
    explicit TFreeSpaceLink(TfrmMain* owner)
        : window(owner)
    {
    }
    // Atomic because query threads load it while the main thread may be clearing it. A query
    // thread only tests the pointer for null; the window behind it is used on the main thread
    // alone.
    std::atomic<TfrmMain*> window;
};

namespace
{

// The replaceable free space query, created on first use. While it is empty, UpdateFreeSpace asks
// the file source itself.
TfrmMain::TFreeSpaceQuery& FreeSpaceQueryHook()
{
    static TfrmMain::TFreeSpaceQuery hook;
    return hook;
}

config::TColorThemes& Themes()
{
    // Used until the file views have been given themes, so callers can take a reference without
    // testing for null.
    static config::TColorThemes s_defaultThemes;
    config::TColorThemes* themes = fileviews::FileViewObjects().colorThemes;
    return themes ? *themes : s_defaultThemes;
}

// Turns a missing picture into an empty bitmap and moves the pixels out of a present one, so glyph
// code can return by value without a null check.
Bitmap Take(std::unique_ptr<Bitmap> bitmap)
{
    return bitmap ? std::move(*bitmap) : Bitmap();
}

// Drops the mark and keeps the character after it: "&Open" gives "Open" and "A && B" gives "A &
// B". An ampersand at the very end has nothing after it and is kept.
std::string WithoutAccelerators(const std::string& caption)
{
    std::string text;
    for (size_t i = 0; i < caption.size(); ++i)
    {
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        text += caption[i];
    }
    return text;
}

// Measures on the screen's device context with the control's own font and density, so the control
// need not be in the middle of painting.
int TextWidthIn(const Control& control, const std::string& text)
{
    HDC dc = ::GetDC(nullptr);
    int width = 0;
    {
        // The canvas has a block of its own so that it is destroyed before the device context
        // under it is released.
        Canvas canvas(dc, control.Dpi());
        canvas.SetFont(control.GetFont());
        width = canvas.TextWidth(text);
    }
    ::ReleaseDC(nullptr, dc);
    return width;
}

// Takes a snapshot of a view for ChooseDriveFolder. A null view gives the default record, whose
// exists flag tells the chooser that there is no such panel.
TDriveChoiceView ChoiceViewOf(const TFileView* view)
{
    TDriveChoiceView choice;
    if (!view)
        return choice;
    choice.exists = true;
    choice.path = view->GetCurrentPath();
    if (const filesources::IFileSourceRef source = view->GetFileSource())
    {
        // Decided by the reported name, so a source that reports any other class name does not
        // count as the file system here.
        choice.fileSystem = source->GetClassName() == "TFileSystemFileSource";
        if (auto* archive = dynamic_cast<filesources::TArchiveFileSource*>(source->GetObject()))
        {
            choice.archive = true;
            choice.archiveFileName = archive->GetArchiveFileName();
        }
    }
    return choice;
}

} // namespace

// Takes effect for queries started afterwards. UpdateFreeSpace copies the hook for each query, so
// a thread already running keeps the one it began with.
void TfrmMain::SetFreeSpaceQuery(TFreeSpaceQuery query)
{
    FreeSpaceQueryHook() = std::move(query);
}

namespace
{
TfrmMain::TNetworkDriveIconLoader& NetworkDriveIconLoader()
{
    static TfrmMain::TNetworkDriveIconLoader loader;
    return loader;
}
} // namespace

// With a loader set, network drives show the stock icon until NetworkDriveIconArrived delivers
// their own. With an empty one they take the same path as other drives.
void TfrmMain::SetNetworkDriveIconLoader(TNetworkDriveIconLoader loader)
{
    NetworkDriveIconLoader() = std::move(loader);
}

bool TfrmMain::HasNetworkDriveIconLoader()
{
    return static_cast<bool>(NetworkDriveIconLoader());
}

// Has to run before UpdateDriveList, which uses the popup made here, and before UpdateFreeSpace,
// which starts no query without the link. EndDriveEvents withdraws the outside registrations that
// hold this window.
void TfrmMain::BuildDriveControls()
{
    m_freeSpaceLink = std::make_shared<TFreeSpaceLink>(this);

    DrivesListPopup = &Add<TDrivesListPopup>();
    DrivesListPopup->OnDriveSelected = [this](TDrivesListPopup&, int driveIndex, int32_t panel)
    { DrivesPopupSelect(driveIndex, panel); };
    DrivesListPopup->OnClose = [this](TDrivesListPopup&) { DrivesPopupClose(); };

    for (bool left : {true, false})
    {
        PaintBox* indicator = left ? pbxLeftDrive : pbxRightDrive;
        indicator->onPaint = [this](Control& sender, Canvas& canvas)
        {
            // Read at each paint, so a change of theme shows with the next repaint.
            const config::TFreeSpaceColors& colors = Themes().FreeSpaceColors();
            PaintDriveFreeBar(sender, canvas, m_settings->colorsFreeSpaceIndicatorUseGradient,
                              static_cast<Color>(colors.ForeColor), static_cast<Color>(colors.ThresholdForeColor),
                              static_cast<Color>(colors.BackColor));
        };
        SpeedButton& button = left ? *btnLeftDrive : *btnRightDrive;
        button.onClick = [this, left](Control&) { ShowDrivesList(left ? 0 : 1); };
    }

    for (toolbar::TLUXToolBar* bar : {dskLeft, dskRight})
    {
        bar->SetRadioToolBar(true);
        bar->SetShowCaptions(true);
        // Looks for a glyph in order: the network icon already loaded, then the icon manager's,
        // then an empty bitmap. Items that are not drives get the empty one.
        bar->onLoadButtonGlyph = [this](toolbar::TLUXToolItem& item, int size, Color) -> Bitmap
        {
            auto* driveItem = dynamic_cast<toolbar::TLUXDriveItem*>(&item);
            if (!driveItem || !driveItem->Drive)
                return {};
            const TDrive* drive = driveItem->Drive;
            const bool network = drive->DriveType == foundation::dtNetwork && HasNetworkDriveIconLoader();
            if (network)
            {
                const auto loaded = m_networkDriveIcons.find(drive->Path);
                // An icon loaded for another button size is passed over rather than stretched. The
                // map keeps its picture and the button gets a copy, since the same icon may be
                // needed on both bars.
                if (loaded != m_networkDriveIcons.end() && loaded->second.Width() == size)
                    return Take(fileviews::icons::CopyBitmap(loaded->second));
            }
            if (!fileviews::icons::PixMapManager)
                return {};
            // The shell may wait on the server: the stock icon until the loader brings the drive's own.
            return Take(fileviews::icons::PixMapManager->GetDriveIcon(drive, size, !network));
        };
    }
    // The left bar belongs to panel 0 whatever panel is selected; it is filled only when both bars
    // are on.
    dskLeft->AddToolItemExecutor<toolbar::TLUXDriveItem>([this](toolbar::TLUXDriveItem& item)
                                                         { SetPanelDrive(0, item.Drive, true); });
    // With two bars this one belongs to panel 1. As the single bar it serves the panel selected at
    // the moment of the click, so the setting and SelectedPanel are read inside the handler.
    dskRight->AddToolItemExecutor<toolbar::TLUXDriveItem>(
        [this](toolbar::TLUXDriveItem& item)
        { SetPanelDrive(m_settings->layoutDriveBar2 ? 1 : SelectedPanel, item.Drive, true); });

    // EndDriveEvents builds the same method and object pair to remove the observer, and the flag
    // below tells it whether there is one to remove.
    drives::TDriveWatcher::AddObserver(drives::TDriveWatcherEventNotify::Of<&TfrmMain::DriveWatcherEvent>(this));
    m_driveObserverAdded = true;

    // The plug-ins' open connections: drives of their own, a popup on them, the disconnect item.
    m_connectionPopup = &Make<PopupMenu>();
    // These callbacks capture the window and are held outside it, so EndDriveEvents must replace
    // them with empty ones before the window goes.
    filesources::shell::TConnectionListServices connections;
    connections.enableDisconnectItem = [this](bool enabled)
    {
        if (Action* action = actionLst->Find("actNetworkDisconnect"))
            action->SetEnabled(enabled);
    };
    connections.updateDriveList = [this] { UpdateDriveList(); };
    connections.hideLogWindow = [this] { ShowLogWindow(false); };
    connections.logWindowShown = [this] { return m_settings->layoutLogWindow; };
    filesources::shell::SetConnectionListServices(std::move(connections));
    // Sets the starting state from the connections already open; the callback above handles
    // changes after that.
    if (Action* action = actionLst->Find("actNetworkDisconnect"))
        action->SetEnabled(filesources::shell::ConnectionCount() > 0);
    controls::SetVirtualDriveMenu([this](const TDrive& drive, int32_t x, int32_t y, std::function<void()> closed)
                                  { ShowConnectionPopup(drive, x, y, std::move(closed)); });
}

// Shows the menu of one open connection. A drive that is not in the connection list gets no menu.
void TfrmMain::ShowConnectionPopup(const TDrive& drive, int32_t x, int32_t y, std::function<void()> closed)
{
    if (!m_connectionPopup || filesources::shell::ConnectionIndexOfDrive(drive) < 0)
        return;
    // Copied because the drive record can be freed by UpdateDriveList while the menu is still
    // open. The menu handler therefore captures this string and not the drive.
    const std::string key = drive.VolumeLabel;
    m_connectionPopup->Items().Clear();
    // A disabled item serves as the menu's heading.
    m_connectionPopup->Add(key).SetEnabled(false);
    m_connectionPopup->Add("-");
    std::string caption = "Network &Disconnect";
    if (Action* action = actionLst->Find("actNetworkDisconnect"))
        caption = action->Caption();
    MenuItem& disconnect = m_connectionPopup->Add(caption, [this, key](MenuItem&) { DisconnectConnectionByKey(key); });
    disconnect.SetHint(key);
    // One popup is reused for every connection, so each showing replaces the handler left by the
    // one before.
    m_connectionPopup->onClose = [closed = std::move(closed)](PopupMenu&)
    {
        if (closed)
            closed();
    };
    m_connectionPopup->Popup({x, y}, this);
}

// The index is looked up at the click, because connections may have opened or closed while the
// menu was up. A key no longer in the list does nothing.
void TfrmMain::DisconnectConnectionByKey(const std::string& key)
{
    for (int i = 0; i < filesources::shell::ConnectionCount(); ++i)
        if (filesources::shell::ConnectionKey(i) == key)
        {
            // Both panels are described for the call, since either of them may be showing the
            // connection that is about to close.
            filesources::shell::TConnectionPanel active = ConnectionPanelOf(ActiveFrame());
            filesources::shell::TConnectionPanel other = ConnectionPanelOf(NotActiveFrame());
            filesources::shell::DisconnectConnection(i, &active, &other);
            return;
        }
}

// Can be called more than once, or before BuildDriveControls: each part is guarded by its own
// pointer or flag, which is cleared when that part is undone.
void TfrmMain::EndDriveEvents() noexcept
{
    if (m_connectionPopup)
    {
        filesources::shell::SetConnectionListServices({});
        controls::SetVirtualDriveMenu({});
        m_connectionPopup = nullptr;
    }
    if (m_driveObserverAdded)
    {
        drives::TDriveWatcher::RemoveObserver(drives::TDriveWatcherEventNotify::Of<&TfrmMain::DriveWatcherEvent>(this));
        m_driveObserverAdded = false;
    }
    if (!m_freeSpaceLink)
        return;
    // The order matters. Clearing the pointer first makes a result queued from now on find no
    // window, then the results already waiting are removed. The link's address is the key for that
    // removal, so the window's own reference is given up last; running queries keep the link alive
    // through theirs.
    m_freeSpaceLink->window = nullptr;
    rtl::RemoveQueuedCalls(m_freeSpaceLink.get());
    m_freeSpaceLink.reset();
}

// Builds the new list completely, moves the popup and the bars over to it, and only then frees the
// old one. Drive pointers taken from the earlier list are invalid after this call.
void TfrmMain::UpdateDriveList()
{
    const config::TMainSettings& s = *m_settings;
    std::unique_ptr<drives::TDrivesList> list =
        drives::TDriveWatcher::GetDrivesList({s.layoutUppercaseDriveLetter, s.layoutShowColonAfterDrive});
    // Sorting and the black list come before the additions below, so portable devices, connections
    // and the virtual entry stay behind the ordinary drives and are not filtered here.
    SortAndFilterDrives(*list, s.driveBlackList, s.driveBlackListUnmounted);
    if (const drives::TPortableDevicesLister& devices = drives::PortableDevicesLister())
        for (std::unique_ptr<TDrive>& device : devices(s.layoutUppercaseDriveLetter))
            list->Add(std::move(device));
    // The plug-ins' open connections, each a drive of its own.
    for (std::unique_ptr<TDrive>& connection : filesources::shell::ConnectionDrives())
        list->Add(std::move(connection));
    std::string label;
    if (Action* action = actionLst->Find("actOpenVirtualFileSystemList"))
        label = WithoutAccelerators(action->Caption());
    // Added last, so this entry closes the list. Its caption comes from the menu action without
    // the accelerator mark, or is left empty when the action is not found.
    list->Add(MakeVirtualFileSystemsDrive(std::move(label)));

    // The bars' items point into the list: every bar lets go of the old one before it is freed.
    for (toolbar::TLUXToolBar* bar : {dskLeft, dskRight})
        bar->Clear();
    // Kept alive in a local while the popup still refers to it; it is freed once the popup and the
    // bars have moved to the new list.
    std::unique_ptr<drives::TDrivesList> old = std::move(DrivesList);
    DrivesList = std::move(list);
    DrivesListPopup->UpdateDrivesList(DrivesList.get());
    // The right bar is the one used when a single bar is shown; the left bar joins it only when
    // both settings are on.
    if (s.layoutDriveBar1)
    {
        UpdateDriveToolbar(*dskRight);
        if (s.layoutDriveBar2)
            UpdateDriveToolbar(*dskLeft);
    }
    old.reset();
    // Started after the swap because it walks the new list.
    StartNetworkDriveIconLoaders();
    if (s.layoutSeparateTree)
        SyncTreeToActivePath();
}

// Asks the loader for the icon of each network drive. It does nothing without a loader, a drive
// list, a visible drive bar or a live link.
void TfrmMain::StartNetworkDriveIconLoaders()
{
    const TNetworkDriveIconLoader& loader = NetworkDriveIconLoader();
    const config::TMainSettings& s = *m_settings;
    if (!loader || !DrivesList || !s.layoutDriveBar1 || !m_freeSpaceLink)
        return;
    const int size = dskRight->ScaledGlyphSize();
    // Weak, so that a loader waiting on a slow server does not keep the link alive after the
    // window has given it up.
    std::weak_ptr<TFreeSpaceLink> link = m_freeSpaceLink;
    for (int i = 0; i < DrivesList->GetCount(); ++i)
    {
        const TDrive* drive = DrivesList->GetItem(i);
        if (drive->DriveType != foundation::dtNetwork)
            continue;
        loader(
            *drive, size, framework::kColorBtnFace,
            [link](const TDrive& loaded, std::unique_ptr<Bitmap> icon)
            {
                // Two tests are needed: the lock fails when the link is gone, and the pointer is
                // null when the window has ended but a free space query still holds the link.
                if (const std::shared_ptr<TFreeSpaceLink> alive = link.lock())
                    if (TfrmMain* window = alive->window.load())
                        window->NetworkDriveIconArrived(loaded, std::move(icon));
            },
            m_freeSpaceLink.get());
    }
}

// A missing or empty icon changes nothing, so the button keeps the picture it has.
void TfrmMain::NetworkDriveIconArrived(const TDrive& drive, std::unique_ptr<Bitmap> icon)
{
    if (!icon || icon->IsEmpty())
        return;
    // Stored by path and not by drive pointer, so the icon outlives a rebuild of the list and is
    // found again when the new buttons load their glyphs.
    m_networkDriveIcons[drive.Path] = std::move(*icon);
    const config::TMainSettings& s = *m_settings;
    for (toolbar::TLUXToolBar* bar : {dskLeft, dskRight})
    {
        // Skips a bar that is switched off: both are when layoutDriveBar1 is off, and the left one
        // also when layoutDriveBar2 is off.
        if (!s.layoutDriveBar1 || (bar == dskLeft && !s.layoutDriveBar2))
            continue;
        for (int i = 0; i < bar->ButtonCount(); ++i)
        {
            toolbar::TLUXToolButton* button = bar->GetButton(i);
            // The bar can also hold plain buttons and the free space label; for those the cast
            // gives null and they are passed over. The match is by path because the drive handed
            // in need not be the record the button points to.
            auto* item = dynamic_cast<toolbar::TLUXDriveItem*>(button->ToolItem());
            if (item && item->Drive && item->Drive->Path == drive.Path)
                bar->ReloadGlyph(*button);
        }
    }
}

// Puts the drives first and in list order, so that a drive's index in DrivesList is also its
// button's index. UpdateDriveBarSelection depends on this; anything new on the bar has to go after
// the drives.
void TfrmMain::UpdateDriveToolbar(toolbar::TLUXToolBar& bar)
{
    const config::TMainSettings& s = *m_settings;
    bar.BeginUpdate();
    bar.Clear();
    bar.SetFlat(s.layoutDriveBarFlat);
    for (int i = 0; DrivesList && i < DrivesList->GetCount(); ++i)
    {
        const TDrive* drive = DrivesList->GetItem(i);
        auto item = std::make_unique<toolbar::TLUXDriveItem>();
        // A plain pointer into DrivesList, which owns the record. The bar must be cleared before
        // that list is freed.
        item->Drive = drive;
        item->Text = drive->DisplayName;
        item->Hint = drives::DriveButtonHint(*drive);
        bar.AddButton(std::move(item));
    }
    if (!s.layoutDrivesListButtonEnabled)
    {
        // The panel buttons the tools row hides, on the bar instead.
        for (SpeedButton* button : {btnLeftRoot, btnLeftUp, btnLeftHome})
        {
            auto item = std::make_unique<toolbar::TLUXNormalItem>();
            item->Text = button->Caption();
            item->Hint = button->Hint();
            bar.AddButton(std::move(item));
        }
        // The label must stay the last button: UpdateFreeSpace and FreeSpaceArrived write to the
        // last button of the bar when the same three settings allow it.
        if (s.layoutDriveFreeSpace && s.layoutDriveBarFreeSpace)
        {
            auto item = std::make_unique<toolbar::TLUXLabelItem>();
            toolbar::TLUXToolButton* label = bar.AddButton(std::move(item));
            // The width is set once, from the text for the largest 64-bit amounts plus a margin of
            // 16 units at 96 dpi. Later updates change the caption and not the width.
            const int64_t largest = std::numeric_limits<int64_t>::max();
            const TFreeSpaceTexts texts = FreeSpaceTexts(largest, largest, s.layoutShortFormatDriveInfo);
            label->SetWidth(TextWidthIn(bar, texts.caption) + Scale96(16));
        }
    }
    bar.EndUpdate();
}

// Gives -1 while there is no list yet; callers take a negative index as no drive.
int TfrmMain::FindDriveIndex(std::string_view address, std::string_view path) const
{
    return DrivesList ? mainwindow::FindDriveIndex(*DrivesList, address, path) : -1;
}

// Uses the drive's index directly as a button index, which holds because UpdateDriveToolbar adds
// the drives first.
void TfrmMain::UpdateDriveBarSelection(toolbar::TLUXToolBar& bar, TFileView* view)
{
    const int index = view ? FindDriveIndex(view->GetCurrentAddress(), view->GetCurrentPath()) : -1;
    const int drives = DrivesList ? DrivesList->GetCount() : 0;
    // The index is checked against the bar as well as the list, since the bar may hold fewer
    // buttons. When no drive matches, every button is released, so the bar does not go on showing
    // the previous drive.
    if (index < 0 || index >= bar.ButtonCount() || index >= drives)
        bar.UncheckAllButtons();
    else
        bar.GetButton(index)->SetDown(true);
}

void TfrmMain::UpdateDriveButton(SpeedButton& button, TFileView* view)
{
    const int index = view ? FindDriveIndex(view->GetCurrentAddress(), view->GetCurrentPath()) : -1;
    // Set before the early return, so the tag is current even while the buttons are hidden.
    // ShowDrivesList hands it to the popup as the current drive, with -1 for none.
    button.SetTag(index);
    const config::TMainSettings& s = *m_settings;
    if (!s.layoutDrivesListButtonEnabled)
        return;
    const int size = s.iconsDiskSize;
    fileviews::icons::TPixMapManager* icons = fileviews::icons::PixMapManager;
    std::string caption;
    Bitmap glyph;
    if (index < 0)
    {
        const filesources::IFileSourceRef source = view ? view->GetFileSource() : filesources::IFileSourceRef();
        // A panel inside an archive may match no drive; it then gets the archive icon in place of
        // the default drive icon.
        const bool archive = source && source->IsInterface<filesources::IArchiveFileSource>();
        if (icons)
            glyph = Take(archive ? icons->GetArchiveIcon(size) : icons->GetDefaultDriveIcon(size));
    }
    else
    {
        const TDrive* drive = DrivesList->GetItem(index);
        caption = drive->DisplayName;
        if (icons)
            glyph = Take(icons->GetDriveIcon(drive, size));
    }
    button.SetCaption(caption);
    button.SetGlyph(std::move(glyph));
    // Room for the text, the icon and 24 pixels of spacing: a caption 12 wide with an icon of 16
    // makes a button 52 wide.
    button.SetWidth(TextWidthIn(button, caption) + size + 24);
}

// Refreshes one side after its view changed. With a single bar, that bar takes the selection of
// whichever notebook is passed in, while each side keeps its own drive button.
void TfrmMain::UpdateSelectedDrive(TFileViewNotebook& notebook)
{
    TFileView* view = notebook.GetActiveView();
    if (!view)
        return;
    const config::TMainSettings& s = *m_settings;
    if (&notebook == LeftNotebook)
    {
        if (s.layoutDriveBar1)
            UpdateDriveBarSelection(s.layoutDriveBar2 ? *dskLeft : *dskRight, view);
        UpdateDriveButton(*btnLeftDrive, view);
    }
    else
    {
        if (s.layoutDriveBar1)
            UpdateDriveBarSelection(*dskRight, view);
        UpdateDriveButton(*btnRightDrive, view);
    }
}

// Refreshes both sides at once. Here a single bar follows the active panel, unlike
// UpdateSelectedDrive, where it follows the notebook given.
void TfrmMain::UpdateDriveSelections()
{
    const config::TMainSettings& s = *m_settings;
    if (s.layoutDriveBar1)
    {
        if (s.layoutDriveBar2)
        {
            UpdateDriveBarSelection(*dskLeft, FrameLeft());
            UpdateDriveBarSelection(*dskRight, FrameRight());
        }
        else
            UpdateDriveBarSelection(*dskRight, ActiveFrame());
    }
    UpdateDriveButton(*btnLeftDrive, FrameLeft());
    UpdateDriveButton(*btnRightDrive, FrameRight());
}

// The common end of a click on a drive bar and a choice in the popup. The kind of drive decides
// the route: special, virtual, or an ordinary drive whose folder ChooseDriveFolder picks.
void TfrmMain::SetPanelDrive(int32_t panel, const TDrive* drive, bool activate)
{
    if (!drive || (panel != 0 && panel != 1))
        return;
    TFileViewNotebook& notebook = panel == 0 ? *LeftNotebook : *RightNotebook;
    // These entries have no medium that could be missing, so the readiness check is left out for
    // them.
    const bool virtualOrSpecial =
        drive->DriveType == foundation::dtVirtual || drive->DriveType == foundation::dtSpecial;
    if (!virtualOrSpecial && !foundation::EnsureDriveReady(*drive, true))
    {
        controls::MsgWarning(rsMsgDiskNotAvail.Str());
        // The clicked button may already be down, so the selection is put back to the drive the
        // panel still shows.
        UpdateSelectedDrive(notebook);
        return;
    }
    TFileView* target = panel == 0 ? FrameLeft() : FrameRight();
    if (!target)
        return;
    if (drive->DriveType == foundation::dtSpecial)
        filesources::ChooseFileSource(*target, drive->Path);
    else if (drive->DriveType == foundation::dtVirtual)
    {
        if (drive->FileSystemName == "VFS")
        {
            // In the bar's own panel, as every other drive button: the command would take the active one.
            if (commands::IMainFileView* view =
                    panel == 0 ? m_commandTarget->FrameLeft() : m_commandTarget->FrameRight())
                Commands().EnterVirtualRoot(*view);
        }
        else
        {
            // Empty for a virtual drive that is not an open connection; the drive's own path is
            // used then.
            const std::string connection = filesources::shell::ConnectionDriveAddress(*drive);
            filesources::ChooseFileSource(*target, connection.empty() ? drive->Path : connection);
        }
    }
    else
    {
        // Gathers everything the choice depends on, so that ChooseDriveFolder works on plain data
        // and needs neither the views nor the window.
        TDriveChoice choice;
        choice.drive = drive;
        choice.target = ChoiceViewOf(target);
        choice.other = ChoiceViewOf(panel == 0 ? FrameRight() : FrameLeft());
        choice.goToRoot = m_settings->goToRoot;
        choice.tempFolder = foundation::GetProgramTempDir();
        std::vector<std::string> history;
        for (const config::THistoryItem& item : DirectoryHistory())
            history.push_back(item.text);
        // Points to a local vector, so it has to stay in place until ChooseDriveFolder has
        // returned.
        choice.history = &history;
        choice.drives = DrivesList.get();
        choice.directoryExists = [](const std::string& path)
        {
            // The long path form lets folders beyond the usual Windows length limit be found. The
            // failure value must be ruled out first: it is 0xFFFFFFFF, with all bits set, so the
            // directory test alone would take a missing path for a folder.
            const DWORD attributes = ::GetFileAttributesW(rtl::Utf8ToWide(foundation::ToLongPathUtf8(path)).c_str());
            return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
        };
        filesources::ChooseFileSystemFileSource(*target, ChooseDriveFolder(choice));
    }
    // Tied to the same option as a click on a tab: without it the drive changes and the active
    // panel stays as it was.
    if (activate && (m_settings->tabsOptions & config::kTabsActivateOnClick))
        SetActiveFrame(panel);
}

void TfrmMain::ShowDrivesList(int32_t panel)
{
    if (panel != 0 && panel != 1)
        return;
    if (m_settings->tabsOptions & config::kTabsActivateOnClick)
        SetActiveFrame(panel);
    SpeedButton& button = panel == 0 ? *btnLeftDrive : *btnRightDrive;
    Panel& row = panel == 0 ? *pnlLeftTools : *pnlRightTools;
    // The button's position is relative to its tools row, while the popup needs the form's
    // coordinates, so the point goes through the screen. With the row at (0, 60) in the form, a
    // button at left 40 and 22 high gives (40, 82).
    const Point corner = ScreenToClient(row.ClientToScreen({button.Left(), button.Height()}));
    DrivesListPopup->Show(corner, panel, static_cast<int>(button.Tag()));
}

// The index was chosen from the list the popup showed, so it is checked against the present one
// before use.
void TfrmMain::DrivesPopupSelect(int driveIndex, int32_t panel)
{
    if (DrivesList && driveIndex >= 0 && driveIndex < DrivesList->GetCount())
        SetPanelDrive(panel, DrivesList->GetItem(driveIndex), true);
}

void TfrmMain::DrivesPopupClose()
{
    // Makes the selected panel the active one again once the popup is gone.
    SetActiveFrame(SelectedPanel);
}

// Starts a query for one panel and returns at once; FreeSpaceArrived shows the answer. With clear
// set, the old figures are removed first, so they do not stand beside the new folder while the
// query runs.
void TfrmMain::UpdateFreeSpace(int32_t panel, bool clear)
{
    if (panel != 0 && panel != 1)
        return;
    const config::TMainSettings& s = *m_settings;
    Label* label = panel == 0 ? lblLeftDriveInfo : lblRightDriveInfo;
    PaintBox* indicator = panel == 0 ? pbxLeftDrive : pbxRightDrive;
    if (clear)
    {
        label->SetCaption({});
        label->SetHint({});
        indicator->SetHint({});
        // A negative tag makes PaintDriveFreeBar draw nothing.
        indicator->SetTag(-1);
        indicator->Invalidate();
        // A single bar has one label for both panels, so only the selected panel may write to it.
        // FreeSpaceArrived applies the same condition.
        if (s.layoutDriveFreeSpace && s.layoutDriveBar1 && s.layoutDriveBarFreeSpace &&
            !s.layoutDrivesListButtonEnabled && (s.layoutDriveBar2 || panel == SelectedPanel))
        {
            toolbar::TLUXToolBar& bar = s.layoutDriveBar2 && panel == 0 ? *dskLeft : *dskRight;
            if (bar.ButtonCount() > 0)
            {
                toolbar::TLUXToolButton* last = bar.GetButton(bar.ButtonCount() - 1);
                last->SetCaption({});
                last->SetHint({});
            }
        }
    }
    TFileView* view = panel == 0 ? FrameLeft() : FrameRight();
    if (!view || !m_freeSpaceLink)
        return;
    // Shared because the queued call takes its own reference and needs the record after the thread
    // has ended.
    auto data = std::make_shared<TFreeSpaceData>();
    data->Path = view->GetCurrentPath();
    data->Panel = panel;
    data->FileSource = view->GetFileSource();
    if (!data->FileSource)
        return;
    // Copied here on the main thread, so the query thread does not read the hook while
    // SetFreeSpaceQuery replaces it.
    TFreeSpaceQuery query = FreeSpaceQueryHook();
    std::shared_ptr<TFreeSpaceLink> link = m_freeSpaceLink;
    // The record and the link belong to the thread from here on.
    rtl::StartDetachedThread(
        [data = std::move(data), query = std::move(query), link = std::move(link)]() noexcept
        {
            // The thread function is noexcept, so an exception that got out would end the program.
            // Any failure becomes an unsuccessful result instead.
            try
            {
                data->Success = query ? query(*data->FileSource, data->Path, data->FreeBytes, data->TotalBytes)
                                      : data->FileSource->GetFreeSpace(data->Path, data->FreeBytes, data->TotalBytes);
            }
            catch (...)
            {
                data->Success = false;
            }
            // Only saves a needless call. The window can still go between this test and the queued
            // call, which is why the pointer is loaded again there.
            if (!link->window.load())
                return;
            // The link's address marks the call as belonging to this window, so EndDriveEvents can
            // remove it with RemoveQueuedCalls.
            const void* owner = link.get();
            rtl::Queue(
                [data, link]
                {
                    if (TfrmMain* window = link->window.load())
                        window->FreeSpaceArrived(*data);
                },
                owner);
        });
}

void TfrmMain::FreeSpaceArrived(const TFreeSpaceData& data)
{
    TFileView* view = data.Panel == 0 ? FrameLeft() : FrameRight();
    // The panel may have changed folder while the query ran. An answer for another path is
    // dropped, so a slow drive cannot overwrite the figures of the one shown now.
    if (!view || !foundation::FileNamesEqual(view->GetCurrentPath(), data.Path))
        return;
    const config::TMainSettings& s = *m_settings;
    Label& label = data.Panel == 0 ? *lblLeftDriveInfo : *lblRightDriveInfo;
    PaintBox& indicator = data.Panel == 0 ? *pbxLeftDrive : *pbxRightDrive;
    // Stays empty when the query failed, so the assignments below clear the label and the hints.
    TFreeSpaceTexts texts;
    if (data.Success)
    {
        if (s.layoutDriveIndicator)
            indicator.SetTag(UsedPercent(data.FreeBytes, data.TotalBytes));
        texts = FreeSpaceTexts(data.FreeBytes, data.TotalBytes, s.layoutShortFormatDriveInfo);
    }
    else
        indicator.SetTag(-1);
    indicator.Invalidate();
    label.SetHint(texts.hint);
    label.SetCaption(texts.caption);
    indicator.SetHint(texts.hint);
    // SelectedPanel is read when the answer arrives: if the user switched panels in the meantime,
    // the single bar does not take the figures of the panel that was left.
    if (s.layoutDriveFreeSpace && s.layoutDriveBar1 && s.layoutDriveBarFreeSpace && !s.layoutDrivesListButtonEnabled &&
        (s.layoutDriveBar2 || data.Panel == SelectedPanel))
    {
        toolbar::TLUXToolBar& bar = s.layoutDriveBar2 && data.Panel == 0 ? *dskLeft : *dskRight;
        if (bar.ButtonCount() > 0)
        {
            toolbar::TLUXToolButton* last = bar.GetButton(bar.ButtonCount() - 1);
            last->SetHint(texts.hint);
            last->SetCaption(texts.caption);
        }
    }
}

// Takes the used percentage from the control's tag, which FreeSpaceArrived sets. The bar is
// composed in a bitmap and copied over in one step.
void TfrmMain::PaintDriveFreeBar(Control& sender, Canvas& canvas, bool gradient, Color colorNormal,
                                 Color colorThreshold, Color colorBackground)
{
    const int percent = static_cast<int>(sender.Tag());
    if (percent < 0)
        return;
    const Rect client = sender.ClientRect();
    // Below three pixels nothing is left inside the one pixel border.
    if (client.Width() < 3 || client.Height() < 3)
        return;
    // Drawn at the canvas's density and stretched onto the control, as the other bars are.
    const int scale = std::max(1, canvas.Dpi() / 96);
    // The scale is a whole number: 192 dpi gives 2, so a control 100 wide is drawn 200 wide, while
    // 144 dpi still gives 1.
    const int width = client.Width() * scale;
    const int height = client.Height() * scale;
    Bitmap bitmap(width, height);
    {
        Canvas image(bitmap.Dc(), canvas.Dpi());
        // The black ground becomes the border: the fills start at row 1 and stop one row before
        // the bottom.
        image.FillRect({0, 0, width, height}, kColorBlack);
        // Colours are resolved to plain RGB values first, because the fills are worked out from
        // their components.
        const auto rgb = [](Color color) { return static_cast<TColor>(ColorToRgb(color)); };
        for (const TFreeBarFill& fill :
             FreeBarFills(width, percent, gradient, rgb(colorNormal), rgb(colorThreshold), rgb(colorBackground)))
            image.GradientFill({fill.left, 1, fill.right, height - 1}, static_cast<Color>(fill.from),
                               static_cast<Color>(fill.to), true);
    }
    // GDI fills do not set the alpha channel, so the finished picture is made opaque before it is
    // drawn.
    bitmap.MakeOpaque();
    canvas.StretchDraw(client, bitmap);
}

// Rebuilds the list, moves a panel off a removed drive, then refreshes the selection. The last
// step comes at the end because both earlier ones can change what it shows.
void TfrmMain::DriveWatcherEvent(drives::TDriveWatcherEvent event, const TDrive* drive)
{
    // While the window is minimized the rebuild is put off and only noted in the flag. The steps
    // below still run, against the list that is there.
    if (GetWindowState() == WindowState::Minimized)
        DrivesChangedWhileMinimized = true;
    else
        UpdateDriveList();
    if (FrameLeft() && FrameRight() && event == drives::dweDriveRemoved && drive && !drive->Path.empty())
    {
        // The drive's root itself counts as being on the drive, as does a folder at any depth
        // below it.
        const auto onDrive = [drive](TFileView& view)
        {
            return foundation::IsPathWithin(drive->Path, view.GetCurrentPath(), foundation::PathDepth::Any,
                                            foundation::PathEquality::Allowed);
        };
        // Only one view leaves per removal: the active one when it is on the drive.
        for (TFileView* view : {ActiveFrame(), NotActiveFrame()})
            if (onDrive(*view))
            {
                // The user's home folder is where the view goes, since its own folder went with
                // the drive.
                filesources::ChooseFileSystemFileSource(*view, foundation::GetUserHomeDir());
                break;
            }
    }
    UpdateDriveSelections();
}

} // namespace mainwindow
