// What file sources need of their operations: the states, the state-changed listeners, running an
// operation in the calling thread and the list operation's result. The operation framework fills in
// the rest.
#pragma once

#include "filesources/EnumSet.h"
#include "filesources/FileSourceOperationTypes.h"
#include "filesources/Method.h"

#include <memory>

namespace filesources
{

class TFiles;

enum TFileSourceOperationState : uint8_t
{
    fsosNotStarted,
    fsosStarting,
    fsosRunning,
    fsosPausing,
    fsosPaused,
    fsosWaitingForFeedback,
    fsosWaitingForConnection,
    fsosStopping,
    fsosStopped,
};

using TFileSourceOperationStates = TEnumSet<TFileSourceOperationState, 9>;

class TFileSourceOperation;
using TFileSourceOperationStateChangedNotify = TMethod<TFileSourceOperation&, TFileSourceOperationState>;

// The class an operation of some kind is created from; the operation framework defines it.
class TFileSourceOperationClass;

class TFileSourceOperation
{
public:
    virtual ~TFileSourceOperation() = default;

    virtual const char* ClassName() const noexcept = 0;
    virtual TFileSourceOperationType GetID() const noexcept = 0;
    virtual TFileSourceOperationState GetState() const = 0;
    // Runs the whole operation in the calling thread.
    virtual void Execute() = 0;
    // Entries are matched by the handler alone: adding it again adds states to its entry, removing
    // states deletes the entry once none is left.
    virtual void AddStateChangedListener(TFileSourceOperationStates states,
                                         TFileSourceOperationStateChangedNotify handler) = 0;
    virtual void RemoveStateChangedListener(TFileSourceOperationStates states,
                                            TFileSourceOperationStateChangedNotify handler) = 0;

protected:
    TFileSourceOperation() = default;
    TFileSourceOperation(const TFileSourceOperation&) = delete;
    TFileSourceOperation& operator=(const TFileSourceOperation&) = delete;
};

class TFileSourceListOperation : public TFileSourceOperation
{
public:
    TFileSourceOperationType GetID() const noexcept override { return fsoList; }
    // The listed files; the caller owns them from then on. Null before the listing.
    virtual std::unique_ptr<TFiles> ReleaseFiles() = 0;
};

} // namespace filesources
