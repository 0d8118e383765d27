/*
 * Runs operations in queues and owns them from adding to removal. An added operation is wrapped in
 * an item and put into a queue, and the queue decides whether the item starts, waits or pauses: in
 * the free queue all run side by side, in others only the head runs. When an operation's thread
 * ends, ThreadTerminatedEvent takes the item out, which starts the next head, tells the listeners
 * and deletes the item. A queue is deleted when its last item leaves. Queues and items carry no
 * lock, so all calls that touch them belong on one thread.
 */
#include "filesources/OperationsManager.h"

#include "filesources/FileSource.h"
#include "filesources/OperationServices.h"
#include "filesources/OperationThread.h"
#include "filesources/Services.h"
#include "platform/rtl/MainThread.h"

#include <algorithm>
#include <chrono>

namespace filesources
{

namespace
{

const TResourceString rsdlgqueue{"ulng.rsdlgqueue", "Queue"};

} // namespace

// TOperationsManagerItem

TOperationsManagerItem::TOperationsManagerItem(TOperationsManager& manager, TOperationHandle handle,
                                               std::unique_ptr<TFileSourceOperation> operation,
                                               TOperationThread* thread)
    : m_manager(manager)
    , m_handle(handle)
    , m_operation(std::move(operation))
    , m_thread(thread)
{
}

TOperationsManagerItem::~TOperationsManagerItem() = default;

// Serves both to start and to resume: the first call creates the thread, later ones only reach the
// operation's own Start. If no thread can be started, the exception goes to the caller and
// m_thread stays null, so a null Thread() means that no thread ever ran.
void TOperationsManagerItem::Start()
{
    if (!m_thread)
    {
        auto thread = std::make_unique<TOperationThread>(*m_operation);
        TOperationThread* raw = thread.get();
        TOperationsManager* manager = &m_manager;
        // The handler gets the bare thread pointer because ThreadTerminatedEvent finds the item by
        // it. It is set before Start, since the thread could otherwise end without it.
        thread->onTerminate = [manager, raw] { manager->ThreadTerminatedEvent(raw); };
        try
        {
            thread->Start();
        }
        catch (...)
        {
            m_operation->AssignThread(nullptr); // the object goes with the failure
            throw;
        }
        m_thread = thread.release(); // it frees itself from here on
    }
    m_operation->Start();
}

// Also used for the first insertion, when m_queue is still null; listeners then hear of a move
// before AddOperationToQueue reports the item as added.
void TOperationsManagerItem::SetQueue(TOperationsManagerQueue* queue, bool insertFirst)
{
    if (!queue || queue == m_queue)
        return;
    if (m_queue && !RemoveFromQueue())
        return;
    // The old queue may have been deleted by RemoveFromQueue at this point, so nothing here may
    // refer to it any more.
    m_queue = queue;
    queue->Insert(*this, insertFirst ? 0 : -1);
    m_manager.NotifyEvents(*this, {omevOperationMoved});
}

void TOperationsManagerItem::SetQueueAt(TOperationsManagerQueue* queue, TOperationHandle targetHandle, bool before)
{
    // Checked before the item leaves its queue: an item in no queue would never run.
    if (!queue || queue == m_queue || queue->IndexOf(targetHandle) < 0)
        return;
    if (m_queue && !RemoveFromQueue())
        return;
    m_queue = queue;
    queue->InsertNear(*this, targetHandle, before);
    m_manager.NotifyEvents(*this, {omevOperationMoved});
}

// Within one queue this is a plain reordering; a target in another queue takes the item over
// there, next to the target.
void TOperationsManagerItem::MoveTo(TOperationHandle targetHandle, bool before)
{
    TOperationsManagerItem* target = m_manager.GetItemByHandle(targetHandle);
    if (!target || target == this)
        return;
    if (target->m_queue == m_queue)
        m_queue->Move(*this, target, before);
    else
        SetQueueAt(target->m_queue, targetHandle, before);
}

void TOperationsManagerItem::MoveToTop()
{
    if (m_queue)
        m_queue->Move(*this, nullptr, true);
}

void TOperationsManagerItem::MoveToBottom()
{
    if (m_queue)
        m_queue->Move(*this, nullptr, false);
}

int32_t TOperationsManagerItem::MoveToNewQueue()
{
    return m_manager.MoveToNewQueue(*this);
}

// Takes the item out and deletes the queue if that left it empty, so callers must not use their
// queue pointer afterwards. The item itself lives on and is the caller's to delete or to insert
// elsewhere.
bool TOperationsManagerItem::RemoveFromQueue()
{
    TOperationsManagerQueue* queue = m_queue;
    if (!queue)
        return false;
    m_queue = nullptr;
    // Remove can throw when the next head fails to start. The item is out of the list by then, and
    // the queue still holds that next head, so skipping the check for an empty queue does no harm.
    const bool removed = queue->Remove(*this);
    if (queue->GetCount() == 0)
        m_manager.RemoveQueue(*queue);
    return removed;
}

// TOperationsManagerQueue

TOperationsManagerQueue::TOperationsManagerQueue(TOperationsManager& manager, int32_t identifier)
    : m_manager(manager)
    , m_identifier(identifier)
{
}

// Items still in the list belong to the queue and go with it.
TOperationsManagerQueue::~TOperationsManagerQueue()
{
    for (TOperationsManagerItem* item : m_items)
        delete item;
}

// An index out of range gives null, which GetItemByHandle relies on when IndexOf returns -1.
TOperationsManagerItem* TOperationsManagerQueue::GetItem(int index) const noexcept
{
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)] : nullptr;
}

TOperationsManagerItem* TOperationsManagerQueue::GetItemByHandle(TOperationHandle handle) const noexcept
{
    return GetItem(IndexOf(handle));
}

int TOperationsManagerQueue::IndexOf(TOperationHandle handle) const noexcept
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->Handle() == handle)
            return static_cast<int>(i);
    return -1;
}

void TOperationsManagerQueue::PauseHead()
{
    if (!m_items.empty())
        m_items.front()->Operation().Pause();
}

// Any index outside the list, such as -1, means the end. In a running numbered queue holding A,
// inserting B at 0 pauses A and starts B; inserting C at -1 then puts it at index 2, where it
// waits. An item put into a paused queue waits even at the head.
int TOperationsManagerQueue::Insert(TOperationsManagerItem& item, int index)
{
    if (index < 0 || index > GetCount())
        index = GetCount();
    // The new item takes the place of the running head.
    if (!IsFree() && !m_paused && index == 0)
        PauseHead();
    m_items.insert(m_items.begin() + index, &item);
    item.m_queue = this;
    if (m_paused || (!IsFree() && index != 0))
        item.Operation().Pause(); // one that never started stays not started
    else
        item.Start();
    return index;
}

int TOperationsManagerQueue::InsertNear(TOperationsManagerItem& item, TOperationHandle targetHandle, bool before)
{
    const int index = IndexOf(targetHandle);
    if (index < 0)
        return index;
    return Insert(item, before ? index : index + 1);
}

// A null target means the top or the bottom of the queue. The index to is the item's final place,
// counted after its removal from the old one.
void TOperationsManagerQueue::Move(TOperationsManagerItem& item, TOperationsManagerItem* target, bool before)
{
    const int from = IndexOf(item.Handle());
    if (from < 0)
        return;
    int to;
    if (!target)
        to = before ? 0 : GetCount() - 1;
    else
    {
        to = IndexOf(target->Handle());
        if (to < 0)
            return;
        // Taking the item out shifts everything behind it by one. Moving from 1 to before the
        // target at 3 gives 2, as the target itself slides to 2; moving from 3 to after the target
        // at 1 gives 2 as well.
        if (before && to > from)
            --to;
        else if (!before && to < from)
            ++to;
    }
    if (to == from)
        return;
    // The running operation changes only if the item leaves the head or arrives there. The old
    // head has to be paused before the list is altered, because PauseHead acts on whatever is in
    // front.
    const bool headChanges = !IsFree() && !m_paused && (from == 0 || to == 0);
    if (headChanges)
        PauseHead();
    m_items.erase(m_items.begin() + from);
    m_items.insert(m_items.begin() + to, &item);
    if (headChanges)
        m_items.front()->Start();
    m_manager.NotifyEvents(item, {omevOperationMoved});
}

bool TOperationsManagerQueue::Remove(TOperationsManagerItem& item)
{
    const auto it = std::find(m_items.begin(), m_items.end(), &item);
    if (it == m_items.end())
        return false;
    // Has to be found out before the erase, which invalidates the iterator.
    const bool wasHead = it == m_items.begin();
    m_items.erase(it);
    // How a numbered queue goes on when an operation ends.
    if (wasHead && !IsFree() && !m_paused && !m_items.empty())
        m_items.front()->Start();
    return true;
}

// The free queue has no paused state: its present items are paused one by one, and items added
// later still start. A numbered queue keeps the flag, which also holds back new heads.
void TOperationsManagerQueue::Pause()
{
    if (IsFree())
    {
        for (TOperationsManagerItem* item : m_items)
            item->Operation().Pause();
        return;
    }
    m_paused = true;
    PauseHead();
}

void TOperationsManagerQueue::UnPause()
{
    if (IsFree())
    {
        for (TOperationsManagerItem* item : std::vector(m_items))
            item->Start();
        return;
    }
    // The flag is cleared only after the head has started, so if Start throws, the queue still
    // counts as paused.
    if (!m_items.empty())
        m_items.front()->Start();
    m_paused = false;
}

void TOperationsManagerQueue::TogglePause()
{
    if (m_paused)
        UnPause();
    else
        Pause();
}

void TOperationsManagerQueue::Stop()
{
    // All are told to stop before any waiting item gets its thread, so none of them does real work
    // when its turn comes early.
    for (TOperationsManagerItem* item : m_items)
        item->Operation().Stop();
    // Items only leave when their threads end, so one still waiting for its turn gets its thread
    // now: it sees the stop at once and ends.
    for (TOperationsManagerItem* item : std::vector(m_items))
        if (!item->Thread())
            item->Start();
}

// With the default text, queue 3 holding two items reads "Queue #3 [2]" with the count and "Queue
// #3" without.
std::string TOperationsManagerQueue::GetDescription(bool withCount) const
{
    std::string text = LoadResString(rsdlgqueue) + " #" + std::to_string(m_identifier);
    if (withCount)
        text += " [" + std::to_string(GetCount()) + "]";
    return text;
}

// TOperationsManager

TOperationsManager::TOperationsManager(TOperationHandle lastHandle)
    : m_lastHandle(static_cast<uint32_t>(lastHandle))
{
}

TOperationsManager::~TOperationsManager()
{
    // A queue asked for but never given an item has nothing that would ever remove it.
    for (TOperationsManagerQueue* queue : std::vector(m_queues))
        if (queue->GetCount() == 0)
            RemoveQueue(*queue);
    if (m_queues.empty())
        return;
    // Getting here means that some queue still has items. The steps below discard those without a
    // thread, stop the others and wait until the last queue is gone.
    LogDebug("Warning: Destroying Operations Manager with active operations!");
    // Items that never got a thread have nothing that could end them.
    for (TOperationsManagerQueue* queue : std::vector(m_queues))
        for (int i = queue->GetCount() - 1; i >= 0; --i)
            if (TOperationsManagerItem* item = queue->GetItem(i); !item->Thread())
                DiscardItem(item);
    StopAll();
    // Items leave through their threads' onTerminate handlers, which this call lets run; sleeping
    // without it would wait forever.
    while (!m_queues.empty())
        rtl::CheckSynchronize(std::chrono::milliseconds(10));
}

TOperationHandle TOperationsManager::GetNextUnusedHandle() noexcept
{
    // The counter wraps through the negative handles; 0 is never handed out.
    uint32_t handle = m_lastHandle.fetch_add(1) + 1;
    // If the counter stands at 0xFFFFFFFF, the first fetch_add gives 0 here and the second gives
    // 1.
    if (handle == 0)
        handle = m_lastHandle.fetch_add(1) + 1;
    return static_cast<TOperationHandle>(handle);
}

// A source marked fspNoBackground has its operation run modally, so this call then returns only
// after the operation has ended.
TOperationHandle TOperationsManager::AddOperation(std::unique_ptr<TFileSourceOperation> operation, bool showProgress)
{
    if (!operation)
        return InvalidOperationHandle;
    const rtl::RefPtr<IFileSource>& source = operation->GetFileSource();
    if (source && source->GetProperties().Contains(fspNoBackground))
        return AddOperationModal(std::move(operation));
    return AddOperationToQueue(std::move(operation), FreeOperationsQueueId, false, showProgress);
}

// Failures are reported through HandleException and not thrown. The handle is returned in that
// case too, so it does not prove that the item exists; GetItemByHandle tells.
TOperationHandle TOperationsManager::AddOperationToQueue(std::unique_ptr<TFileSourceOperation> operation,
                                                         int32_t queueIdentifier, bool insertFirst, bool showProgress)
{
    if (queueIdentifier == ModalQueueId)
        return AddOperationModal(std::move(operation));
    if (!operation)
        return InvalidOperationHandle;
    const TOperationHandle handle = GetNextUnusedHandle();
    auto* item = new TOperationsManagerItem(*this, handle, std::move(operation), nullptr);
    try
    {
        // Called before the item enters a queue, so that the queue alone decides through Start
        // when the operation runs.
        item->Operation().PreventStart();
        item->SetShowProgress(showProgress);
        item->SetQueue(GetOrCreateQueue(queueIdentifier), insertFirst);
        NotifyEvents(*item, {omevOperationAdded});
        if (showProgress)
            OpenProgressWindow(*item);
    }
    catch (...)
    {
        HandleException(std::current_exception(), nullptr);
        // An item whose thread runs already is freed by the thread's end.
        if (!item->Thread())
            DiscardItem(item);
    }
    return handle;
}

// Runs the operation before returning, in the modal progress window if one is installed and
// directly otherwise. The item is already deleted when the handle comes back.
TOperationHandle TOperationsManager::AddOperationModal(std::unique_ptr<TFileSourceOperation> operation)
{
    if (!operation)
        return InvalidOperationHandle;
    // The thread object only names the item; the operation runs in the main thread.
    auto thread = std::make_unique<TOperationThread>(*operation);
    // This thread is never started and belongs to the local unique_ptr, so it must not free
    // itself. It has to outlive the item, whose removal below looks for its pointer.
    thread->SetFreeOnTerminate(false);
    const TOperationHandle handle = GetNextUnusedHandle();
    auto* item = new TOperationsManagerItem(*this, handle, std::move(operation), thread.get());
    try
    {
        item->Operation().PreventStart();
        item->SetQueue(GetOrCreateQueue(ModalQueueId), false);
        NotifyEvents(*item, {omevOperationAdded});
        if (m_progressWindows.runModal)
            m_progressWindows.runModal(*item);
        else
            item->Operation().Execute();
    }
    catch (...)
    {
        HandleException(std::current_exception(), nullptr);
    }
    // Removed exactly as after a thread's end.
    if (item->Queue())
        ThreadTerminatedEvent(thread.get());
    else
        delete item;
    return handle;
}

int TOperationsManager::GetOperationsCount() const noexcept
{
    int count = 0;
    for (const TOperationsManagerQueue* queue : m_queues)
        count += queue->GetCount();
    return count;
}

TOperationsManagerItem* TOperationsManager::GetItemByHandle(TOperationHandle handle) const noexcept
{
    if (handle == InvalidOperationHandle)
        return nullptr;
    for (const TOperationsManagerQueue* queue : m_queues)
        if (TOperationsManagerItem* item = queue->GetItemByHandle(handle))
            return item;
    return nullptr;
}

// Counts through the queues in their order: with queues of 2 and 3 items, index 3 becomes 1 after
// the first queue and names the second item of the second.
TOperationsManagerItem* TOperationsManager::GetItemByIndex(int index) const noexcept
{
    if (index < 0)
        return nullptr;
    for (const TOperationsManagerQueue* queue : m_queues)
    {
        if (index < queue->GetCount())
            return queue->GetItem(index);
        index -= queue->GetCount();
    }
    return nullptr;
}

TOperationsManagerQueue* TOperationsManager::GetQueueByIndex(int index) const noexcept
{
    return index >= 0 && index < GetQueuesCount() ? m_queues[static_cast<size_t>(index)] : nullptr;
}

TOperationsManagerQueue* TOperationsManager::GetQueueByIdentifier(int32_t identifier) const noexcept
{
    for (TOperationsManagerQueue* queue : m_queues)
        if (queue->Identifier() == identifier)
            return queue;
    return nullptr;
}

TOperationsManagerQueue* TOperationsManager::GetOrCreateQueue(int32_t identifier)
{
    if (TOperationsManagerQueue* queue = GetQueueByIdentifier(identifier))
        return queue;
    auto queue = std::make_unique<TOperationsManagerQueue>(*this, identifier);
    // The unique_ptr lets go only after push_back has succeeded, so a failed push_back leaks
    // nothing; from then on the manager deletes the queue in RemoveQueue.
    m_queues.push_back(queue.get());
    return queue.release();
}

// Finds the lowest free number from 1 up, so with queues 1 and 3 present it gives 2. Numbers of
// deleted queues are used again.
int32_t TOperationsManager::GetNewQueueIdentifier() const noexcept
{
    int32_t identifier = 1;
    while (GetQueueByIdentifier(identifier))
        ++identifier;
    return identifier;
}

int32_t TOperationsManager::MoveToNewQueue(TOperationsManagerItem& item)
{
    // The number is chosen while the item's present queue still exists, so it always differs from
    // that queue's own.
    const int32_t identifier = GetNewQueueIdentifier();
    item.SetQueue(GetOrCreateQueue(identifier), false);
    return identifier;
}

// Deletes the queue together with any items left in it, though the callers here pass only empty
// ones. A queue that is not in the list is left alone.
void TOperationsManager::RemoveQueue(TOperationsManagerQueue& queue)
{
    const auto it = std::find(m_queues.begin(), m_queues.end(), &queue);
    if (it == m_queues.end())
        return;
    m_queues.erase(it);
    delete &queue;
}

void TOperationsManager::PauseAll()
{
    // The loop runs over a copy of the list, so a queue added or removed meanwhile cannot
    // invalidate the iteration.
    for (TOperationsManagerQueue* queue : std::vector(m_queues))
        queue->Pause();
}

void TOperationsManager::UnPauseAll()
{
    for (TOperationsManagerQueue* queue : std::vector(m_queues))
        queue->UnPause();
}

void TOperationsManager::StopAll()
{
    for (TOperationsManagerQueue* queue : std::vector(m_queues))
        queue->Stop();
}

// The plain mean over all items, waiting ones included and regardless of size: 0.2 and 0.6 give
// 0.4. Without items it is 0.
double TOperationsManager::GetTotalProgress() const
{
    double sum = 0;
    int count = 0;
    for (const TOperationsManagerQueue* queue : m_queues)
        for (int i = 0; i < queue->GetCount(); ++i)
        {
            sum += queue->GetItem(i)->Operation().GetProgress();
            ++count;
        }
    return count == 0 ? 0 : sum / count;
}

// The handler is stored once for each event in the set. Adding it twice makes it called twice, and
// RemoveEventsListener takes out one entry per event and call. The bound 3 recurs in all the
// listener loops and must grow with the events.
void TOperationsManager::AddEventsListener(TOperationManagerEvents events, TOperationManagerEventNotify handler)
{
    for (int event = 0; event < 3; ++event)
        if (events.Contains(static_cast<TOperationManagerEvent>(event)))
            m_listeners[event].push_back(handler);
}

void TOperationsManager::RemoveEventsListener(TOperationManagerEvents events, TOperationManagerEventNotify handler)
{
    for (int event = 0; event < 3; ++event)
        if (events.Contains(static_cast<TOperationManagerEvent>(event)))
        {
            auto& list = m_listeners[event];
            if (const auto it = std::find(list.begin(), list.end(), handler); it != list.end())
                list.erase(it);
        }
}

void TOperationsManager::NotifyEvents(TOperationsManagerItem& item, TOperationManagerEvents events)
{
    for (int event = 0; event < 3; ++event)
        if (events.Contains(static_cast<TOperationManagerEvent>(event)))
            for (const TOperationManagerEventNotify& handler : std::vector(m_listeners[event]))
                handler(item, static_cast<TOperationManagerEvent>(event));
}

void TOperationsManager::OpenProgressWindow(TOperationsManagerItem& item)
{
    const int32_t kind = OperationSettings().ProgressKind;
    if (!m_progressWindows.open || (kind != 0 && kind != 1))
        return;
    // In a numbered queue only the item that finds it empty opens a window; those that join later
    // get none of their own.
    if (item.Queue() && (item.Queue()->IsFree() || item.Queue()->GetCount() == 1))
        m_progressWindows.open(item, kind == 1);
}

// For items without a thread, whose end would otherwise delete them. The item is deleted even if
// starting its successor fails.
void TOperationsManager::DiscardItem(TOperationsManagerItem* item) noexcept
{
    try
    {
        item->RemoveFromQueue();
    }
    catch (...)
    {
        HandleException(std::current_exception(), nullptr);
    }
    delete item;
}

// Comes from a thread's onTerminate handler or from AddOperationModal. An unknown thread is
// ignored.
void TOperationsManager::ThreadTerminatedEvent(TOperationThread* thread)
{
    for (TOperationsManagerQueue* queue : m_queues)
        for (int i = 0; i < queue->GetCount(); ++i)
        {
            TOperationsManagerItem* item = queue->GetItem(i);
            if (item->Thread() != thread)
                continue;
            // Starting the next operation of the queue may fail; the ended one is removed regardless.
            try
            {
                item->RemoveFromQueue();
            }
            catch (...)
            {
                HandleException(std::current_exception(), nullptr);
            }
            try
            {
                // Listeners still get a live item, but it has left its queue, so Queue() is null
                // and the counts no longer include it.
                NotifyEvents(*item, {omevOperationRemoved});
            }
            catch (...)
            {
                HandleException(std::current_exception(), nullptr);
            }
            delete item;
            // The search must end here, since RemoveFromQueue may have deleted this queue and
            // erased it from the list being iterated.
            return;
        }
}

TOperationsManager& OperationsManager()
{
    // Created on first use and never deleted, so the destructor with its waiting loop does not run
    // for this instance at exit.
    static TOperationsManager* s_manager = new TOperationsManager;
    return *s_manager;
}

} // namespace filesources
