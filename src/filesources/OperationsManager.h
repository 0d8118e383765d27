// The owner of every operation that runs in the background. An operation handed over is put into a
// queue under a handle; the free queue (0) and the modal queue (-1) run all their operations at once,
// every numbered queue runs its first operation and starts the next when it ends. The manager gives
// an operation its thread when its queue first lets it run and frees it when the thread has ended.
// Windows observe the manager through its events and address items by handle.
//
// Everything here runs in the main thread; operation threads touch only their own operation, and
// their end reaches the manager through a synchronised call.
#pragma once

#include "filesources/FileSourceOperation.h"
#include "filesources/Method.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace filesources
{

class TOperationsManager;
class TOperationsManagerQueue;
class TOperationThread;

using TOperationHandle = int32_t;
constexpr TOperationHandle InvalidOperationHandle = 0;

constexpr int32_t FreeOperationsQueueId = 0;
constexpr int32_t ModalQueueId = -1;

enum TOperationManagerEvent : uint8_t
{
    omevOperationAdded = 0,
    omevOperationRemoved = 1,
    omevOperationMoved = 2, // queue or position changed
};
using TOperationManagerEvents = TEnumSet<TOperationManagerEvent, 3>;

class TOperationsManagerItem;
using TOperationManagerEventNotify = TMethod<TOperationsManagerItem&, TOperationManagerEvent>;

class TOperationsManagerItem
{
public:
    TOperationsManagerItem(TOperationsManager& manager, TOperationHandle handle,
                           std::unique_ptr<TFileSourceOperation> operation, TOperationThread* thread);
    TOperationsManagerItem(const TOperationsManagerItem&) = delete;
    TOperationsManagerItem& operator=(const TOperationsManagerItem&) = delete;
    ~TOperationsManagerItem();

    TOperationHandle Handle() const noexcept { return m_handle; }
    TFileSourceOperation& Operation() const noexcept { return *m_operation; }
    // Null between removal and insertion.
    TOperationsManagerQueue* Queue() const noexcept { return m_queue; }
    // Null until the item is first started (a modal item has one at once, never started).
    TOperationThread* Thread() const noexcept { return m_thread; }
    bool ShowProgress() const noexcept { return m_showProgress; }
    void SetShowProgress(bool showProgress) noexcept { m_showProgress = showProgress; }

    // The first call creates and starts the thread (a failure to create it is raised); every call
    // then starts the operation.
    void Start();
    void SetQueue(TOperationsManagerQueue* queue, bool insertFirst);
    void SetQueueAt(TOperationsManagerQueue* queue, TOperationHandle targetHandle, bool before);
    void MoveTo(TOperationHandle targetHandle, bool before);
    void MoveToTop();
    void MoveToBottom();
    int32_t MoveToNewQueue();
    bool RemoveFromQueue();

private:
    friend class TOperationsManagerQueue;

    TOperationsManager& m_manager;
    TOperationHandle m_handle;
    std::unique_ptr<TFileSourceOperation> m_operation;
    TOperationsManagerQueue* m_queue = nullptr;
    TOperationThread* m_thread;
    bool m_showProgress = true;
};

class TOperationsManagerQueue
{
public:
    TOperationsManagerQueue(TOperationsManager& manager, int32_t identifier);
    TOperationsManagerQueue(const TOperationsManagerQueue&) = delete;
    TOperationsManagerQueue& operator=(const TOperationsManagerQueue&) = delete;
    // Frees the items still in it.
    ~TOperationsManagerQueue();

    int32_t Identifier() const noexcept { return m_identifier; }
    bool IsFree() const noexcept { return m_identifier == FreeOperationsQueueId || m_identifier == ModalQueueId; }
    bool Paused() const noexcept { return m_paused; }
    int GetCount() const noexcept { return static_cast<int>(m_items.size()); }
    TOperationsManagerItem* GetItem(int index) const noexcept;
    TOperationsManagerItem* GetItemByHandle(TOperationHandle handle) const noexcept;
    int IndexOf(TOperationHandle handle) const noexcept;

    // Index -1 is the end. Returns the index used.
    int Insert(TOperationsManagerItem& item, int index = -1);
    // Negative (and nothing inserted) when the target is not in this queue.
    int InsertNear(TOperationsManagerItem& item, TOperationHandle targetHandle, bool before);
    void Move(TOperationsManagerItem& item, TOperationsManagerItem* target, bool before);
    bool Remove(TOperationsManagerItem& item);

    void Pause();
    void UnPause();
    void TogglePause();
    void Stop();
    // "Queue #2", with the count "Queue #2 [3]".
    std::string GetDescription(bool withCount) const;

private:
    void PauseHead();

    TOperationsManager& m_manager;
    int32_t m_identifier;
    std::vector<TOperationsManagerItem*> m_items; // owned
    bool m_paused = false;
};

class TOperationsManager
{
public:
    // Opens the progress window of an item that was added with its progress shown (`minimized` for
    // the minimized kind); shows it modally and runs the operation for a modal item. The windows
    // plug in here; without them a modal operation runs in the main thread with no window.
    struct TProgressWindows
    {
        std::function<void(TOperationsManagerItem& item, bool minimized)> open;
        std::function<void(TOperationsManagerItem& item)> runModal;
    };

    // `lastHandle` is where the handle counter starts.
    explicit TOperationsManager(TOperationHandle lastHandle = 0);
    TOperationsManager(const TOperationsManager&) = delete;
    TOperationsManager& operator=(const TOperationsManager&) = delete;
    // Items that never ran are freed; running ones are stopped and their threads waited for, so that
    // no thread's end reaches a manager that is gone.
    ~TOperationsManager();

    // The operation belongs to the manager from here on; the handles returned may already name no
    // item (a modal or failed one).
    TOperationHandle AddOperation(std::unique_ptr<TFileSourceOperation> operation, bool showProgress = true);
    TOperationHandle AddOperationToQueue(std::unique_ptr<TFileSourceOperation> operation, int32_t queueIdentifier,
                                         bool insertFirst, bool showProgress = true);
    // Returns after the operation has ended and its item has been removed.
    TOperationHandle AddOperationModal(std::unique_ptr<TFileSourceOperation> operation);

    int GetOperationsCount() const noexcept;
    int GetQueuesCount() const noexcept { return static_cast<int>(m_queues.size()); }
    TOperationsManagerItem* GetItemByHandle(TOperationHandle handle) const noexcept;
    TOperationsManagerItem* GetItemByIndex(int index) const noexcept;
    TOperationsManagerQueue* GetQueueByIndex(int index) const noexcept;
    TOperationsManagerQueue* GetQueueByIdentifier(int32_t identifier) const noexcept;
    TOperationsManagerQueue* GetOrCreateQueue(int32_t identifier);
    int32_t GetNewQueueIdentifier() const noexcept;
    int32_t MoveToNewQueue(TOperationsManagerItem& item);
    void PauseAll();
    void UnPauseAll();
    void StopAll();
    double GetTotalProgress() const;

    void AddEventsListener(TOperationManagerEvents events, TOperationManagerEventNotify handler);
    void RemoveEventsListener(TOperationManagerEvents events, TOperationManagerEventNotify handler);

    // The end of an operation thread, in the main thread: removes and frees its item.
    void ThreadTerminatedEvent(TOperationThread* thread);

    void SetProgressWindows(TProgressWindows windows) { m_progressWindows = std::move(windows); }

private:
    friend class TOperationsManagerItem;
    friend class TOperationsManagerQueue;

    TOperationHandle GetNextUnusedHandle() noexcept;
    void NotifyEvents(TOperationsManagerItem& item, TOperationManagerEvents events);
    void RemoveQueue(TOperationsManagerQueue& queue);
    void OpenProgressWindow(TOperationsManagerItem& item);
    // Takes a failed item out again and frees it with its operation.
    void DiscardItem(TOperationsManagerItem* item) noexcept;

    std::atomic<uint32_t> m_lastHandle;
    std::vector<TOperationManagerEventNotify> m_listeners[3];
    std::vector<TOperationsManagerQueue*> m_queues; // owned, in creation order
    TProgressWindows m_progressWindows;
};

// The program's manager, created on first use and never destroyed before the threads it started.
TOperationsManager& OperationsManager();

} // namespace filesources
