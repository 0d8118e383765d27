// The operations' progress in the main window: the menu-bar items that come with the first
// operation, the timer that refreshes them and the strip of operations, the finish sound of every
// operation; and the log window with its menu, which the operation log writes into.
#include "config/ConfigKeys.h"
#include "controls/FileOpDlg.h"
#include "controls/FileOpsPanel.h"
#include "controls/FileOpsViewer.h"
#include "filesources/OperationsManager.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/OperationLog.h"
#include "main/commands/IFormCommands.h"
#include "main/window/MainWindow.h"
#include "main/window/ProgressLogic.h"
#include "platform/framework/Application.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/LogView.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

namespace mainwindow
{

using namespace framework;
using filesources::TOperationManagerEvent;
using filesources::TOperationManagerEventNotify;
using filesources::TOperationsManagerItem;

namespace
{

// Interval of the refresh timer, which is enabled only while ProgressTimerWanted says so.
constexpr unsigned kProgressInterval = 100;

// Each value is stored as the tag of one log menu item and switched on in miLogMenuClick, so the
// values must stay distinct.
enum TLogMenuTag : std::intptr_t
{
    kLogCopy = 0,
    kLogSelectAll = 1,
    kLogClear = 2,
    kLogHide = 3,
};

// Looks the themes up on each call, so a set installed later is used from then on. Until there is
// one, the default-built static stands in and callers need no null check.
config::TColorThemes& Themes()
{
    static config::TColorThemes s_defaultThemes;
    config::TColorThemes* themes = fileviews::FileViewObjects().colorThemes;
    return themes ? *themes : s_defaultThemes;
}

// The log reaches the window through this while the window exists; every call is on the main thread.
class TMainLogWindowHost final : public foundation::LogWindowHost
{
public:
    explicit TMainLogWindowHost(TfrmMain& window)
        : m_window(window)
    {
    }
    bool IsLogWindowVisible() const override { return m_window.seLogWindow->Visible(); }
    void ShowLogWindow(bool show) override { m_window.ShowLogWindow(show); }
    void AppendLogLine(const std::string& text, foundation::TLogMsgType type) override
    {
        m_window.seLogWindow->AppendLine(text, type);
    }
    bool IsTerminating() const override { return Application::Instance().Terminated(); }

private:
    // Not owned. The window owns this host through m_logHost, and EndProgressEvents takes it away
    // from the log before destroying it.
    TfrmMain& m_window;
};

} // namespace

// Dereferences the timer, both menus, the log view and the holder panel, so they must exist before
// this runs. The operations manager is only touched when an item is clicked.
void TfrmMain::BuildProgressControls()
{
    Timer->SetInterval(kProgressInterval);
    Timer->SetEnabled(false);
    Timer->onTimer = [this](framework::Timer&) { AllProgressOnUpdateTimer(); };

    // At the bar's right end, in this order; shown only while operations run.
    const auto barItem = [this](const char* name, const char* caption, std::function<void()> run)
    {
        // The menu hands the clicked item to its handler; the wrapper drops it, so a bar item
        // needs only a plain action.
        MenuItem& item = mnuMain->Add(caption, [run = std::move(run)](MenuItem&) { run(); });
        item.SetName(name);
        item.SetVisible(false);
        return &item;
    };
    // The caption starts empty and is filled in by AllProgressOnUpdateTimer.
    mnuAllOperProgress = barItem("mnuAllOperProgress", "", [] { controls::ShowOperationsViewer(); });
    // On a Windows menu bar, right justification of one item also moves those after it, so the
    // first of the four is enough.
    mnuAllOperProgress->SetRightJustify(true);
    mnuAllOperStart = barItem("mnuAllOperStart", "Start", [this] { m_operations->UnPauseAll(); });
    mnuAllOperPause = barItem("mnuAllOperPause", "||", [this] { m_operations->PauseAll(); });
    mnuAllOperStop = barItem("mnuAllOperStop", "Cancel", [this] { m_operations->StopAll(); });

    const auto logItem = [this](const char* name, const char* caption, TLogMenuTag tag)
    {
        MenuItem& item = pmLogMenu->Add(caption, [this](MenuItem& sender) { miLogMenuClick(sender); });
        item.SetName(name);
        item.SetTag(tag);
        return &item;
    };
    miLogCopy = logItem("miLogCopy", "Copy", kLogCopy);
    miLogSelectAll = logItem("miLogSelectAll", "Select All", kLogSelectAll);
    miLogClear = logItem("miLogClear", "Clear", kLogClear);
    miLogHide = logItem("miLogHide", "Hide", kLogHide);
    seLogWindow->SetPopupMenu(pmLogMenu);
    seLogWindow->onSpecialLineColors =
        [this](LogView& sender, int line, bool& special, Color& foreground, Color& background)
    { seLogWindowSpecialLineColors(sender, line, special, foreground, background); };

    // The holder takes the strip's height, and none while it has no strip.
    PanelAllProgress->SetAutoSize(true);
}

// Makes the connections that reach outside the window: the operations listener, the log host and
// the owner of the operation dialogs. EndProgressEvents undoes them.
void TfrmMain::InstallProgressEvents()
{
    m_operations->AddEventsListener({filesources::omevOperationAdded, filesources::omevOperationRemoved},
                                    TOperationManagerEventNotify::Bind<&TfrmMain::OperationManagerNotify>(this));
    // Lets EndProgressEvents remove the listener only if it was added, and only once.
    m_progressListenerAdded = true;
    m_logHost = std::make_unique<TMainLogWindowHost>(*this);
    foundation::SetLogWindowHost(m_logHost.get());
    controls::TfrmFileOp::SetOwnerWindow(this);
}

// May run twice, or without InstallProgressEvents before it: the host, the listener and the timer
// are each checked before they are touched.
void TfrmMain::EndProgressEvents() noexcept
{
    controls::TfrmFileOp::SetOwnerWindow(nullptr);
    if (m_logHost)
    {
        // The log's pointer is cleared before the host is destroyed; the other way round it would
        // point at a dead object for a moment.
        foundation::SetLogWindowHost(nullptr);
        m_logHost.reset();
    }
    if (m_progressListenerAdded)
    {
        // Names the same events, method and object as the registration in InstallProgressEvents;
        // the two calls have to be changed together.
        m_operations->RemoveEventsListener({filesources::omevOperationAdded, filesources::omevOperationRemoved},
                                           TOperationManagerEventNotify::Bind<&TfrmMain::OperationManagerNotify>(this));
        m_progressListenerAdded = false;
    }
    if (Timer)
        Timer->SetEnabled(false);
}

// Runs when an operation is added or removed. Both paths end in an immediate refresh and a new
// decision about the timer; other events change nothing.
void TfrmMain::OperationManagerNotify(TOperationsManagerItem& item, TOperationManagerEvent event)
{
    const auto showBarItems = [this](bool show)
    {
        for (MenuItem* item : {mnuAllOperProgress, mnuAllOperStart, mnuAllOperPause, mnuAllOperStop})
            item->SetVisible(show);
    };
    if (event == filesources::omevOperationRemoved)
    {
        // Hiding does not look at the setting, so items shown earlier still go away if the setting
        // was switched off meanwhile. The sound below stands outside this test and does not wait
        // for the last operation.
        if (m_operations->GetOperationsCount() == 0)
            showBarItems(false);
        controls::PlayOperationSound(item);
    }
    else if (event == filesources::omevOperationAdded)
    {
        if (m_settings->layoutProgressInMenuBar)
            showBarItems(true);
    }
    else
        return;
    // Refreshed now rather than at the next tick, since the bar may just have appeared with an old
    // caption.
    AllProgressOnUpdateTimer();
    Timer->SetEnabled(ProgressTimerWanted());
}

void TfrmMain::AllProgressOnUpdateTimer()
{
    // The strip can be null although the setting is on, until UpdateOperationsStrip has created
    // it.
    if (m_settings->layoutPanelOfOperationsInBackground && m_operationsStrip)
        m_operationsStrip->UpdateView();
    if (m_settings->layoutProgressInMenuBar)
    {
        // Unchanged captions are left alone: each change redraws the menu bar.
        std::string caption = AllProgressCaption(m_operations->GetTotalProgress());
        if (caption != mnuAllOperProgress->Caption())
            mnuAllOperProgress->SetCaption(std::move(caption));
    }
    ::Sleep(0);
}

bool TfrmMain::ProgressTimerWanted() const
{
    // The namespace must be spelled out: inside the class the plain name finds this member, which
    // takes no arguments.
    return mainwindow::ProgressTimerWanted(m_settings->layoutPanelOfOperationsInBackground,
                                           m_settings->layoutProgressInMenuBar, m_operations->GetOperationsCount());
}

// Brings the strip in line with the setting. Repeated calls do no harm, as it is created only when
// absent and destroyed only when present.
void TfrmMain::UpdateOperationsStrip()
{
    if (m_settings->layoutPanelOfOperationsInBackground)
    {
        if (!m_operationsStrip)
        {
            m_operationsStrip = &PanelAllProgress->Add<controls::TOperationsPanel>();
            // Painted through the controls' own back buffer, so it does not flicker on every tick.
            m_operationsStrip->SetName("OperationsPanel");
            m_operationsStrip->SetColorThemes(fileviews::FileViewObjects().colorThemes);
            PanelAllProgress->onResize = [this](Control& sender)
            {
                if (m_operationsStrip)
                    m_operationsStrip->ParentResized(sender);
            };
            // The handler above hears only of later resizes, so the strip is told the present size
            // once by hand.
            m_operationsStrip->ParentResized(*PanelAllProgress);
        }
    }
    else if (m_operationsStrip)
    {
        // The handler and the pointer are cleared first, so a resize of the holder during the
        // destruction cannot reach the dying strip.
        PanelAllProgress->onResize = nullptr;
        controls::TOperationsPanel* strip = m_operationsStrip;
        m_operationsStrip = nullptr;
        PanelAllProgress->DestroyComponent(*strip);
    }
    PanelAllProgress->SetVisible(m_settings->layoutPanelOfOperationsInBackground);
    // The setting is one of the timer's conditions, so a change can start or stop it while
    // operations run.
    Timer->SetEnabled(ProgressTimerWanted());
}

void TfrmMain::ShowLogWindow(bool show)
{
    seLogWindow->SetVisible(show);
    LogSplitter->SetVisible(show);
    // Puts the splitter on the log's upper edge: a log at 400 and a splitter 5 high give a top of
    // 395.
    LogSplitter->SetTop(seLogWindow->Top() - LogSplitter->Height());
}

void TfrmMain::miLogMenuClick(MenuItem& sender)
{
    switch (sender.Tag())
    {
    case kLogCopy:
        seLogWindow->CopyToClipboard();
        break;
    case kLogSelectAll:
        seLogWindow->SelectAll();
        break;
    case kLogClear:
        // Goes through the command table, so the menu item does just what the command does; the
        // other items act on the view or the window directly.
        CommandTable().ExecuteCommand("cm_ClearLogWindow", {});
        break;
    case kLogHide:
        ShowLogWindow(false);
        break;
    default:
        break;
    }
}

void TfrmMain::seLogWindowSpecialLineColors(LogView& sender, int line, bool& special, Color& foreground, Color&)
{
    // Each line is coloured by its message type, so the view is always told to use the colour
    // given here. The background is left as the view passed it.
    special = true;
    foreground = LogLineColor(Themes().LogColors(), sender.LineType(line));
}

// Returns a copy of the log's lines with their types and text colours, in display order; an empty
// log gives an empty vector.
std::vector<TfrmMain::TLogWindowLine> TfrmMain::LogWindowLines() const
{
    std::vector<TLogWindowLine> lines;
    for (int line = 0; line < seLogWindow->LineCount(); ++line)
        lines.push_back(
            {seLogWindow->LineText(line), seLogWindow->LineType(line), seLogWindow->ColorsOfLine(line).foreground});
    return lines;
}

} // namespace mainwindow
