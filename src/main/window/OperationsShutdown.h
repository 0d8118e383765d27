// Ending the program while file operations run. Every operation and queue is stopped (items that never
// started end too) and the main thread goes on serving their threads' calls until the last thread has
// ended; a question an operation has on screen is answered Abort. Only then may the settings be saved
// and the program end: a copy must neither run on nor hang on a question once the window is gone.
//
// How it works: a timer of the main thread answers the message boxes on screen, whichever loop runs
// (a box's own modal loop included), and watches the count of operations. A box whose modal loop lies
// below the caller on the stack can only close once the caller has returned, and its operation's
// thread waits for that box: so the wait either returns to the loop (Start) or tells the caller that
// only such threads are left (StopAndWait), never waiting for ever.
#pragma once

#include "platform/framework/Component.h"

#include <functional>

namespace framework
{
class Timer;
class Form;
} // namespace framework
namespace filesources
{
class TOperationsManager;
}

namespace mainwindow
{

class TOperationsShutdown : public framework::Component
{
public:
    explicit TOperationsShutdown(filesources::TOperationsManager& manager);

    // Stops everything and returns at once; `finished` runs from the message loop once the last
    // operation has ended (at once when none runs). A second call while one waits only replaces
    // `finished`.
    void Start(std::function<void()> finished);
    // Stops everything and serves the messages until the last operation has ended: true. False when
    // the threads left wait for boxes below this call; they end once the caller has returned.
    bool StopAndWait();
    bool Waiting() const noexcept { return m_finished != nullptr; }

private:
    void StopAll();
    void Tick();

    filesources::TOperationsManager& m_manager;
    framework::Timer* m_timer = nullptr;
    std::function<void()> m_finished;
};

// Answers every message box on screen that has no answer yet with its Abort button or, without one,
// as its close box does.
void AnswerOpenQuestionsWithAbort();
// A box that has its answer and is still modal: its loop lies below the loop running now, so it
// closes only once the code above it has returned.
bool AnsweredQuestionBelow();

} // namespace mainwindow
