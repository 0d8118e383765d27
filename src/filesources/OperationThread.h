// The thread that runs one background operation: a 4 MiB stack, the operation's Execute, and a
// report of whatever escaped it. It frees itself when it ends.
#pragma once

#include "platform/rtl/Thread.h"

#include <cstddef>

namespace filesources
{

class TFileSourceOperation;

class TOperationThread : public rtl::TThread
{
public:
    static constexpr size_t kStackSize = 0x400000;

    // Attaches itself to the operation. The thread is created suspended; Start runs it, and from then
    // on it belongs to itself.
    explicit TOperationThread(TFileSourceOperation& operation);

    TFileSourceOperation& GetOperation() const noexcept { return m_operation; }

protected:
    void Execute() override;

private:
    TFileSourceOperation& m_operation;
};

} // namespace filesources
