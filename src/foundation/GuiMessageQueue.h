// Worker threads ask for a method to run on the main thread without waiting for it. A thread of its own
// keeps the calls in order and hands them to the main thread in turns of at most ten, so that a flood of
// notifications cannot freeze the window loop.
//
// How it works: producers append under the lock and wake the queue thread. The queue thread, while calls
// wait, runs one turn on the main thread through rtl::Synchronize and waits for it; the turn calls the
// head item outside the lock and unlinks it under the lock, up to ten times. When the queue runs empty the
// thread sleeps on its condition until the next call is queued or it is asked to stop.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace foundation
{

// A method: the code and the object it belongs to.
struct TGuiMethod
{
    void* object = nullptr;
    void (*code)(void* object, std::uintptr_t argument) = nullptr;
};

// Binds a member function `Method(std::uintptr_t)` of `object`.
template <auto Method, typename Object> TGuiMethod MakeGuiMethod(Object* object)
{
    return {object, [](void* self, std::uintptr_t argument) { (static_cast<Object*>(self)->*Method)(argument); }};
}

class TGuiMessageQueueThread
{
public:
    static constexpr int kCallsPerTurn = 10;

    // Starts the thread at once. `reportException` receives what a call raises (ReportException by default).
    TGuiMessageQueueThread();
    explicit TGuiMessageQueueThread(std::function<void(std::exception_ptr, const void* thread)> reportException);
    TGuiMessageQueueThread(const TGuiMessageQueueThread&) = delete;
    TGuiMessageQueueThread& operator=(const TGuiMessageQueueThread&) = delete;
    // Stops the thread and frees the calls still queued without calling them. On the main thread it keeps
    // serving synchronised calls while it waits, so that a turn in progress can finish.
    ~TGuiMessageQueueThread();

    // Any thread. Unless duplicates are allowed, a call of the same method of the same object with the same
    // argument that is still waiting makes this one unnecessary.
    void QueueMethod(TGuiMethod method, std::uintptr_t argument, bool allowDuplicates = false);

private:
    struct Item
    {
        TGuiMethod method;
        std::uintptr_t argument;
        Item* next;
    };

    void Run() noexcept;
    void RunTurn(); // on the main thread

    std::mutex m_lock;
    std::condition_variable m_wakeUp;
    Item* m_head = nullptr;
    Item* m_tail = nullptr;
    bool m_terminated = false;
    bool m_finished = false;
    std::function<void(std::exception_ptr, const void*)> m_reportException;
    std::thread m_thread;
};

// The program's queue: started with the units at start-up and stopped at their end.
void StartGuiMessageQueue();
void FinishGuiMessageQueue();
TGuiMessageQueueThread* GuiMessageQueue() noexcept;

// Sets where the queue's start and end are logged (the debug log, once it exists).
void SetGuiMessageQueueLog(std::function<void(const std::string&)> logDebug);

} // namespace foundation
