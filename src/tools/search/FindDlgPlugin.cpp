// A search handed to a search plug-in: one at a time in the program. The plug-in may report from any
// thread, so its callbacks only copy what it said and queue it to the main thread, in order; what
// arrives after its search was stopped or its window freed is dropped there.
#include "filesources/plugins/PluginGuard.h"
#include "platform/rtl/MainThread.h"
#include "tools/search/FindDlg.h"
#include "tools/search/SearchPluginRecord.h"

#include <mutex>

namespace search
{

namespace
{

// Main thread only.
bool s_rsxSearchInProgress = false;
TfrmFindDlg* s_rsxSearchWindow = nullptr;
uint64_t s_lastSession = 0;
// The running search's number, 0 while none runs; read by the callbacks under the lock.
std::mutex s_lock;
uint64_t s_session = 0;
struct TStatus
{
    std::string folder;
    int32_t scanned = 0;
    bool queued = false;
} s_status;
// Tags the queued calls, so that ending a search drops those still waiting.
const char s_queueTag = 0;

TfrmFindDlg* WindowOf(uint64_t session)
{
    std::lock_guard lock(s_lock);
    return session != 0 && session == s_session ? s_rsxSearchWindow : nullptr;
}

void RsxAddFileCallback(int32_t, const char* fileName)
{
    std::string name = PluginReportedText(fileName);
    uint64_t session = 0;
    {
        std::lock_guard lock(s_lock);
        session = s_session;
    }
    if (session == 0)
        return;
    rtl::Queue(
        [session, name = std::move(name)]
        {
            if (TfrmFindDlg* window = WindowOf(session))
                window->PluginFileFound(name);
        },
        &s_queueTag);
}

// Only the newest status counts: one call waits for the main thread at a time.
void RsxUpdateStatusCallback(int32_t, const char* currentFolder, int32_t filesScanned)
{
    std::string folder = PluginReportedText(currentFolder);
    uint64_t session = 0;
    {
        std::lock_guard lock(s_lock);
        if (s_session == 0)
            return;
        s_status.folder = std::move(folder);
        s_status.scanned = filesScanned;
        if (s_status.queued)
            return;
        s_status.queued = true;
        session = s_session;
    }
    rtl::Queue(
        [session]
        {
            std::string folder;
            int32_t scanned = 0;
            {
                std::lock_guard lock(s_lock);
                s_status.queued = false;
                folder = s_status.folder;
                scanned = s_status.scanned;
            }
            if (TfrmFindDlg* window = WindowOf(session))
                window->PluginStatus(folder, scanned);
        },
        &s_queueTag);
}

} // namespace

bool TfrmFindDlg::PluginSearchChosen() const
{
    return m_criteria.cbUsePlugin.checked && m_criteria.cmbPlugin.itemIndex >= 0 &&
           m_criteria.cmbPlugin.itemIndex < m_rsxModules.Count();
}

void TfrmFindDlg::StartPluginSearch(const TSearchTemplateRec& record)
{
    if (s_rsxSearchInProgress)
    {
        ShowError("A file search using RSX plugin is already in progress.\nWe need that one to be completed before "
                  "to launch a new one.");
        SetIdleState();
        return;
    }
    const int32_t index = m_criteria.cmbPlugin.itemIndex;
    filesources::TRsxSearchRecord rsxRecord;
    std::string error;
    if (!BuildSearchPluginRecord(record, rsxRecord, error))
    {
        SetIdleState();
        ShowError(error);
        return;
    }
    s_rsxSearchInProgress = true;
    s_rsxSearchWindow = this;
    m_rsxSearchOwner = true;
    m_rsxSearchIndex = index;
    {
        std::lock_guard lock(s_lock);
        s_session = ++s_lastSession;
        s_status = {};
    }
    if (!m_rsxModules.LoadModuleByIndex(index))
    {
        SetIdleState();
        FocusAfterSearch();
        return;
    }
    UpdateCaption(fcfSearchStart);
    m_statusSuffix.clear();
    filesources::TRsxModule& module = *m_rsxModules.GetRsxModule(index);
    try
    {
        module.CallInit(&RsxAddFileCallback, &RsxUpdateStatusCallback);
        module.CallStartSearch(rsxRecord);
    }
    catch (const std::exception& fault)
    {
        ClearPluginSearch();
        SetIdleState();
        ShowError(fault.what());
    }
}

void TfrmFindDlg::ClearPluginSearch()
{
    if (!m_rsxSearchOwner)
        return;
    {
        std::lock_guard lock(s_lock);
        s_session = 0;
    }
    rtl::RemoveQueuedCalls(&s_queueTag);
    s_rsxSearchInProgress = false;
    s_rsxSearchWindow = nullptr;
    m_rsxSearchOwner = false;
}

void TfrmFindDlg::StopPluginSearch()
{
    if (!m_rsxSearchOwner)
        return;
    filesources::TRsxModule* module = m_rsxModules.GetRsxModule(m_rsxSearchIndex);
    // Nothing the plug-in says from here on reaches the window.
    ClearPluginSearch();
    if (!module)
        return;
    try
    {
        module->CallStopSearch();
        module->CallFinalize();
    }
    catch (const std::exception&)
    {
        // A plug-in that faults here is unloaded by its module; the search is over either way.
    }
}

void TfrmFindDlg::PluginFileFound(const std::string& name)
{
    if (name.empty())
    {
        // The plug-in's end: it stays loaded for the next search.
        ClearPluginSearch();
        lblFound->SetCaption(FoundText(static_cast<int32_t>(m_found.Count())));
        UpdateCaption(fcfSearchEnd);
        SetIdleState();
        btnStart->SetDefault(true);
        FocusAfterSearch();
        return;
    }
    std::vector<TFindResult> results(1);
    results.front().Name = name;
    AddFoundEntries(results);
    lblFound->SetCaption(FoundText(static_cast<int32_t>(m_found.Count())));
}

void TfrmFindDlg::PluginStatus(const std::string& folder, int32_t scanned)
{
    lblStatus->SetCaption(ScannedText(scanned, m_statusSuffix));
    lblCurrent->SetCaption(folder.empty() ? std::string() : "Scanning: " + folder);
}

} // namespace search
