// An operation of any kind whose statistics a test or a demonstration sets; it works until told to
// finish, and asks one question when told to.
#pragma once

#include "filesources/FileSourceOperationKinds.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>

namespace controls::progress_testing
{

using namespace filesources;

// MainExecute first runs `body`, if there is one, then loops until `finish` is set, so the
// operation stays in its running state as long as a test needs it.
template <class TRecord> class TFakeOperation : public TFileSourceOperationWithStatistics<TRecord>
{
public:
    explicit TFakeOperation(TFileSourceOperationType kind, std::string description = "Copying")
        : TFileSourceOperationWithStatistics<TRecord>(nullptr)
        , m_kind(kind)
        , m_description(std::move(description))
    {
    }
    const char* ClassName() const noexcept override { return "TFakeOperation"; }
    TFileSourceOperationType GetID() const noexcept override { return m_kind; }
    std::string GetDescription(TFileSourceOperationDescriptionDetails) const override { return m_description; }

    // These flags are atomic because the test sets or reads them while the operation may run in
    // another thread.
    std::atomic<bool> finish{false};
    std::atomic<bool> ask{false};
    std::atomic<bool> asked{false};
    std::atomic<bool> inMainThread{false};
    // Set it before the operation starts. A body that sets `finish` ends the operation without the
    // loop being entered.
    std::function<void(TFakeOperation&)> body;

protected:
    void MainExecute() override
    {
        inMainThread = rtl::IsMainThread();
        if (body)
            body(*this);
        while (!finish)
        {
            // The exchange reads and clears the request in one step, so one request gives one
            // question.
            if (ask.exchange(false))
            {
                this->AskQuestion("Go on?", {}, {fsourOk, fsourCancel}, fsourOk, fsourCancel);
                // Set only after the question has been answered.
                asked = true;
            }
            // Checked on each round, so that a pause or stop requested from outside takes effect
            // here.
            this->CheckOperationState();
            ::Sleep(2);
        }
    }

private:
    TFileSourceOperationType m_kind;
    std::string m_description;
};

} // namespace controls::progress_testing
