#include "filesources/OperationThread.h"

#include "filesources/FileSourceOperation.h"
#include "filesources/OperationServices.h"

namespace filesources
{

TOperationThread::TOperationThread(TFileSourceOperation& operation)
    : TThread(kStackSize)
    , m_operation(operation)
{
    SetFreeOnTerminate(true);
    m_operation.AssignThread(this);
}

void TOperationThread::Execute()
{
    try
    {
        m_operation.Execute();
    }
    catch (...)
    {
        // Execute has handled the abort; anything else is a fault of the operation, reported here so
        // that the thread still ends normally and its item is removed.
        HandleException(std::current_exception(), this);
    }
}

} // namespace filesources
