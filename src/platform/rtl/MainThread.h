// Calls into the main thread. Worker threads never touch a window: they hand a call to the main thread,
// which runs it from its message loop (or from a WaitFor that keeps serving calls).
//
// How it works: calls wait in one queue under a lock. Queuing one wakes the main thread twice over: a
// condition variable for a main thread that sits in CheckSynchronize, and (in the Windows build) one
// message posted to a hidden message-only window of the main thread, whose procedure drains the queue.
// Any message loop, nested modal loops included, therefore serves the calls without knowing about them.
#pragma once

#include <chrono>
#include <exception>
#include <functional>

namespace rtl
{

using MainThreadCall = std::function<void()>;

// Makes the calling thread the main thread. Called once at start-up, before any worker queues a call;
// in the Windows build it also creates the hidden window that the message loop serves.
void SetMainThread();
bool IsMainThread() noexcept;

// Runs `call` in the main thread and waits until it has run; on the main thread it runs at once. An
// exception that the call throws is rethrown in the caller.
void Synchronize(MainThreadCall call);

// Runs `call` later in the main thread, after the calls queued before it; never waits. `owner` tags the
// call so that RemoveQueuedCalls can drop it when the owner goes away before it ran.
void Queue(MainThreadCall call, const void* owner = nullptr);

// Drops the queued calls of `owner` that have not started. Synchronized calls are never dropped: their
// callers are waiting.
void RemoveQueuedCalls(const void* owner);

// Main-thread side: runs the calls waiting now and returns whether any ran. When none waits, waits up to
// `timeout` for the first one. Exceptions of queued calls go to the handler below; those of synchronized
// calls go back to their callers.
bool CheckSynchronize(std::chrono::milliseconds timeout = std::chrono::milliseconds::zero());

// Receives the exceptions that escape queued calls (the application shows them); by default they are
// written to the standard error stream.
void SetQueuedCallExceptionHandler(std::function<void(std::exception_ptr)> handler);

namespace detail
{
// Wakes the main thread's message loop; set by the Windows part of this unit.
void SetMainThreadWaker(void (*waker)() noexcept);
} // namespace detail

} // namespace rtl
