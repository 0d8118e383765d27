// The window layout update: everything of the main window the settings arrange, applied in one
// layout pass, the resize handlers that keep the panels at their split, and the menus' icons.
#include "config/ConfigKeys.h"
#include "config/SettingsUtils.h"
#include "filesources/OperationsManager.h"
#include "fileviews/DisplayFile.h"
#include "fileviews/FileView.h"
#include "fileviews/FileViewNotebook.h"
#include "fileviews/icons/PixMapManager.h"
#include "main/commands/MainCommands.h"
#include "main/hotkeys/HotkeyManager.h"
#include "main/toolbar/LuxToolBar.h"
#include "main/window/DrivesListPopup.h"
#include "main/window/LayoutLogic.h"
#include "main/window/MainWindow.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Application.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Handles.h"
#include "platform/framework/ImageList.h"
#include "platform/framework/LogView.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/TrayIcon.h"

#include <algorithm>

namespace mainwindow
{

using namespace framework;
using fileviews::TFileView;
using fileviews::TFileViewNotebook;

namespace
{

constexpr int kMainSplitterSize = 3;
// The spacing toward the other panel that the orientation sets; the split's rule refines it.
constexpr int kPanelSpacing = 3;
constexpr int kDriveIndicatorHeight = 10;

Font FontOf(const config::TRVFontOptions& options)
{
    Font font;
    config::ApplyFontOptions(options, font);
    return font;
}

// The drive-info controls of one panel's tools row.
struct TDriveInfoRow
{
    Panel* row;
    SpeedButton* driveButton;
    SpeedButton* hotlistButton;
};

// Anchors one drive-info control in its row as the layout decided; `label` is the control an
// indicator shown together with it hangs below.
void AnchorDriveInfo(Control& control, const TDriveInfoRow& row, const TDriveInfoAnchors& anchors, Control* label)
{
    if (anchors.betweenButtons)
    {
        control.SetAnchorSide(Side::Left, row.driveButton, AnchorTo::Far);
        control.SetAnchorSide(Side::Right, row.hotlistButton, AnchorTo::Near);
    }
    else
    {
        control.SetAnchorSide(Side::Left, row.row, AnchorTo::Near);
        control.SetAnchorSide(Side::Right, row.row, AnchorTo::Far);
    }
    unsigned vertical = 0;
    switch (anchors.vertical)
    {
    case TDriveInfoVertical::CenterOnRow:
        control.AnchorVerticalCenterTo(row.row);
        vertical = AnchorTop;
        break;
    case TDriveInfoVertical::RowTop:
        control.SetAnchorSide(Side::Top, row.row, AnchorTo::Near);
        vertical = AnchorTop;
        break;
    case TDriveInfoVertical::BelowLabel:
        control.SetAnchorSide(Side::Top, label, AnchorTo::Far);
        vertical = AnchorTop;
        break;
    }
    control.SetAnchors(AnchorLeft | AnchorRight | vertical);
}

// The one resolution a menu image list has, for the window's canvas scale.
void SizeMenuImages(ImageList& images, int size, int dpi)
{
    const TMenuIconSizing sizing = MenuIconSizing(size, dpi / 96.0);
    images.Clear();
    images.SetSize(sizing.size, sizing.size);
    if (sizing.scaled)
        images.RegisterResolution(sizing.resolution);
}

} // namespace

// The parts of the form description the layout update arranges beyond the rows MainWindow.cpp
// builds: the drive bars, the drive-info controls of the tools rows and the menus' image lists.
void TfrmMain::BuildLayoutControls()
{
    dskLeft = &pnlDskLeft->Add<toolbar::TLUXToolBar>();
    dskLeft->SetName("dskLeft");
    dskLeft->SetAlign(Align::Client);
    dskRight = &pnlDskRight->Add<toolbar::TLUXToolBar>();
    dskRight->SetName("dskRight");
    dskRight->SetAlign(Align::Client);

    for (bool left : {true, false})
    {
        Panel& row = left ? *pnlLeftTools : *pnlRightTools;
        const std::string side = left ? "Left" : "Right";
        // The drive button on the left; the others on the right, the hot-list button first, so that
        // the free space sits between the two.
        SpeedButton* buttons[] = {left ? btnLeftDirectoryHotlist : btnRightDirectoryHotlist,
                                  left ? btnLeftHome : btnRightHome, left ? btnLeftUp : btnRightUp,
                                  left ? btnLeftRoot : btnRightRoot, left ? btnLeftEqualRight : btnRightEqualLeft};
        int x = 100;
        for (SpeedButton* button : buttons)
        {
            button->SetAlign(Align::Right);
            button->SetLeft(x += 30);
        }
        Label& label = row.Add<Label>();
        label.SetGraphic(true);
        label.SetName("lbl" + side + "DriveInfo");
        label.SetAutoSize(true);
        label.SetShowAccelChar(false);
        label.onResize = [this](Control& resized) { lblDriveInfoResize(static_cast<Label&>(resized)); };
        PaintBox& indicator = row.Add<PaintBox>();
        indicator.SetName("pbx" + side + "Drive");
        indicator.SetHeight(kDriveIndicatorHeight);
        indicator.SetTag(-1);
        (left ? lblLeftDriveInfo : lblRightDriveInfo) = &label;
        (left ? pbxLeftDrive : pbxRightDrive) = &indicator;
    }

    // The splitter is placed by hand right after the left panel, in the spacing the split leaves.
    MainSplitter->SetAlign(Align::None);
    pnlLeft->onResize = [this](Control&) { pnlLeftResize(); };
    pnlRight->onResize = [this](Control&) { pnlRightResize(); };

    imgLstActions = &Make<ImageList>();
    imgLstActions->SetName("imgLstActions");
    imgLstDirectoryHotlist = &Make<ImageList>();
    imgLstDirectoryHotlist->SetName("imgLstDirectoryHotlist");
}

// One routine for the whole visible structure, in a fixed order: later steps read what earlier ones
// decided (the split needs the middle bar's size, the drive-info anchors the buttons' visibility).
void TfrmMain::UpdateWindowView()
{
    const config::TMainSettings& s = *m_settings;
    DisableAlign();
    struct EnableAtEnd
    {
        TfrmMain& window;
        ~EnableAtEnd() { window.EnableAlign(); }
    } enableAtEnd{*this};

    // The bottom rows keep their order: the command line above the log, the keys lowest.
    const int windowHeight = Height();
    pnlCommand->SetTop(-windowHeight);
    ConsoleSplitter->SetTop(-windowHeight);
    seLogWindow->SetTop(0);
    LogSplitter->SetTop(0);
    pnlKeys->SetTop(2 * windowHeight);

    // 1. Orientation.
    const bool horizontal = s.layoutHorizontalFilePanels;
    BorderSpacing& leftSpacing = pnlLeft->GetBorderSpacing();
    if (horizontal)
    {
        pnlLeft->SetAlign(Align::Top);
        leftSpacing.bottom = kPanelSpacing;
        leftSpacing.right = 0;
        MainSplitter->SetCursor(kCursorVSplit);
        MiddleToolBar->SetAlign(Align::Top);
        MiddleToolBar->SetVertical(false);
        MiddleToolBar->SetTop(pnlLeft->Top() + pnlLeft->Height() + 1);
    }
    else
    {
        pnlLeft->SetAlign(Align::Left);
        leftSpacing.right = kPanelSpacing;
        leftSpacing.bottom = 0;
        MainSplitter->SetCursor(kCursorHSplit);
        MiddleToolBar->SetAlign(Align::Left);
        MiddleToolBar->SetVertical(true);
        MiddleToolBar->SetLeft(pnlLeft->Left() + pnlLeft->Width() + 1);
    }

    // 2. Middle tool bar.
    MiddleToolBar->SetVisible(s.layoutMiddleBarEnabled);
    MiddleToolBar->SetFlat(s.layoutMiddleBarFlatIcons);
    MiddleToolBar->SetGlyphSize(s.layoutMiddleBarIconSize);
    MiddleToolBar->SetShowCaptions(s.layoutMiddleBarShowCaptions);
    MiddleToolBar->SetButtonSize(s.layoutMiddleBarButtonHeight, s.layoutMiddleBarButtonHeight);
    LoadToolbar(*MiddleToolBar);
    // The split takes the bar's size along it before the layout pass gives the bar that size.
    if (horizontal)
    {
        const int width = pnlNotebooks->Width();
        MiddleToolBar->SetBounds(0, MiddleToolBar->Top(), width,
                                 LayoutEngine::PreferredSize(*MiddleToolBar, width).height);
    }
    else
    {
        MiddleToolBar->SetBounds(MiddleToolBar->Left(), 0, MiddleToolBar->Width(), pnlNotebooks->Height());
        MiddleToolBar->SetWidth(LayoutEngine::PreferredSize(*MiddleToolBar).width);
    }

    // 3. The split.
    pnlLeftResize();
    pnlNotebooksResize();

    // 4. Drive bars.
    const TDriveBarsLayout bars = DriveBarsLayout(horizontal, s.layoutDriveBar1, s.layoutDriveBar2);
    dskLeft->SetParent(bars.barsInPanels ? pnlDiskLeftInner : pnlDskLeft);
    dskRight->SetParent(bars.barsInPanels ? pnlDiskRightInner : pnlDskRight);
    for (toolbar::TLUXToolBar* bar : {dskLeft, dskRight})
    {
        bar->SetGlyphSize(s.iconsDiskSize);
        bar->SetButtonSize(bar->ButtonWidth(), s.iconsDiskSize + 6);
    }
    pnlDiskLeftInner->SetVisible(bars.innerHoldersVisible);
    pnlDiskRightInner->SetVisible(bars.innerHoldersVisible);
    pnlDskLeft->SetVisible(bars.leftHalfVisible);
    pnlDskRight->SetVisible(bars.rightHalfVisible);
    pnlDisk->SetVisible(bars.stripVisible);
    pnlDiskResize();
    if (bars.barsInPanels)
    {
        pnlLeftTools->SetTop(pnlDiskLeftInner->Top() + pnlDiskLeftInner->Height() + 1);
        pnlRightTools->SetTop(pnlDiskRightInner->Top() + pnlDiskRightInner->Height() + 1);
    }

    // 5. The drives, and the drives popup's optional columns.
    UpdateDriveList();
    DrivesListPopup->UpdateView(s.layoutDrivesListButtonOptions);

    // 6. Main menu.
    m_commands->SetMainMenuShown(s.layoutMainMenu);

    // 7. Main tool bar.
    MainToolBar->SetVisible(s.layoutButtonBarEnabled);
    MainToolBar->SetFlat(s.layoutButtonBarFlatIcons);
    MainToolBar->SetGlyphSize(s.layoutButtonBarIconSize);
    MainToolBar->SetShowCaptions(s.layoutButtonBarShowCaptions);
    MainToolBar->SetButtonSize(s.layoutButtonBarButtonHeight, s.layoutButtonBarButtonHeight);
    LoadToolbar(*MainToolBar);

    // 8. Each panel's tools row.
    const TToolsRowLayout tools = ToolsRowLayout(s.layoutDrivesListButtonEnabled, s.layoutDriveFreeSpace,
                                                 s.layoutDriveBarFreeSpace, s.layoutDriveIndicator);
    const TDriveInfoRow rows[] = {{pnlLeftTools, btnLeftDrive, btnLeftDirectoryHotlist},
                                  {pnlRightTools, btnRightDrive, btnRightDirectoryHotlist}};
    for (const TDriveInfoRow& row : rows)
    {
        for (Control* control : row.row->Controls())
            if (SpeedButton* button = dynamic_cast<SpeedButton*>(control))
            {
                button->SetVisible(tools.buttonsVisible);
                button->SetFlat(s.layoutInterfaceFlat);
            }
        row.row->SetVisible(tools.rowVisible);
    }
    for (Label* label : {lblLeftDriveInfo, lblRightDriveInfo})
        label->SetVisible(tools.labelVisible);
    for (PaintBox* indicator : {pbxLeftDrive, pbxRightDrive})
        indicator->SetVisible(tools.indicatorVisible);

    // 9. Drive-info anchoring.
    const bool withButtons = s.layoutDrivesListButtonEnabled;
    for (int side = 0; side < 2; ++side)
    {
        Label& label = side == 0 ? *lblLeftDriveInfo : *lblRightDriveInfo;
        if (tools.labelVisible)
            AnchorDriveInfo(label, rows[side],
                            DriveInfoAnchors(withButtons, tools.labelVisible, tools.indicatorVisible, false), nullptr);
        if (tools.indicatorVisible)
            AnchorDriveInfo(side == 0 ? *pbxLeftDrive : *pbxRightDrive, rows[side],
                            DriveInfoAnchors(withButtons, tools.labelVisible, tools.indicatorVisible, true), &label);
    }

    // 10. Folder tree.
    UpdateShellTree();
    UpdateTreeHiddenFiles();

    // 11. Operations strip, and the progress timer that runs for it and the menu-bar progress.
    UpdateOperationsStrip();

    // 12. Log window.
    seLogWindow->SetVisible(s.layoutLogWindow);
    LogSplitter->SetVisible(s.layoutLogWindow);
    seLogWindow->SetFont(FontOf(s.fonts[config::rvfLog]));

    // 13. Command line and console.
    pnlCmdLine->SetVisible(s.layoutCmdLine);
    pnlCommand->SetVisible(s.layoutCmdLine || s.layoutTermWindow);
    UpdateTerminal();

    // 14. Function keys.
    pnlKeys->SetVisible(s.layoutKeyButtons);
    if (s.layoutKeyButtons)
    {
        hotkeys::THMForm* form = hotkeys::HotMan() ? hotkeys::HotMan()->Forms().Find("Main") : nullptr;
        const std::vector<Control*> keys = pnlKeys->Controls();
        for (size_t i = 0; i < keys.size() && i < FunctionButtons.size(); ++i)
        {
            if (SpeedButton* button = dynamic_cast<SpeedButton*>(keys[i]))
                button->SetFlat(s.layoutInterfaceFlat);
            const TFunctionButton& key = FunctionButtons[i];
            const hotkeys::THotkey* hotkey = form ? form->Hotkeys.FindByCommand(key.command) : nullptr;
            keys[i]->SetCaption(hotkey ? FunctionKeyCaption(key.caption, hotkey->Shortcuts) : key.caption);
        }
        UpdateFunctionKeyBarHeight();
    }

    // 15. Tabs.
    UpdateNotebookOptions(*LeftNotebook);
    UpdateNotebookOptions(*RightNotebook);

    // 16. A later call also refreshes what shows the drives.
    if (m_viewInitialized)
    {
        UpdateDriveSelections();
        UpdateFreeSpace(0, true);
        UpdateFreeSpace(1, true);
    }

    // 17.
    LoadHotListIcons();
    // The icon stays while the window is hidden to it, whatever the setting says.
    MainTrayIcon->SetVisible(s.alwaysShowTrayIcon || HiddenToTray);
    UpdateCaption();
    m_viewInitialized = true;
}

void TfrmMain::UpdateNotebookOptions(TFileViewNotebook& notebook)
{
    const config::TMainSettings& s = *m_settings;
    const TNotebookOptions options =
        NotebookOptions(notebook.PageCount(), s.tabsOptions, s.tabsPosition, s.layoutDirectoryTabs);
    notebook.SetShowTabs(options.showTabs);
    notebook.SetCloseButtons(options.closeButtons);
    notebook.SetMultiLine(options.multiLine);
    notebook.SetTabPosition(options.tabsAtBottom ? TabPosition::Bottom : TabPosition::Top);
    if (!m_viewInitialized)
        return;
    for (int i = 0; i < notebook.PageCount(); ++i)
        if (TFileView* view = notebook.GetFileViewOnPage(i))
            view->AfterChangeFileSource();
    if (TFileView* view = notebook.GetActiveView())
    {
        // The properties retriever works the colours out again for files that ask for them.
        for (fileviews::TDisplayFile* file : view->Files().List())
            file->TextColor = kColorNone;
        view->ResetDisplayItemFlags();
        // Asked now: nothing else would start the retriever for the files already shown.
        view->Notify(fileviews::vnVisiblePropertiesChanged);
        view->Invalidate();
    }
}

void TfrmMain::UpdateFunctionKeyBarHeight()
{
    const Font font = FontOf(m_settings->fonts[config::rvfFunctionButtons]);
    WindowDc screen(nullptr);
    Canvas canvas(screen.Get(), pnlKeys->Dpi());
    canvas.SetFont(font);
    int height = 0;
    for (Control* key : pnlKeys->Controls())
    {
        key->SetFont(font);
        height = std::max(height, canvas.TextHeight(key->Caption().empty() ? "Wg" : key->Caption()) + 4);
        // A push button needs its frame around the text, which a flat speed button does without.
        if (!dynamic_cast<SpeedButton*>(key))
            height = std::max(height, LayoutEngine::PreferredSize(*key).height);
    }
    pnlKeys->SetHeight(height);
}

void TfrmMain::pnlNotebooksResize()
{
    if (ResizingFilePanels || !pnlNotebooks || !pnlLeft)
        return;
    ResizingFilePanels = true;
    const bool horizontal = m_settings->layoutHorizontalFilePanels;
    const bool middleBar = MiddleToolBar->Visible();
    const int extra = middleBar ? (horizontal ? MiddleToolBar->Height() : MiddleToolBar->Width()) : 0;
    const int size = horizontal ? pnlNotebooks->Height() : pnlNotebooks->Width();
    const int spacing = PanelSpacing(size, extra);
    const int leftSize = LeftPanelSize(size, extra, spacing, PanelsSplitterPercent);
    BorderSpacing& leftSpacing = pnlLeft->GetBorderSpacing();
    if (horizontal)
    {
        leftSpacing.bottom = spacing;
        pnlLeft->SetHeight(leftSize);
    }
    else
    {
        leftSpacing.right = spacing;
        pnlLeft->SetWidth(leftSize);
    }
    // Inside a layout pass the holder's size has just changed: its panels are arranged again now,
    // before their windows move, rather than in a pass of their own.
    if (!pnlNotebooks->IsAlignDisabled())
        LayoutEngine::ArrangeChildren(*pnlNotebooks);
    ResizingFilePanels = false;
}

void TfrmMain::pnlLeftResize()
{
    if (!MainSplitter || !pnlLeft)
        return;
    const Rect& left = pnlLeft->GetBounds();
    if (m_settings->layoutHorizontalFilePanels)
        MainSplitter->SetBounds(left.left, left.bottom, left.Width(), kMainSplitterSize);
    else
        MainSplitter->SetBounds(left.right, left.top, kMainSplitterSize, left.Height());
}

void TfrmMain::pnlRightResize() {}

void TfrmMain::lblDriveInfoResize(Label& label)
{
    const int textWidth = [&]
    {
        WindowDc screen(nullptr);
        Canvas canvas(screen.Get(), label.Dpi());
        canvas.SetFont(label.GetFont());
        return canvas.TextWidth(label.Caption());
    }();
    label.SetAlignment(label.Width() < textWidth ? Alignment::Left : Alignment::Center);
}

void TfrmMain::LoadActionIcons()
{
    mnuMain->SetImages(nullptr);
    pmTabMenu->SetImages(nullptr);
    actionLst->SetImages(nullptr);
    if (!m_settings->iconsShowInMenusEnabled)
        return;
    const int size = m_settings->iconsShowInMenusSize;
    SizeMenuImages(*imgLstActions, size, Dpi());
    mnuMain->SetImages(imgLstActions);
    pmTabMenu->SetImages(imgLstActions);
    actionLst->SetImages(imgLstActions);
    if (!fileviews::icons::PixMapManager)
        return;
    for (Action* action : actionLst->Actions())
        if (auto picture = fileviews::icons::PixMapManager->GetThemeIcon(ActionIconName(action->Name()), size))
            action->SetImageIndex(imgLstActions->AddBitmap(*picture));
}

void TfrmMain::LoadHotListIcons()
{
    pmHotList->SetImages(nullptr);
    imgLstDirectoryHotlist->Clear();
    if (!m_settings->iconsShowInMenusEnabled)
        return;
    const int size = m_settings->iconsShowInMenusSize;
    SizeMenuImages(*imgLstDirectoryHotlist, size, Dpi());
    pmHotList->SetImages(imgLstDirectoryHotlist);
    if (!fileviews::icons::PixMapManager)
        return;
    for (const char* name : {"submenu", "dirmissing", "submenuwithmissing", "newaddition"})
        if (auto picture = fileviews::icons::PixMapManager->GetThemeIcon(name, size))
            imgLstDirectoryHotlist->AddBitmap(*picture);
}

// The form description here is in 96-DPI pixels, so the framework scales the whole tree; what the
// settings size (the function keys by their font, the split, the menus' icons) is worked out again
// at the new density within the same suspended layout.
void TfrmMain::ScaleForDpi(int newDpi)
{
    DisableAlign();
    controls::TAloneForm::ScaleForDpi(newDpi);
    if (pnlKeys && m_viewInitialized)
    {
        UpdateFunctionKeyBarHeight();
        pnlNotebooksResize();
        LoadHotListIcons();
        LoadActionIcons();
    }
    EnableAlign();
}

} // namespace mainwindow
