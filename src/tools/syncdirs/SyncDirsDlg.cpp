/*
 * Runs the window that compares two folder trees and then copies or deletes what its user has
 * chosen. StartCompare lets m_compare walk both sources; that object calls back through the view
 * methods here, and UpdateList filters its records into the rows the grid paints. Commands and
 * clicks change the action stored in a record, and Synchronize or the direct delete commands carry
 * the work out through a TSyncRunner that lives just as long as the run. Scan, content check and
 * runner each make Busy() true, which handlers ask first because messages are still handled
 * meanwhile. The rows point into the comparison's records, so they are emptied before a new scan
 * frees those.
 */
#include "tools/syncdirs/SyncDirsDlg.h"

#include "config/ColorThemes.h"
#include "config/ConfigKeys.h"
#include "config/Histories.h"
#include "config/MainConfig.h"
#include "controls/ShowMsg.h"
#include "filesources/CommandServices.h"
#include "filesources/FileSourceOperationUI.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/ResourceStrings.h"
#include "foundation/SizeFormat.h"
#include "main/commands/CommandTexts.h"
#include "main/commands/MaskInputDlg.h"
#include "main/hotkeys/HotkeyManager.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Wide.h"
#include "platform/rtl/Format.h"
#include "tools/search/SearchTemplate.h"
#include "tools/syncdirs/SyncDirsPerformDlg.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

namespace syncdirs
{

using namespace framework;
using filesources::TFile;

namespace
{

// The action list, the command registration and the hot-key registration all use this one name, so
// that the three agree on the category.
constexpr std::string_view kCategory = "Synchronize Directories";
// Side length at 96 dpi; DrawActionIcon scales it, so at 144 dpi an icon is 24 pixels wide.
constexpr int kIconSize = 16;

const foundation::ResourceString rsComparingPercent{"ulng.rscomparingpercent", "Comparing... %d%% (ESC to cancel)"};
const foundation::ResourceString rsPressCompare{"ulng.rspresscompare", "Please press \"Compare\" to start"};
const foundation::ResourceString rsCopying{"ulng.rscopying", "Copying"};
const foundation::ResourceString rsDeleting{"ulng.rsdeleting", "Deleting"};
const foundation::ResourceString rsComparing{"ulng.rscomparing", "Comparing..."};
const foundation::ResourceString rsLeftPanel{"ulng.rsleftpanel", "Left panel"};
const foundation::ResourceString rsRightPanel{"ulng.rsrightpanel", "Right panel"};
const foundation::ResourceString rsDeleteSelected{"ulng.rsdeleteselectedfiles",
                                                  "Delete %d selected files/directories?"};
const foundation::ResourceString rsSelectMask{"ulng.rsmarkselectmask", "Select mask"};
const foundation::ResourceString rsInputMask{"ulng.rsmarkinputmask", "Input mask:"};

// The columns mirror each other around the action column: 0 to 2 are name, size and date of the
// left file, 4 to 6 are date, size and name of the right one. The index is the column number used
// for sorting, for m_columns and in DrawRow, so a change of order has to be made in all of them.
const char* const kTitles[7] = {"Name", "Size", "Date", "<=>", "Date", "Size", "Name"};
// The first six add up to 890; the seventh is a starting value that RecalcHeaderCols replaces with
// the space left over. FitToScreen may shrink the others.
constexpr int kDefaultWidths[7] = {250, 150, 170, 30, 170, 120, 200};

// Maps command names to methods. Each name has a partner in kActions that differs just in its
// prefix, cm_ here and act there, so a new command needs an entry in both tables.
const commands::TCommandMethodEntry kMethods[] = {
    {"cm_SelectClear", commands::CommandMethod<&TfrmSyncDirsDlg::cm_SelectClear>},
    {"cm_SelectDeleteLeft", commands::CommandMethod<&TfrmSyncDirsDlg::cm_SelectDeleteLeft>},
    {"cm_SelectDeleteRight", commands::CommandMethod<&TfrmSyncDirsDlg::cm_SelectDeleteRight>},
    {"cm_SelectDeleteBoth", commands::CommandMethod<&TfrmSyncDirsDlg::cm_SelectDeleteBoth>},
    {"cm_SelectCopyDefault", commands::CommandMethod<&TfrmSyncDirsDlg::cm_SelectCopyDefault>},
    {"cm_SelectCopyReverse", commands::CommandMethod<&TfrmSyncDirsDlg::cm_SelectCopyReverse>},
    {"cm_SelectCopyLeftToRight", commands::CommandMethod<&TfrmSyncDirsDlg::cm_SelectCopyLeftToRight>},
    {"cm_SelectCopyRightToLeft", commands::CommandMethod<&TfrmSyncDirsDlg::cm_SelectCopyRightToLeft>},
    {"cm_DeleteLeft", commands::CommandMethod<&TfrmSyncDirsDlg::cm_DeleteLeft>},
    {"cm_DeleteRight", commands::CommandMethod<&TfrmSyncDirsDlg::cm_DeleteRight>},
    {"cm_DeleteBoth", commands::CommandMethod<&TfrmSyncDirsDlg::cm_DeleteBoth>},
};

// The name is the key for ActionList->Find, in the menu as well as where the constructor enables
// the delete actions; the caption is what the user reads.
struct TActionText
{
    const char* name;
    const char* caption;
};
const TActionText kActions[] = {
    {"actSelectCopyDefault", "Select for copying (default direction)"},
    {"actSelectClear", "Remove selection"},
    {"actSelectCopyLeftToRight", "Select for copying -> (left to right)"},
    {"actSelectCopyRightToLeft", "Select for copying <- (right to left)"},
    {"actSelectCopyReverse", "Reverse copy direction"},
    {"actSelectDeleteLeft", "Select for deleting <- (left)"},
    {"actSelectDeleteRight", "Select for deleting -> (right)"},
    {"actSelectDeleteBoth", "Select for deleting <-> (both)"},
    {"actDeleteLeft", "<- Delete left"},
    {"actDeleteRight", "-> Delete right"},
    {"actDeleteBoth", "Delete on both sides"},
};

// Borrowed, not owned. While they are null, Settings() and MaskHistory() use objects of their own,
// so the window also works without the program's configuration.
config::TMainSettings* s_settings = nullptr;
config::THistories* s_histories = nullptr;

// Returns a reference that may be written to: FormClose stores the window's state through it.
// Without a service the fallback is built on the first call and shared by later windows, so their
// choices last until the program ends.
config::TMainSettings& Settings()
{
    static config::TMainSettings s_defaults = []
    {
        config::TMainSettings settings;
        config::SetDefaultOptions(settings);
        return settings;
    }();
    return s_settings != nullptr ? *s_settings : s_defaults;
}

// The grid's and the clipboard's date format; the built-in one for a setting left empty.
std::string DateTimeFormat()
{
    const std::string& format = Settings().syncDirsDateTimeFormat;
    return format.empty() ? std::string(config::kSyncDirsDateTimeFormat) : format;
}

// Same fallback as Settings(): without the service, one list that starts empty and is kept for the
// life of the process.
config::THistoryList& MaskHistory()
{
    static config::THistoryList s_own;
    return s_histories != nullptr ? (*s_histories)[config::HistoryKind::FileMask] : s_own;
}

// The column widths of the header while the program runs.
std::array<int, 7>& StoredWidths()
{
    // Zero means that no window has been closed yet. FormCreate applies just the widths above
    // zero, and FitToScreen leaves the columns alone once one is stored.
    static std::array<int, 7> s_widths = {0, 0, 0, 0, 0, 0, 0};
    return s_widths;
}

// Returned by value and asked for at each painted row, so a changed theme shows at the next
// repaint.
config::TSyncDirsColors SyncColors()
{
    if (config::TColorThemes* themes = fileviews::FileViewObjects().colorThemes)
        return themes->SyncDirsColors();
    static config::TColorThemes s_defaults;
    return s_defaults.SyncDirsColors();
}

// An empty reference counts as not local, so callers need no null test of their own.
bool IsLocal(const filesources::IFileSourceRef& source)
{
    return source && source->IsClass<filesources::TFileSystemFileSource>();
}

// Also false for an empty reference, which leaves the delete actions of that side disabled.
bool CanDelete(const filesources::IFileSourceRef& source)
{
    return source && source->GetOperationsTypes().Contains(filesources::fsoDelete);
}

// FAT keeps local times, NTFS universal ones: an hour apart after a change of daylight saving time.
bool HourShiftBetween(const std::string& left, const std::string& right)
{
    // Only a mixed pair counts, in either order: FAT32 with NTFS gives true, while NTFS with NTFS
    // or a volume of another type gives false.
    const std::string a = filesources::FileSystemCalls().GetVolumeFileSystem(left);
    const std::string b = filesources::FileSystemCalls().GetVolumeFileSystem(right);
    return (a == "FAT32" && b == "NTFS") || (a == "NTFS" && b == "FAT32");
}

Panel& AddPanel(Control& parent, const char* name, Align align)
{
    Panel& panel = parent.Add<Panel>();
    panel.SetName(name);
    panel.SetBevelOuter(Bevel::None);
    panel.SetShowCaption(false);
    panel.SetAlign(align);
    panel.SetAutoSize(true);
    return panel;
}

CheckBox& AddCheck(Control& parent, const char* name, const char* caption)
{
    CheckBox& box = parent.Add<CheckBox>();
    box.SetName(name);
    box.SetCaption(caption);
    box.SetAutoSize(true);
    box.SetTabStop(true);
    return box;
}

// The minimum width keeps buttons with short captions, such as Close, from shrinking to their
// text.
Button& AddButton(Control& parent, const char* name, const char* caption)
{
    Button& button = parent.Add<Button>();
    button.SetName(name);
    button.SetCaption(caption);
    button.SetAutoSize(true);
    button.GetConstraints().minWidth = 90;
    button.SetTabStop(true);
    return button;
}

} // namespace

const commands::TCommandClass TfrmSyncDirsDlg::kCommandClass{"TfrmSyncDirsDlg", nullptr, kMethods};

// Keeps the pointers and copies nothing, so both objects must outlive the windows that use them or
// be withdrawn by a call with null.
void SetSyncDirsServices(config::TMainSettings* settings, config::THistories* histories) noexcept
{
    s_settings = settings;
    s_histories = histories;
}

// Asks about the settings alone; the histories may still be null when this is true.
bool HasSyncDirsServices() noexcept
{
    return s_settings != nullptr;
}

void RegisterSyncDirsCommands()
{
    commands::RegisterCommandsForm(TfrmSyncDirsDlg::kCommandClass, std::string(kCategory),
                                   commands::rsHotkeyCategorySyncDirs);
}

TSyncDirsGrid::TSyncDirsGrid(TfrmSyncDirsDlg& owner)
    : m_owner(owner)
{
}

// The selected rows live in m_selection, apart from the grid's own current row. This handler sets
// both, with m_fromMouse raised while the cursor moves, so that Selection() does not mistake the
// move for a key press and throw away what Ctrl or Shift has just selected.
void TSyncDirsGrid::OnMouseDown(const MouseEvent& event)
{
    const GridCell cell = MouseToCell(event.point);
    const bool onRow = cell.IsValid() && cell.row >= 0 && cell.row < RowCount();
    if (event.button == MouseButton::Right)
    {
        // Never toggles: the context menu then acts on the row, or on the selection it is part of.
        if (onRow)
        {
            // A row outside the selection becomes the selection; a row inside it only becomes the
            // current one. With rows 2, 3 and 5 selected, a right click on 3 keeps all three for
            // the menu, a click on 7 leaves just 7.
            if (!m_selection.IsSelected(cell.row))
                m_selection.Click(cell.row, false, false);
            else
                m_selection.SetCurrent(cell.row);
            m_fromMouse = true;
            MoveTo(Col(), cell.row, CursorScroll::Full, CursorEvents::Raise);
            m_fromMouse = false;
            Invalidate();
        }
        // The right button returns without the inherited handler, so the focus is taken here.
        if (CanFocus())
            SetFocus();
        return;
    }
    if (onRow && (event.button == MouseButton::Left || event.button == MouseButton::Middle))
    {
        // Ctrl and Shift are passed on as the two flags, before the inherited handler can move the
        // cursor. Only the left button starts a drag, which Selection() recognises by m_mouseDown.
        m_selection.Click(cell.row, (event.shift & ShiftCtrl) != 0, (event.shift & ShiftShift) != 0);
        m_mouseDown = event.button == MouseButton::Left;
        m_fromMouse = true;
        if (event.button == MouseButton::Middle)
            MoveTo(Col(), cell.row, CursorScroll::Full, CursorEvents::Raise);
    }
    // m_fromMouse has to stay set across this call, since the cursor move inside it can reach
    // Selection(); afterwards it is cleared so that dragging and keys work through Selection()
    // again.
    DrawGrid::OnMouseDown(event);
    m_fromMouse = false;
    Invalidate();
    // The first number is the column's left edge and the second its width. With the edge at 570
    // and a width of 30, x from 572 to 602 toggles the action. This comes last, so the clicked row
    // is already the current one.
    const auto& actionColumn = m_owner.Columns()[3];
    if (onRow && (event.button == MouseButton::Left || event.button == MouseButton::Middle) &&
        event.point.x - 2 >= actionColumn.first && event.point.x - 2 <= actionColumn.first + actionColumn.second)
        m_owner.ToggleAction(cell.row);
}

void TSyncDirsGrid::OnMouseUp(const MouseEvent& event)
{
    m_mouseDown = false;
    DrawGrid::OnMouseUp(event);
}

// Called when the current row moves. Moves made by OnMouseDown are skipped. A drag with the left
// button or a held Shift key (a negative GetKeyState means the key is down) extends the range to
// the new row; a plain move makes that row the whole selection.
void TSyncDirsGrid::Selection(int col, int row)
{
    if (!m_fromMouse)
    {
        if (m_mouseDown || ::GetKeyState(VK_SHIFT) < 0)
            m_selection.Click(row, false, true);
        else
            m_selection.Reset(row, RowCount());
        Invalidate();
    }
    DrawGrid::Selection(col, row);
}

// Handled keys are set to zero and reported as done, so nothing further acts on them. Masking with
// kKeyModifiers first lets the comparisons demand exactly one modifier: Ctrl+Shift+A, for
// instance, goes to the inherited handler.
bool TSyncDirsGrid::OnKeyDown(std::uint16_t& key, unsigned shift)
{
    const unsigned modifiers = shift & kKeyModifiers;
    if (modifiers == ShiftCtrl && key == 'A')
    {
        m_selection.SelectAll(RowCount());
        Invalidate();
        key = 0;
        return true;
    }
    if (modifiers == ShiftCtrl && (key == 'C' || key == VK_INSERT))
    {
        m_owner.CopyToClipboard();
        key = 0;
        return true;
    }
    if (modifiers == ShiftNone && key == VK_SPACE)
    {
        // Space changes the current row alone, even when more rows are selected; the menu commands
        // are the way to change several.
        m_owner.ToggleAction(Row());
        key = 0;
        return true;
    }
    return DrawGrid::OnKeyDown(key, shift);
}

// The order matters. m_compare receives the window as its view before a single control exists, and
// the view methods use those controls, so no run may start until BuildControls is done.
// BuildActions needs the grid, and FormCreate comes last because it reads which boxes have been
// enabled here.
TfrmSyncDirsDlg::TfrmSyncDirsDlg(const TSyncDirsPanel& left, const TSyncDirsPanel& right)
    : m_compare(*this)
    , m_fileSourceL(left.fileSource)
    , m_fileSourceR(right.fileSource)
    , m_addressL(left.address)
    , m_addressR(right.address)
{
    BuildControls();
    BuildActions();
    m_formCommands = &Make<commands::TFormCommands>(*this, ActionList);

    edPath1->SetText(left.address + left.path);
    edPath2->SetText(right.address + right.path);
    RecalcHeaderCols();
    // The sort column starts at -1, which matches no title. Choosing the name column now lets
    // UpdateHeaderTitles mark it before the first run.
    m_compare.SortByColumn(0);
    UpdateHeaderTitles();

    // Names from both views are merged into one sorted list. The sort has to come before
    // std::unique, which removes only equal neighbours: a, b from the left and b, c from the right
    // give a, b, c.
    m_selectedNames = left.selectedNames;
    m_selectedNames.insert(m_selectedNames.end(), right.selectedNames.begin(), right.selectedNames.end());
    std::sort(m_selectedNames.begin(), m_selectedNames.end());
    m_selectedNames.erase(std::unique(m_selectedNames.begin(), m_selectedNames.end()), m_selectedNames.end());
    // Offered only when something is selected and neither view is flat. OnlySelected() tests the
    // enabled state too, so a disabled box counts as off.
    const bool onlySelected = !m_selectedNames.empty() && !left.flatView && !right.flatView;
    chkOnlySelected->SetEnabled(onlySelected);
    chkOnlySelected->SetChecked(onlySelected);

    // Content can be compared only when both sides are local files, and the asymmetric mode needs
    // a right side that can delete. Deleting on both sides asks both sources.
    chkByContent->SetEnabled(IsLocal(m_fileSourceL) && IsLocal(m_fileSourceR));
    chkAsymmetric->SetEnabled(CanDelete(m_fileSourceR));
    ActionList->Find("actDeleteLeft")->SetEnabled(CanDelete(m_fileSourceL));
    ActionList->Find("actDeleteRight")->SetEnabled(CanDelete(m_fileSourceR));
    ActionList->Find("actDeleteBoth")->SetEnabled(CanDelete(m_fileSourceL) && CanDelete(m_fileSourceR));

    m_operationUI = std::make_unique<filesources::TFileSourceOperationMessageBoxesUI>();
    // The conditions are tested from left to right, so the volumes are queried only for two local
    // sides with the setting on.
    m_compare.SetHourShiftTolerance(IsLocal(m_fileSourceL) && IsLocal(m_fileSourceR) &&
                                    Settings().fileOperationsNtfsHourTimeDelay &&
                                    HourShiftBetween(left.path, right.path));
    FormCreate();
}

// The content thread must end before the controls go, because its calls arrive in them through the
// view methods. The form is taken off the hot-key manager only if FormCreate registered it and the
// manager still exists.
TfrmSyncDirsDlg::~TfrmSyncDirsDlg()
{
    m_compare.StopCheckContent();
    if (hotkeys::THotKeyManager* manager = hotkeys::HotMan(); manager && m_registered)
        manager->UnRegisterForm(*this);
    m_visibleItems.clear();
}

// Builds the controls from top to bottom and connects the handlers at the end, when every member
// pointer they use has been set. BuildActions relies on the grid made here.
void TfrmSyncDirsDlg::BuildControls()
{
    SetName("frmSyncDirsDlg");
    SetCaption("Synchronize directories");
    SetPosition(FormPosition::ScreenCenter);
    SetShowInTaskBar(true);
    SetBorderStyle(BorderStyle::Sizeable);
    SetClientSize(1000, 520);
    GetChildSizing().leftRightSpacing = 4;
    GetChildSizing().topBottomSpacing = 4;

    Panel& paths = AddPanel(*this, "pnlPaths", Align::Top);
    edPath1 = &paths.Add<EditButton>();
    edPath1->SetName("edPath1");
    edPath1->SetAlign(Align::Left);
    edPath1->SetWidth(400);
    edPath1->SetTabStop(true);
    edPath2 = &paths.Add<EditButton>();
    edPath2->SetName("edPath2");
    edPath2->SetAlign(Align::Right);
    edPath2->SetWidth(400);
    edPath2->SetTabStop(true);
    pnlFilter = &AddPanel(paths, "pnlFilter", Align::Client);
    pnlFilter->GetBorderSpacing().left = 4;
    pnlFilter->GetBorderSpacing().right = 4;
    btnSearchTemplate = &pnlFilter->Add<Button>();
    btnSearchTemplate->SetName("btnSearchTemplate");
    btnSearchTemplate->SetCaption("...");
    btnSearchTemplate->SetHint("Template...");
    btnSearchTemplate->SetShowHint(true);
    btnSearchTemplate->SetAlign(Align::Right);
    btnSearchTemplate->SetWidth(26);
    cbExtFilter = &pnlFilter->Add<ComboBox>();
    cbExtFilter->SetName("cbExtFilter");
    cbExtFilter->SetStyle(ComboStyle::DropDown);
    cbExtFilter->SetAlign(Align::Client);
    cbExtFilter->SetTabStop(true);

    TopPanel = &AddPanel(*this, "TopPanel", Align::Top);
    TopPanel->GetBorderSpacing().top = 4;
    TopPanel->GetChildSizing().layout = ChildLayout::LeftToRightThenTopToBottom;
    TopPanel->GetChildSizing().horizontalSpacing = 10;
    btnCompare = &AddButton(*TopPanel, "btnCompare", "Compare");
    Panel& selected = AddPanel(*TopPanel, "pnlOnlySelected", Align::None);
    selected.GetChildSizing().layout = ChildLayout::TopToBottomThenLeftToRight;
    chkOnlySelected = &AddCheck(selected, "chkOnlySelected", "only selected");
    Label& note = selected.Add<Label>();
    note.SetName("lblOnlySelected");
    note.SetCaption("(in main window)");
    note.SetAutoSize(true);
    Panel& checks = AddPanel(*TopPanel, "pnlChecks", Align::None);
    checks.GetChildSizing().layout = ChildLayout::TopToBottomThenLeftToRight;
    checks.GetChildSizing().controlsPerLine = 2;
    checks.GetChildSizing().horizontalSpacing = 10;
    chkAsymmetric = &AddCheck(checks, "chkAsymmetric", "asymmetric");
    chkSubDirs = &AddCheck(checks, "chkSubDirs", "Subdirs");
    chkByContent = &AddCheck(checks, "chkByContent", "by content");
    chkIgnoreDate = &AddCheck(checks, "chkIgnoreDate", "ignore date");
    gbShow = &TopPanel->Add<GroupBox>();
    gbShow->SetName("gbShow");
    gbShow->SetCaption("Show:");
    gbShow->SetAutoSize(true);
    gbShow->GetChildSizing().layout = ChildLayout::LeftToRightThenTopToBottom;
    gbShow->GetChildSizing().horizontalSpacing = 2;
    gbShow->GetChildSizing().leftRightSpacing = 6;
    gbShow->GetChildSizing().topBottomSpacing = 2;
    const auto addToggle = [this](const char* name, const char* caption, int width)
    {
        ToggleBox& toggle = gbShow->Add<ToggleBox>();
        toggle.SetName(name);
        toggle.SetCaption(caption);
        toggle.SetAutoSize(true);
        toggle.GetConstraints().minWidth = width;
        // Ticked before onChange is connected, because a call of UpdateList at this point would
        // find no grid yet.
        toggle.SetChecked(true);
        toggle.onChange = [this](CheckBox&)
        {
            // A change made during a run needs no handling here: UpdateList reads the toggles
            // afresh when the run reports its result.
            if (!Busy())
                UpdateList();
        };
        return &toggle;
    };
    sbCopyRight = addToggle("sbCopyRight", ">", 28);
    sbEqual = addToggle("sbEqual", "=", 28);
    sbNotEqual = addToggle("sbNotEqual", "!=", 28);
    sbUnknown = addToggle("sbUnknown", "?", 28);
    sbCopyLeft = addToggle("sbCopyLeft", "<", 28);
    sbDuplicates = addToggle("sbDuplicates", "duplicates", 70);
    sbSingles = addToggle("sbSingles", "singles", 60);
    Panel& actions = AddPanel(*TopPanel, "pnlActions", Align::None);
    actions.GetChildSizing().layout = ChildLayout::TopToBottomThenLeftToRight;
    actions.GetChildSizing().verticalSpacing = 4;
    btnSynchronize = &AddButton(actions, "btnSynchronize", "Synchronize");
    // UpdateList enables it once there are rows to act on.
    btnSynchronize->SetEnabled(false);
    btnClose = &AddButton(actions, "btnClose", "Close");
    btnClose->SetCancel(true);

    StatusBar1 = &Add<StatusBar>();
    StatusBar1->SetName("StatusBar1");
    StatusBar1->SetAlign(Align::Bottom);
    StatusBar1->SetPanels({{rsPressCompare.Str(), 100}});

    pnlProgress = &AddPanel(*this, "pnlProgress", Align::Bottom);
    pnlProgress->GetBorderSpacing().top = 4;
    pnlProgress->GetChildSizing().layout = ChildLayout::LeftToRightThenTopToBottom;
    pnlProgress->GetChildSizing().horizontalSpacing = 10;
    // Label and bar are returned through references to pointers, so one call fills the matching
    // members, while the panel itself is the return value. Each of the two panels can then be
    // shown or hidden alone.
    const auto addProgress = [this](const char* panelName, const char* labelName, Label*& label,
                                    controls::TLUXProgressBar*& bar) -> Panel&
    {
        Panel& panel = AddPanel(*pnlProgress, panelName, Align::None);
        panel.GetChildSizing().layout = ChildLayout::LeftToRightThenTopToBottom;
        panel.GetChildSizing().horizontalSpacing = 6;
        label = &panel.Add<Label>();
        label->SetName(labelName);
        label->SetAutoSize(true);
        bar = &panel.Add<controls::TLUXProgressBar>();
        bar->SetWidth(300);
        bar->SetHeight(20);
        return panel;
    };
    pnlCopyProgress = &addProgress("pnlCopyProgress", "lblProgress", lblProgress, ProgressBar);
    ProgressBar->SetName("ProgressBar");
    pnlDeleteProgress = &addProgress("pnlDeleteProgress", "lblProgressDelete", lblProgressDelete, ProgressBarDelete);
    ProgressBarDelete->SetName("ProgressBarDelete");
    btnAbort = &AddButton(*pnlProgress, "btnAbort", "&Abort");
    // More than a display: while a synchronisation runs, hiding this panel is the sign to end it
    // before the next step.
    pnlProgress->SetVisible(false);

    HeaderDG = &Add<HeaderControl>();
    HeaderDG->SetName("HeaderDG");
    HeaderDG->SetAlign(Align::Top);
    HeaderDG->GetBorderSpacing().top = 4;
    HeaderDG->SetHeight(22);
    // The action column takes no clicks, as HeaderSectionClick has no sort for it.
    for (int i = 0; i < 7; ++i)
        HeaderDG->AddSection(kTitles[i], kDefaultWidths[i]).allowClick = i != 3;

    MainDrawGrid = &Add<TSyncDirsGrid>(*this);
    MainDrawGrid->SetName("MainDrawGrid");
    MainDrawGrid->SetAlign(Align::Client);
    MainDrawGrid->SetTabStop(true);
    MainDrawGrid->SetFixedCols(0);
    MainDrawGrid->SetFixedRows(0);
    // The grid itself has one column that fills its width. The seven visible ones are painted by
    // DrawRow from the header's widths, so grid column numbers say nothing about what was clicked.
    MainDrawGrid->AddColumn({});
    MainDrawGrid->SetAutoFillColumns(true);
    MainDrawGrid->SetRowCount(0);
    MainDrawGrid->SetOptions(GridRowSelect | GridThumbTracking);
    MainDrawGrid->SetFocusRectVisible(false);
    // DrawRow fills the background and draws the selection itself, so the built-in drawing is off.
    MainDrawGrid->SetDefaultDrawing(false);
    MainDrawGrid->SetDoubleBuffered(true);
    MainDrawGrid->SetAllowOutboundEvents(false);
    MainDrawGrid->SetDefaultRowHeight(20);
    Font bold = MainDrawGrid->GetFont();
    bold.SetStyle(FontBold);
    MainDrawGrid->SetFont(bold);
    MainDrawGrid->onDrawCell = [this](DrawGrid&, Canvas& canvas, int, int row, const Rect& rect, unsigned)
    { DrawRow(canvas, row, rect); };
    MainDrawGrid->onDblClick = [this](Control&) { GridDblClick(); };

    Timer = &Make<framework::Timer>();
    // Five ticks a second. BeginCompare and EnableControls(false) switch it on, EndCompare and
    // EnableControls(true) off.
    Timer->SetInterval(200);
    Timer->onTimer = [this](framework::Timer&) { TimerTick(); };

    btnCompare->onClick = [this](Control&) { btnCompareClick(); };
    btnSynchronize->onClick = [this](Control&) { btnSynchronizeClick(); };
    btnClose->onClick = [this](Control&) { Close(); };
    btnAbort->onClick = [this](Control&) { AbortClick(); };
    btnSearchTemplate->onClick = [this](Control&) { TemplateButtonClick(); };
    edPath1->onButtonClick = [this](EditButton&) { ChoosePath(true); };
    edPath2->onButtonClick = [this](EditButton&) { ChoosePath(false); };
    HeaderDG->onSectionClick = [this](HeaderControl&, int section) { HeaderSectionClick(section); };
    // Dragging one divider moves the columns to its right, so the stored positions are worked out
    // again before the repaint.
    HeaderDG->onSectionResize = [this](HeaderControl&, int, bool)
    {
        RecalcHeaderCols();
        MainDrawGrid->Invalidate();
    };
    onResize = [this](Control&) { FormResize(); };
    onShow = [this](Form&) { FitToScreen(); };
    onDpiChanged = [this](Form&, int, int)
    {
        RecalcHeaderCols();
        MainDrawGrid->Invalidate();
    };
    // Before the hot-key manager puts its handler in front of it.
    onKeyDown = [this](Control&, std::uint16_t& key, unsigned shift) { FormKeyDown(key, shift); };
    SetKeyPreview(true);
    onCloseQuery = [this](Form&, bool& canClose) { FormCloseQuery(canClose); };
    onClose = [this](Form&, CloseAction& action)
    {
        FormClose();
        action = CloseAction::Free;
    };
}

// Fills the action list from kActions and builds the grid's menu from it. Each name given to
// addAction has to be in that table, since the item gets whatever Find returns for it.
void TfrmSyncDirsDlg::BuildActions()
{
    ActionList = &Make<framework::ActionList>();
    for (const TActionText& text : kActions)
        ActionList->Add(text.name, text.caption).SetCategory(std::string(kCategory));

    pmGridMenu = &Make<PopupMenu>();
    const auto addAction = [this](const char* name)
    {
        MenuItem& item = pmGridMenu->Items().Add({});
        item.SetAction(ActionList->Find(name));
        return &item;
    };
    addAction("actSelectCopyDefault");
    addAction("actSelectClear");
    addAction("actSelectCopyLeftToRight");
    addAction("actSelectCopyRightToLeft");
    addAction("actSelectCopyReverse");
    pmGridMenu->Items().AddSeparator();
    // The same three F3 combinations are handled in FormKeyDown, so a change has to be made in
    // both places.
    pmGridMenu->Items().Add("View left", [this](MenuItem&) { ViewCurrentFile(true); }).SetShortCut({VK_F3, ShiftNone});
    pmGridMenu->Items()
        .Add("View right", [this](MenuItem&) { ViewCurrentFile(false); })
        .SetShortCut({VK_F3, ShiftShift});
    pmGridMenu->Items().Add("Compare", [this](MenuItem&) { CompareCurrentRow(); }).SetShortCut({VK_F3, ShiftCtrl});
    pmGridMenu->Items().AddSeparator();
    // These two items are kept for the onPopup handler, which hides them in asymmetric mode. It
    // looks at the box each time the menu opens, as the user may have changed it since.
    MenuItem* deleteLeft = addAction("actSelectDeleteLeft");
    addAction("actSelectDeleteRight");
    MenuItem* deleteBoth = addAction("actSelectDeleteBoth");
    pmGridMenu->Items().AddSeparator();
    addAction("actDeleteLeft");
    addAction("actDeleteRight");
    addAction("actDeleteBoth");
    pmGridMenu->onPopup = [this, deleteLeft, deleteBoth](PopupMenu&)
    {
        deleteLeft->SetVisible(!chkAsymmetric->Checked());
        deleteBoth->SetVisible(!chkAsymmetric->Checked());
    };
    MainDrawGrid->SetPopupMenu(pmGridMenu);
}

// Loads the saved state into the controls; FormClose is its counterpart, so a new option belongs
// in both. It runs at the end of the constructor.
void TfrmSyncDirsDlg::FormCreate()
{
    const std::array<int, 7>& stored = StoredWidths();
    for (int i = 0; i < 7; ++i)
        if (stored[static_cast<size_t>(i)] > 0)
            HeaderDG->SetSectionWidth(i, stored[static_cast<size_t>(i)]);
    RecalcHeaderCols();
    MainDrawGrid->SetSelectedColor(static_cast<Color>(SyncColors().SelectedColor));
    lblProgress->SetCaption(rsCopying.Str());
    lblProgressDelete->SetCaption(rsDeleting.Str());

    const config::TMainSettings& settings = Settings();
    chkSubDirs->SetChecked(settings.syncDirsSubdirs);
    // Ticked only if the constructor enabled the box. FormClose skips a disabled one, so opening
    // the window on a source that is not local does not lose the saved choice.
    chkByContent->SetChecked(settings.syncDirsByContent && chkByContent->Enabled());
    chkAsymmetric->SetChecked(settings.syncDirsAsymmetric);
    chkIgnoreDate->SetChecked(settings.syncDirsIgnoreDate);
    sbCopyRight->SetChecked(settings.syncDirsFilterCopyRight);
    sbEqual->SetChecked(settings.syncDirsFilterEqual);
    sbNotEqual->SetChecked(settings.syncDirsFilterNotEqual);
    sbUnknown->SetChecked(settings.syncDirsFilterUnknown);
    sbCopyLeft->SetChecked(settings.syncDirsFilterCopyLeft);
    sbDuplicates->SetChecked(settings.syncDirsFilterDuplicates);
    sbSingles->SetChecked(settings.syncDirsFilterSingles);

    // When masks are not remembered, the configured mask moves to the front. The old entry is
    // erased first, or it would be listed twice: *.txt, *, *.cpp with the mask * becomes *, *.txt,
    // *.cpp.
    config::THistoryList& history = MaskHistory();
    if (!settings.syncDirsFileMaskSave)
    {
        std::erase_if(history,
                      [&](const config::THistoryItem& item) { return item.text == settings.syncDirsFileMask; });
        history.insert(history.begin(), {settings.syncDirsFileMask, 0});
    }
    std::vector<std::string> items;
    for (const config::THistoryItem& item : history)
        items.push_back(item.text);
    // An empty history still gives the drop-down one entry that matches every name.
    if (items.empty())
        items.push_back("*");
    cbExtFilter->SetItems(items);
    cbExtFilter->SetText(settings.syncDirsFileMask);
    // A mask that names a search template cannot be edited as text, so the field stays disabled
    // until TemplateButtonClick sets a plain mask.
    cbExtFilter->SetEnabled(!search::IsMaskSearchTemplate(settings.syncDirsFileMask));

    // Remembered so that the destructor withdraws only a form that was really registered.
    m_registered = hotkeys::RegisterFormWithActions(*this, kCategory, *ActionList) != nullptr;
    SetDefaultButton(btnCompare);
}

// Saves widths, options and mask history for the next window. The content thread is stopped first,
// since the form is freed after this.
void TfrmSyncDirsDlg::FormClose()
{
    m_compare.StopCheckContent();
    for (int i = 0; i < 7; ++i)
        StoredWidths()[static_cast<size_t>(i)] = HeaderDG->Sections()[static_cast<size_t>(i)].width;
    config::TMainSettings& settings = Settings();
    settings.syncDirsSubdirs = chkSubDirs->Checked();
    // The box is saved as ticked only when syncDirsAsymmetricSave allows it; otherwise false is
    // stored and the next window starts with it off.
    settings.syncDirsAsymmetric = chkAsymmetric->Checked() && settings.syncDirsAsymmetricSave;
    settings.syncDirsIgnoreDate = chkIgnoreDate->Checked();
    settings.syncDirsFilterCopyRight = sbCopyRight->Checked();
    settings.syncDirsFilterEqual = sbEqual->Checked();
    settings.syncDirsFilterNotEqual = sbNotEqual->Checked();
    settings.syncDirsFilterUnknown = sbUnknown->Checked();
    settings.syncDirsFilterCopyLeft = sbCopyLeft->Checked();
    settings.syncDirsFilterDuplicates = sbDuplicates->Checked();
    settings.syncDirsFilterSingles = sbSingles->Checked();
    // A template reference is left out even when masks are saved, so the previous plain mask stays
    // in the settings.
    if (settings.syncDirsFileMaskSave && !search::IsMaskSearchTemplate(cbExtFilter->Text()))
        settings.syncDirsFileMask = cbExtFilter->Text();
    if (chkByContent->Enabled())
        settings.syncDirsByContent = chkByContent->Checked();
    // The drop-down list holds the history while the window is open, with the masks added by each
    // Compare, so the stored list is replaced rather than merged.
    config::THistoryList& history = MaskHistory();
    history.clear();
    for (const std::string& item : cbExtFilter->Items())
        history.push_back({item, 0});
}

// Closing stops whatever is running and is refused this time; once the work has ended, the next
// attempt goes through. Freeing the form at once would pull it away from under the method that is
// still running.
void TfrmSyncDirsDlg::FormCloseQuery(bool& canClose)
{
    if (m_runner)
    {
        // The running step fails and the run ends; the window stays.
        m_runner->Stop();
        // The loop in btnSynchronizeClick looks at this panel before each step and ends when it is
        // hidden, which also covers a close that arrives between two operations.
        pnlProgress->SetVisible(false);
        canClose = false;
    }
    else if (m_compare.Scanning())
    {
        // Sets a flag and returns. The scan sits further up the call stack of this very thread, so
        // it can end only after this handler has returned.
        m_compare.Cancel();
        canClose = false;
    }
    else if (m_compare.CheckingContent())
    {
        m_compare.StopCheckContent();
        canClose = false;
    }
}

// Escape stops a scan or a content check, closes the window when nothing runs, and does nothing
// during a synchronisation or deletion. The key is zeroed in each case, so it cannot reach the
// Close button as well.
void TfrmSyncDirsDlg::FormKeyDown(std::uint16_t& key, unsigned shift)
{
    const unsigned modifiers = shift & kKeyModifiers;
    if (key == VK_ESCAPE && modifiers == ShiftNone)
    {
        key = 0;
        if (m_compare.Scanning())
            m_compare.Cancel();
        else if (m_compare.CheckingContent())
            m_compare.StopCheckContent();
        else if (!m_runner)
            Close();
        return;
    }
    // F3 counts only while the grid has the focus and no run is on. Other modifier combinations
    // leave the key untouched for later handlers.
    if (key == VK_F3 && ActiveControl() == MainDrawGrid && !Busy())
    {
        if (modifiers == ShiftNone)
            ViewCurrentFile(true);
        else if (modifiers == ShiftShift)
            ViewCurrentFile(false);
        else if (modifiers == ShiftCtrl)
            CompareCurrentRow();
        else
            return;
        key = 0;
    }
}

void TfrmSyncDirsDlg::FormResize()
{
    Control* paths = edPath1->Parent();
    // Both path fields get half of what remains after 220 units for the filter, but at least 120.
    // At 96 dpi a width of 1000 gives 390 each, and a width of 400 gives 120 instead of 90.
    const int side = std::max((paths->ClientWidth() - Scale96(220)) / 2, Scale96(120));
    edPath1->SetWidth(side);
    edPath2->SetWidth(side);
    const int third = ClientWidth() / 3;
    ProgressBar->SetWidth(third);
    ProgressBarDelete->SetWidth(third);
    RecalcHeaderCols();
}

// Does its work once, at the first showing; m_fitted keeps later ones from undoing sizes the user
// has set.
void TfrmSyncDirsDlg::FitToScreen()
{
    if (m_fitted)
        return;
    m_fitted = true;
    RECT work{};
    if (::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0) && Width() > work.right - work.left)
    {
        // The layout has to run at once, because the header's new width is read below.
        SetBounds(work.left, Top(), work.right - work.left, Height());
        RunLayout();
    }
    // Columns of the built-in widths that leave the right name no room share the width they have.
    if (std::any_of(StoredWidths().begin(), StoredWidths().end(), [](int width) { return width > 0; }))
        return;
    int used = 0;
    for (int i = 0; i < 6; ++i)
        used += HeaderDG->Sections()[static_cast<size_t>(i)].width;
    const int room = HeaderDG->ClientWidth() - Scale96(160);
    // The action column keeps its width for its title and icons.
    const int action = HeaderDG->Sections()[3].width;
    // Shrinks the five other columns in proportion. At 96 dpi with a header 1000 wide, room is 840
    // and used is 890, so a width of 250 becomes 250 * 810 / 860 = 235. Rounding down keeps the
    // sum within the room. The test room > action keeps the factor positive.
    if (room > action && used > room)
        for (int i = 0; i < 6; ++i)
            if (i != 3)
                HeaderDG->SetSectionWidth(i, HeaderDG->Sections()[static_cast<size_t>(i)].width * (room - action) /
                                                 (used - action));
    RecalcHeaderCols();
}

// Must run after each change of a header width: painting, the action column's mouse test and the
// double click all use the positions stored here.
void TfrmSyncDirsDlg::RecalcHeaderCols()
{
    // The last column fills what the others leave.
    const int last = HeaderDG->SectionCount() - 1;
    int used = 0;
    for (int i = 0; i < last; ++i)
        used += HeaderDG->Sections()[static_cast<size_t>(i)].width;
    const int rest = HeaderDG->ClientWidth() - used;
    // With 20 pixels or fewer left, the last column keeps its width. An unchanged width is not set
    // again, which also ends the chain if setting it raises the resize event that leads back here.
    if (rest > 20 && rest != HeaderDG->Sections()[static_cast<size_t>(last)].width)
        HeaderDG->SetSectionWidth(last, rest);
    // Turns widths into pairs of left edge and width. The built-in widths give 0/250, 250/150,
    // 400/170, 570/30 and so on.
    int left = 0;
    for (size_t i = 0; i < m_columns.size(); ++i)
    {
        const int width = HeaderDG->Sections()[i].width;
        m_columns[i] = {left, width};
        left += width;
    }
}

// Puts an arrow before the title of the sort column, up for descending and down for ascending.
// Titles are rebuilt from kTitles, so an old arrow disappears, and only sections whose text
// differs are told to redraw.
void TfrmSyncDirsDlg::UpdateHeaderTitles()
{
    for (int i = 0; i < 7; ++i)
    {
        std::string title = kTitles[i];
        if (i == m_compare.SortColumn())
            title = (m_compare.SortDescending() ? "\xE2\x86\x91" : "\xE2\x86\x93") + title;
        if (HeaderDG->Section(i).text != title)
        {
            HeaderDG->Section(i).text = title;
            HeaderDG->SectionChanged(i);
        }
    }
}

void TfrmSyncDirsDlg::HeaderSectionClick(int section)
{
    if (section == 3 || section < 0 || section > 6 || Busy())
        return;
    // Sorting reorders the records inside their folders but not the rows on screen, so the list
    // must be rebuilt afterwards.
    m_compare.SortByColumn(section);
    UpdateHeaderTitles();
    UpdateList();
}

bool TfrmSyncDirsDlg::IgnoreDate() const
{
    return chkIgnoreDate->Checked();
}

bool TfrmSyncDirsDlg::Subdirs() const
{
    return chkSubDirs->Checked();
}

bool TfrmSyncDirsDlg::ByContent() const
{
    return chkByContent->Enabled() && chkByContent->Checked();
}

bool TfrmSyncDirsDlg::Asymmetric() const
{
    return chkAsymmetric->Checked();
}

bool TfrmSyncDirsDlg::OnlySelected() const
{
    return chkOnlySelected->Enabled() && chkOnlySelected->Checked();
}

std::string TfrmSyncDirsDlg::MaskText() const
{
    return cbExtFilter->Text();
}

// Clicks and keys are handled here in the middle of a scan. This is why handlers that change
// records, sources or sorting test Busy() first.
void TfrmSyncDirsDlg::ProcessMessages()
{
    Application::Instance().ProcessMessages();
}

void TfrmSyncDirsDlg::SetStatusText(const std::string& text)
{
    StatusBar1->SetPanelText(0, text);
}

// A snapshot, so that UpdateList filters the rows and counts the statistics by the same values
// even if a toggle changes in between.
TSyncFilters TfrmSyncDirsDlg::Filters() const
{
    TSyncFilters filters;
    filters.copyRight = sbCopyRight->Checked();
    filters.equal = sbEqual->Checked();
    filters.notEqual = sbNotEqual->Checked();
    filters.unknown = sbUnknown->Checked();
    filters.copyLeft = sbCopyLeft->Checked();
    filters.duplicates = sbDuplicates->Checked();
    filters.singles = sbSingles->Checked();
    return filters;
}

// Rebuilds everything that depends on the records: rows, selection, counters, status text and
// buttons. It runs after sorting, a filter change, a finished run and a failed scan. With no rows,
// Synchronize is disabled and Enter goes back to Compare.
void TfrmSyncDirsDlg::UpdateList()
{
    const TSyncFilters filters = Filters();
    m_visibleItems = FilterFoundItems(m_compare, filters);
    const int count = static_cast<int>(m_visibleItems.size());
    MainDrawGrid->SetRowCount(count);
    // Old row numbers may now stand for other records, so the selection shrinks to the current
    // row. Row() is read after the new count is set, when the grid has had the chance to correct
    // it.
    MainDrawGrid->Selection().Reset(MainDrawGrid->Row(), count);
    MainDrawGrid->Invalidate();
    m_compare.CountStatistics([&filters](const TFileSyncRec& record) { return PassesFilters(record, filters); });
    UpdateStatusBar();
    btnSynchronize->SetEnabled(count > 0);
    SetDefaultButton(count > 0 ? btnSynchronize : btnCompare);
}

void TfrmSyncDirsDlg::UpdateStatusBar()
{
    StatusBar1->SetPanelText(0, m_compare.StatusText());
}

// Switches the window to the content check: sorting, filters and grid are locked, and the progress
// panel with its Abort button appears. From then on TimerTick fills the bar from the byte totals.
void TfrmSyncDirsDlg::BeginCompare()
{
    m_contentTicks = 0;
    Timer->SetEnabled(true);
    HeaderDG->SetEnabled(false);
    gbShow->SetEnabled(false);
    MainDrawGrid->SetEnabled(false);
    pnlCopyProgress->SetVisible(true);
    ProgressBar->SetProgress(0, 100);
    pnlDeleteProgress->SetVisible(false);
    lblProgress->SetCaption(rsComparing.Str());
    pnlProgress->SetVisible(true);
}

void TfrmSyncDirsDlg::EndCompare()
{
    Timer->SetEnabled(false);
    HeaderDG->SetEnabled(true);
    // StartCompare leaves this panel disabled when it returns with the content check still going,
    // so it has to be released here.
    TopPanel->SetEnabled(true);
    gbShow->SetEnabled(true);
    MainDrawGrid->SetEnabled(true);
    pnlProgress->SetVisible(false);
    lblProgress->SetCaption(rsCopying.Str());
}

void TfrmSyncDirsDlg::btnCompareClick()
{
    if (Busy())
        return;
    const std::string mask = cbExtFilter->Text();
    // Template references stay out of the history, which holds plain masks only.
    if (!search::IsMaskSearchTemplate(mask))
        cbExtFilter->AddToHistory(mask);
    SetStatusText(rtl::Format(rsComparingPercent.Text(), {0}));
    m_compare.StopCheckContent();
    StartCompare();
}

// Runs one scan and returns when the walk is over, though the content check may go on in its
// thread. An exception is kept as text, so that the window is usable again before the message box
// opens.
void TfrmSyncDirsDlg::StartCompare()
{
    TopPanel->SetEnabled(false);
    // The rows point into the records the walk frees first.
    m_visibleItems.clear();
    MainDrawGrid->SetRowCount(0);
    MainDrawGrid->Selection().Reset(0, 0);
    std::string failure;
    try
    {
        m_compare.ScanDirs(m_fileSourceL, edPath1->Text(), m_addressL, m_fileSourceR, edPath2->Text(), m_addressR);
    }
    catch (const std::exception& error)
    {
        failure = error.what();
    }
    catch (...)
    {
        failure = "Unknown error";
    }
    if (!failure.empty())
    {
        // Nothing of a broken walk is shown, nor synchronised.
        m_compare.ClearFoundItems();
        UpdateList();
        // Nothing else would enable the panel on this path, and without it the user could not
        // start another comparison.
        TopPanel->SetEnabled(true);
        controls::MsgError(failure);
        return;
    }
    if (MainDrawGrid->CanFocus())
        MainDrawGrid->SetFocus();
    // With a content check under way the panel stays locked until EndCompare.
    TopPanel->SetEnabled(!m_compare.CheckingContent());
}

// True during a scan, a content check, or a synchronisation or deletion. m_runner is set only for
// the length of the last two, so both must reset it before the window reacts again.
bool TfrmSyncDirsDlg::Busy() const
{
    return m_compare.Scanning() || m_compare.CheckingContent() || m_runner != nullptr;
}

// Null when the list is empty, when the row is out of range, or when the row holds no record;
// callers have to test for it.
const TFileSyncRec* TfrmSyncDirsDlg::CurrentRecord() const
{
    const int row = MainDrawGrid->Row();
    if (row < 0 || row >= static_cast<int>(m_visibleItems.size()))
        return nullptr;
    return m_visibleItems[static_cast<size_t>(row)].record;
}

// Draws in a box of 16 by 16 units scaled to the display. At a size of 24, the unit point (8, 2)
// lies at (12, 3) from the box's corner.
void TfrmSyncDirsDlg::DrawActionIcon(Canvas& canvas, TFileSyncState action, const Rect& cell)
{
    const int size = ScaleByDpi(kIconSize, canvas.Dpi(), 96);
    const int x = cell.left + (cell.Width() - size) / 2 - 2;
    const int y = (cell.top + cell.bottom - size - 1) / 2;
    const Rect box{x, y, x + size, y + size};
    // Whole multiples only, and at least 1: a size of 24 still gives 1, a size of 32 gives 2. Pen
    // widths are built from it.
    const int unit = std::max(1, size / 16);
    const auto scaled = [&](int px, int py) { return Point{x + px * size / 16, y + py * size / 16}; };
    // Green belongs to the left file and blue to the right one, both for copying it and for
    // deleting it. Red is for deleting both and for the sign of unequal files.
    const Color green = Rgb(0, 150, 0);
    const Color blue = Rgb(0, 80, 220);
    const Color red = Rgb(220, 0, 0);
    const auto cross = [&](Color color)
    {
        canvas.SetPen(color, 2 * unit);
        const Point a = scaled(3, 3), b = scaled(13, 13), c = scaled(13, 3), d = scaled(3, 13);
        canvas.Line(a.x, a.y, b.x, b.y);
        canvas.Line(c.x, c.y, d.x, d.y);
    };
    const auto arrow = [&](Color color, bool toRight)
    {
        canvas.SetPen(color, 1);
        canvas.SetBrushColor(color);
        const std::array<Point, 7> right = {scaled(1, 6),  scaled(8, 6),  scaled(8, 2), scaled(15, 8),
                                            scaled(8, 14), scaled(8, 10), scaled(1, 10)};
        // The left arrow is the right one mirrored within the box. With a size of 16, a point at x
        // + 1 moves to x + 14 and the tip at x + 15 moves to x.
        std::array<Point, 7> shape = right;
        if (!toRight)
            for (Point& point : shape)
                point.x = x + (x + size - 1 - point.x);
        canvas.Polygon(shape.data(), shape.size());
    };
    switch (action)
    {
    case fssUnknown:
    {
        Font font = canvas.GetFont();
        canvas.SetTextColor(Rgb(90, 90, 90));
        canvas.SetBrushStyle(BrushStyle::Clear);
        canvas.TextRect(box, "?", TextCenter | TextVCenter | TextSingleLine);
        canvas.SetFont(font);
        break;
    }
    case fssEqual:
    {
        canvas.SetPen(Rgb(60, 60, 60), 2 * unit);
        const Point a = scaled(3, 6), b = scaled(13, 6), c = scaled(3, 11), d = scaled(13, 11);
        canvas.Line(a.x, a.y, b.x, b.y);
        canvas.Line(c.x, c.y, d.x, d.y);
        break;
    }
    case fssNotEqual:
    {
        canvas.SetPen(red, 2 * unit);
        const Point a = scaled(3, 6), b = scaled(13, 6), c = scaled(3, 11), d = scaled(13, 11);
        const Point e = scaled(11, 2), f = scaled(5, 15);
        canvas.Line(a.x, a.y, b.x, b.y);
        canvas.Line(c.x, c.y, d.x, d.y);
        canvas.Line(e.x, e.y, f.x, f.y);
        break;
    }
    case fssCopyRightToLeft:
        arrow(blue, false);
        break;
    case fssCopyLeftToRight:
        arrow(green, true);
        break;
    case fssDeleteLeft:
        cross(green);
        break;
    case fssDeleteRight:
        cross(blue);
        break;
    case fssDeleteBoth:
        cross(red);
        break;
    case fssNone:
        canvas.FrameRect({x + 2 * unit, y + 2 * unit, x + size - 2 * unit, y + size - 2 * unit}, Rgb(150, 150, 150));
        break;
    }
}

// Paints a whole row at once: blank for a number past the end, one line of text for a folder
// heading, otherwise both files with the action icon between them.
void TfrmSyncDirsDlg::DrawRow(Canvas& canvas, int row, const Rect& rect)
{
    if (row < 0 || row >= static_cast<int>(m_visibleItems.size()))
    {
        DrawGrid::FillCell(canvas, rect, kColorWindow);
        return;
    }
    const TSyncRow& item = m_visibleItems[static_cast<size_t>(row)];
    // Turns a column number into a rectangle of this row, using the positions from
    // RecalcHeaderCols.
    const auto column = [&](int index)
    {
        const auto& [left, width] = m_columns[static_cast<size_t>(index)];
        return Rect{rect.left + left, rect.top, rect.left + left + width, rect.bottom};
    };
    // Cuts long text off at the column's edge. The saved state is restored each time, or the clip
    // would also limit the columns drawn after it.
    const auto clipped = [&](const Rect& clip, int x, int y, const std::string& text)
    {
        const int token = canvas.SaveState();
        canvas.IntersectClip(clip);
        canvas.TextOut(x, y, text);
        canvas.RestoreState(token);
    };
    const int textTop = rect.top + (rect.Height() - canvas.TextHeight("Wg")) / 2;
    canvas.SetBrushStyle(BrushStyle::Clear);
    if (item.IsHeader())
    {
        DrawGrid::FillCell(canvas, rect,
                           MainDrawGrid->Selection().IsSelected(row) ? MainDrawGrid->SelectedColor() : kColorBtnFace);
        canvas.SetBrushStyle(BrushStyle::Clear);
        canvas.SetTextColor(kColorWindowText);
        const Rect first = column(0);
        clipped(first, first.left + 2, rect.top + 2, item.text);
        return;
    }
    const config::TSyncDirsColors colors = SyncColors();
    DrawGrid::FillCell(canvas, rect,
                       MainDrawGrid->Selection().IsSelected(row) ? static_cast<Color>(colors.SelectedColor)
                                                                 : kColorWindow);
    canvas.SetBrushStyle(BrushStyle::Clear);
    const TFileSyncRec& record = *item.record;
    Color text = kColorWindowText;
    // The text colour follows the state found by the comparison, while the icon shows the action.
    // A changed action therefore gets a new icon and keeps the row's colour. Equal and still
    // unknown records use the normal text colour.
    switch (record.State())
    {
    case fssNotEqual:
        text = static_cast<Color>(colors.UnknownColor);
        break;
    case fssCopyRightToLeft:
    case fssDeleteRight:
        text = static_cast<Color>(colors.RightColor);
        break;
    case fssCopyLeftToRight:
    case fssDeleteLeft:
        text = static_cast<Color>(colors.LeftColor);
        break;
    default:
        break;
    }
    canvas.SetTextColor(text);
    const std::string format = DateTimeFormat();
    const int gap = ScaleByDpi(8, canvas.Dpi(), 96);
    if (const TFile* file = record.FFileL.get())
    {
        const Rect name = column(0);
        clipped(name, name.left + 2, textTop, file->GetName());
        const Rect size = column(1);
        const std::string sizeText = SyncSizeText(*file);
        // Aligned to the right with a gap: a column ending at 400, a gap of 8 and a text 50 wide
        // put the start at 342.
        clipped(size, size.right - gap - canvas.TextWidth(sizeText), textTop, sizeText);
        const Rect date = column(2);
        clipped(date, date.left + 2, textTop, SyncTimeText(*file, format));
    }
    if (const TFile* file = record.FFileR.get())
    {
        const Rect name = column(6);
        canvas.TextOut(name.left + 2, textTop, file->GetName());
        const Rect size = column(5);
        const std::string sizeText = SyncSizeText(*file);
        clipped(size, size.right - gap - canvas.TextWidth(sizeText), textTop, sizeText);
        const Rect date = column(4);
        clipped(date, date.left + 2, textTop, SyncTimeText(*file, format));
    }
    // Drawn last, as the icons change the pen, the brush and the text colour of the canvas.
    DrawActionIcon(canvas, record.Action(), column(3));
}

// Called by a click in the action column and by the space bar. The range test covers an empty
// list, and a folder heading has no record to change.
void TfrmSyncDirsDlg::ToggleAction(int row)
{
    if (Busy() || row < 0 || row >= static_cast<int>(m_visibleItems.size()))
        return;
    TFileSyncRec* record = m_visibleItems[static_cast<size_t>(row)].record;
    if (record == nullptr)
        return;
    record->SetAction(ToggledAction(*record, chkAsymmetric->Checked(), m_compare.RightOnlyState()));
    MainDrawGrid->InvalidateRow(row);
}

// Applies one command to the rows that AffectedRows returns. The record is used without a null
// test, so that function must return only rows that have one. Each record gets its own result, as
// SelectedAction looks at its files and state.
void TfrmSyncDirsDlg::SetSelectedAction(TSelectCommand command)
{
    if (Busy())
        return;
    for (int row : AffectedRows(m_visibleItems, MainDrawGrid->Selection()))
    {
        TFileSyncRec& record = *m_visibleItems[static_cast<size_t>(row)].record;
        record.SetAction(SelectedAction(record, command));
        MainDrawGrid->InvalidateRow(row);
    }
}

void TfrmSyncDirsDlg::CopyToClipboard()
{
    if (Busy())
        return;
    // Dates are written in the same format as in the grid.
    SetClipboardText(ClipboardText(m_visibleItems, MainDrawGrid->Selection().SelectedRows(), DateTimeFormat()));
}

// This command and the other cm_Select ones change only the proposed action. Files are touched
// when the user starts Synchronize.
void TfrmSyncDirsDlg::cm_SelectClear(const commands::TCommandParams&)
{
    SetSelectedAction(TSelectCommand::Clear);
}

void TfrmSyncDirsDlg::cm_SelectDeleteLeft(const commands::TCommandParams&)
{
    SetSelectedAction(TSelectCommand::DeleteLeft);
}

void TfrmSyncDirsDlg::cm_SelectDeleteRight(const commands::TCommandParams&)
{
    SetSelectedAction(TSelectCommand::DeleteRight);
}

void TfrmSyncDirsDlg::cm_SelectDeleteBoth(const commands::TCommandParams&)
{
    SetSelectedAction(TSelectCommand::DeleteBoth);
}

void TfrmSyncDirsDlg::cm_SelectCopyDefault(const commands::TCommandParams&)
{
    SetSelectedAction(TSelectCommand::CopyDefault);
}

void TfrmSyncDirsDlg::cm_SelectCopyReverse(const commands::TCommandParams&)
{
    SetSelectedAction(TSelectCommand::CopyReverse);
}

void TfrmSyncDirsDlg::cm_SelectCopyLeftToRight(const commands::TCommandParams&)
{
    SetSelectedAction(TSelectCommand::CopyLeftToRight);
}

void TfrmSyncDirsDlg::cm_SelectCopyRightToLeft(const commands::TCommandParams&)
{
    SetSelectedAction(TSelectCommand::CopyRightToLeft);
}

// Unlike cm_SelectDeleteLeft, this one deletes at once, after a question. The two flags stand for
// the left and the right side.
void TfrmSyncDirsDlg::cm_DeleteLeft(const commands::TCommandParams&)
{
    DeleteSelected(true, false);
}

void TfrmSyncDirsDlg::cm_DeleteRight(const commands::TCommandParams&)
{
    DeleteSelected(false, true);
}

void TfrmSyncDirsDlg::cm_DeleteBoth(const commands::TCommandParams&)
{
    DeleteSelected(true, true);
}

// The action column is left out, because the mouse press there has already toggled the action. The
// event brings no position, so the cursor is read and converted to grid coordinates.
void TfrmSyncDirsDlg::GridDblClick()
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    const Point point = MainDrawGrid->ScreenToClient({cursor.x, cursor.y});
    const auto& [left, width] = m_columns[3];
    if (point.x > left && point.x < left + width)
        return;
    CompareCurrentRow();
}

void TfrmSyncDirsDlg::CompareCurrentRow()
{
    const TFileSyncRec* record = CurrentRecord();
    // A comparison needs a file on each side, and files already known to be equal have nothing to
    // show.
    if (Busy() || record == nullptr || !record->FFileL || !record->FFileR || record->State() == fssEqual)
        return;
    const filesources::TCommandServices& services = filesources::CommandServices();
    // The tools are reached through hooks that may be unset; then the command does nothing.
    if (!services.prepareToolData || !services.showDifferByGlobList)
        return;
    services.prepareToolData(m_fileSourceL, *record->FFileL, m_fileSourceR, *record->FFileR,
                             services.showDifferByGlobList, false);
}

void TfrmSyncDirsDlg::ViewCurrentFile(bool left)
{
    const TFileSyncRec* record = CurrentRecord();
    if (Busy() || record == nullptr)
        return;
    // A record may have a file on one side only; asking for the missing one does nothing.
    const TFile* file = left ? record->FFileL.get() : record->FFileR.get();
    const filesources::TCommandServices& services = filesources::CommandServices();
    if (file != nullptr && services.showViewerByGlob)
        services.showViewerByGlob(file->GetFullPath());
}

void TfrmSyncDirsDlg::TemplateButtonClick()
{
    if (Busy())
        return;
    std::vector<std::string> history;
    for (const config::THistoryItem& item : MaskHistory())
        history.push_back(item.text);
    std::string mask = cbExtFilter->Text();
    if (!commands::ShowMaskInputDlg(rsSelectMask.Str(), rsInputMask.Str(), history, mask))
        return;
    // Reached only when the dialog was confirmed, so a cancelled one leaves both the text and the
    // field's state as they were.
    cbExtFilter->SetText(mask);
    cbExtFilter->SetEnabled(!search::IsMaskSearchTemplate(mask));
}

void TfrmSyncDirsDlg::ChoosePath(bool left)
{
    if (Busy())
        return;
    EditButton& edit = left ? *edPath1 : *edPath2;
    SelectDirectoryDialog dialog;
    dialog.directory = edit.Text();
    if (!dialog.Execute(this))
        return;
    // The dialog picks a folder of the file system, so the side also changes to the local file
    // source and loses its address. The list on screen keeps the sources stored in m_compare until
    // the next comparison.
    edit.SetText(dialog.directory);
    (left ? m_fileSourceL : m_fileSourceR) = filesources::TFileSystemFileSource::GetSharedInstance();
    (left ? m_addressL : m_addressR).clear();
}

// Stops the operation in progress or the content check. If a synchronisation is between two
// operations there is nothing to stop, and hiding the panel ends its loop before the next step.
void TfrmSyncDirsDlg::AbortClick()
{
    if (m_runner && m_runner->Operation() != nullptr)
        m_runner->Stop();
    else if (m_compare.CheckingContent())
        m_compare.StopCheckContent();
    else
        pnlProgress->SetVisible(false);
}

// A runner comes first, with m_deleting choosing the bar to update. Otherwise the tick serves the
// content check and does nothing when none is running.
void TfrmSyncDirsDlg::TimerTick()
{
    if (m_runner)
    {
        if (m_deleting)
            UpdateDeleteProgress();
        else
            UpdateCopyProgress();
        return;
    }
    if (!m_compare.CheckingContent())
        return;
    // At 200 ms a tick this is once a second. The content thread changes states in the background,
    // so rows and counters need a repaint now and then; the bar below moves at each tick.
    if (++m_contentTicks % 5 == 0)
    {
        MainDrawGrid->Invalidate();
        UpdateStatusBar();
    }
    ProgressBar->SetProgress(m_compare.ContentDoneBytes(), m_compare.ContentTotalBytes());
}

// Called by the timer and after a step. Copying is measured in bytes, while UpdateDeleteProgress
// counts files, so that bar reads 3/12 after three of twelve.
void TfrmSyncDirsDlg::UpdateCopyProgress()
{
    if (!m_runner)
        return;
    const int64_t done = m_runner->CopyDoneNow();
    ProgressBar->SetProgress(
        done, m_runner->copyTotal,
        foundation::FormatSizeForContext(done, foundation::SizeContext::Operation) + "/" +
            foundation::FormatSizeForContext(m_runner->copyTotal, foundation::SizeContext::Operation));
}

void TfrmSyncDirsDlg::UpdateDeleteProgress()
{
    if (!m_runner)
        return;
    const int64_t done = m_runner->DeleteDoneNow();
    ProgressBarDelete->SetProgress(done, m_runner->deleteTotal,
                                   foundation::IntToStrGrouped(done) + "/" +
                                       foundation::IntToStrGrouped(m_runner->deleteTotal));
}

// One switch for a run: false locks the window, shows the progress and starts the timer, true
// undoes this. Hiding the progress panel is part of it, so a run must not pass true before its
// loop has ended.
void TfrmSyncDirsDlg::EnableControls(bool enable)
{
    edPath1->SetEnabled(enable);
    edPath2->SetEnabled(enable);
    pnlFilter->SetEnabled(enable);
    TopPanel->SetEnabled(enable);
    HeaderDG->SetEnabled(enable);
    MainDrawGrid->SetEnabled(enable);
    pnlProgress->SetVisible(!enable);
    Timer->SetEnabled(!enable);
    if (enable && MainDrawGrid->CanFocus())
        MainDrawGrid->SetFocus();
}

// Asks which of the planned actions to carry out, runs them step by step and compares again. The
// sources are those of the last comparison, since the rows describe its files.
void TfrmSyncDirsDlg::btnSynchronizeClick()
{
    if (Busy())
        return;
    const TSyncActionCounts counts = CountActions(m_visibleItems);
    const filesources::IFileSourceRef& sourceL = m_compare.CmpFileSourceL();
    const filesources::IFileSourceRef& sourceR = m_compare.CmpFileSourceR();
    if (!sourceL || !sourceR)
        return;
    filesources::TFileSourceOperationType type = filesources::fsoCopy;
    const bool canRightToLeft = filesources::GetCopyOperationType(m_fileSourceR, m_fileSourceL, type);
    const bool canLeftToRight = filesources::GetCopyOperationType(m_fileSourceL, m_fileSourceR, type);
    const TSyncPerformChoice choice = PerformChoice(counts, canRightToLeft, canLeftToRight, Settings().fileSizeDigits);

    TSyncChecked checked;
    bool confirmOverwrites = true;
    {
        // The inner block destroys the dialog before the run begins; only the ticked choices and
        // the overwrite setting are taken out of it.
        TfrmSyncDirsPerformDlg dialog;
        dialog.SetPopupParent(Handle());
        dialog.Fill(choice, sourceL->GetCurrentAddress() + m_compare.CmpPathL(),
                    sourceR->GetCurrentAddress() + m_compare.CmpPathR());
        if (dialog.ShowModal() != mrOk)
            return;
        checked = dialog.Checked();
        confirmOverwrites = dialog.chkConfirmOverwrites->Checked();
    }

    // From here Busy() is true, and stays so until the reset after the loop.
    m_runner = std::make_unique<TSyncRunner>(m_operationUI.get(), confirmOverwrites, Settings().fileOperationsUseTrash);
    m_runner->showError = [](const std::string& text) { controls::MsgError(text); };
    m_runner->onStepDone = [this]
    {
        UpdateCopyProgress();
        UpdateDeleteProgress();
    };
    m_runner->copyTotal = counts.bytesRightToLeft + counts.bytesLeftToRight;
    m_runner->deleteTotal = counts.deleteLeft + counts.deleteRight;
    m_deleting = false;
    EnableControls(false);
    lblProgress->SetCaption(rsCopying.Str());
    lblProgressDelete->SetCaption(rsDeleting.Str());
    ProgressBar->SetProgress(0, 1);
    ProgressBarDelete->SetProgress(0, 1);
    pnlCopyProgress->SetVisible(checked.rightToLeft || checked.leftToRight);
    pnlDeleteProgress->SetVisible(checked.deleteLeft || checked.deleteRight);

    // Within a step, copies to the left and to the right come before the deletions on either side.
    // A failed call leaves the loop, so a failed copy is not followed by deletions.
    for (const TSyncStep& step : PlanSynchronisation(m_visibleItems, checked))
    {
        // Abort and an attempted close hide this panel to end the run.
        if (!pnlProgress->Visible())
            break;
        if (!step.toLeft.empty() &&
            !m_runner->CopyFiles(sourceR, sourceL, step.toLeft, m_compare.CmpPathL() + step.relPath))
            break;
        if (!step.toRight.empty() &&
            !m_runner->CopyFiles(sourceL, sourceR, step.toRight, m_compare.CmpPathR() + step.relPath))
            break;
        // Tells TimerTick which bar to move during the following operations.
        m_deleting = true;
        if (!step.deleteLeft.empty() && !m_runner->DeleteFiles(sourceL, step.deleteLeft))
            break;
        if (!step.deleteRight.empty() && !m_runner->DeleteFiles(sourceR, step.deleteRight))
            break;
        m_deleting = false;
    }
    // The runner goes first, so that the window is no longer busy. EnableControls has to come
    // before StartCompare, which locks the top panel again for its scan. The new comparison also
    // follows a broken run, as some files may have changed by then.
    m_runner.reset();
    EnableControls(true);
    StartCompare();
}

// Deletes the files of the affected rows at once and then corrects the list in place, without a
// new scan.
void TfrmSyncDirsDlg::DeleteSelected(bool left, bool right)
{
    if (Busy())
        return;
    const std::vector<int> affected = AffectedRows(m_visibleItems, MainDrawGrid->Selection());
    const TSyncDeleteSet set = CollectSelectedFiles(m_visibleItems, affected, left, right);
    // A side takes part only if it was asked for and has files, so the question and the progress
    // leave out a side where nothing would happen.
    const bool useLeft = left && !set.left.empty();
    const bool useRight = right && !set.right.empty();
    if (!useLeft && !useRight)
        return;
    std::string question;
    if (useLeft)
        question +=
            rsLeftPanel.Str() + ": " + rtl::Format(rsDeleteSelected.Text(), {static_cast<int>(set.left.size())}) + "\n";
    if (useRight)
        question += rsRightPanel.Str() + ": " +
                    rtl::Format(rsDeleteSelected.Text(), {static_cast<int>(set.right.size())}) + "\n";
    // Any answer other than Yes ends here, before a file is touched.
    if (controls::MsgBox(question, {filesources::msmbYes, filesources::msmbNo}, filesources::msmbNo,
                         filesources::msmbNo) != filesources::msmbYes)
        return;

    const filesources::IFileSourceRef sourceL = m_compare.CmpFileSourceL();
    const filesources::IFileSourceRef sourceR = m_compare.CmpFileSourceR();
    m_runner = std::make_unique<TSyncRunner>(m_operationUI.get(), true, Settings().fileOperationsUseTrash);
    m_runner->showError = [](const std::string& text) { controls::MsgError(text); };
    m_runner->onStepDone = [this] { UpdateDeleteProgress(); };
    // Counts files over the sides in use: three on the left and two on the right give 5.
    m_runner->deleteTotal = static_cast<int64_t>((useLeft ? set.left.size() : 0) + (useRight ? set.right.size() : 0));
    m_deleting = true;
    EnableControls(false);
    pnlCopyProgress->SetVisible(false);
    pnlDeleteProgress->SetVisible(true);
    lblProgressDelete->SetCaption(rsDeleting.Str());
    ProgressBarDelete->SetProgress(0, 1);
    // The results are not looked at. A failure on the left does not keep the right side from
    // running, and the rows are settled below by what still exists.
    if (useLeft)
        m_runner->DeleteFiles(sourceL, set.left);
    if (useRight)
        m_runner->DeleteFiles(sourceR, set.right);
    m_runner.reset();

    // A file leaves its row only when it is gone, whatever the operations reported.
    const auto gone = [&](const TFile& file, bool leftSide)
    {
        const filesources::IFileSourceRef& source = leftSide ? sourceL : sourceR;
        return !source->FileSystemEntryExists(file.GetFullPath());
    };
    // The rows and the grid's row count change together between these two calls; a repaint in
    // between would use a count that no longer fits.
    MainDrawGrid->BeginUpdate();
    DropDeletedFiles(m_visibleItems, affected, useLeft, useRight, gone, chkIgnoreDate->Checked());
    const int count = static_cast<int>(m_visibleItems.size());
    MainDrawGrid->SetRowCount(count);
    MainDrawGrid->Selection().Reset(MainDrawGrid->Row(), count);
    MainDrawGrid->EndUpdate();
    // The rows are not filtered again, so the rest keep their places, but the counters are taken
    // anew over the records that pass the filters.
    const TSyncFilters filters = Filters();
    m_compare.CountStatistics([&filters](const TFileSyncRec& record) { return PassesFilters(record, filters); });
    UpdateStatusBar();
    btnSynchronize->SetEnabled(count > 0);
    m_deleting = false;
    EnableControls(true);
}

// Both panels are required, and the check comes before the form is made. The window is not modal:
// the call returns while it is open, and since closing frees the form, the reference is valid only
// until then.
TfrmSyncDirsDlg& ShowSyncDirsDlg(const TSyncDirsPanel* left, const TSyncDirsPanel* right)
{
    if (left == nullptr)
        throw std::invalid_argument("ShowSyncDirsDlg: FileView1=nil");
    if (right == nullptr)
        throw std::invalid_argument("ShowSyncDirsDlg: FileView2=nil");
    TfrmSyncDirsDlg& form = Application::Instance().Make<TfrmSyncDirsDlg>(*left, *right);
    form.Show();
    return form;
}

} // namespace syncdirs
