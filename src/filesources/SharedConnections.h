// The connections that every source of one kind shares (all packer archives, all file-system
// plug-ins): a few reserved ones, each lent to one operation of its kinds at a time, so that such
// operations run one after the other whatever source they are for; every other operation gets a
// connection of its own, freed when it stops. Operations that found their reserved connection lent
// wait in a queue and are signalled, one at a time, when it comes back. Any thread.
#pragma once

#include "filesources/FileSource.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace filesources
{

class TSharedConnections
{
public:
    // The reserved connection of a kind, -1 for a kind that gets one of its own.
    using TReservedIndex = int (*)(TFileSourceOperationType type) noexcept;
    using TMakeConnection = std::function<std::unique_ptr<TFileSourceConnection>()>;
    // The source's TryAcquireConnection.
    using TAcquire =
        std::function<TFileSourceConnection*(TFileSourceConnection& connection, TFileSourceOperation& operation)>;

    TSharedConnections(int reservedCount, TReservedIndex reservedIndex) noexcept
        : m_reservedCount(reservedCount)
        , m_reservedIndex(reservedIndex)
    {
    }

    // The reserved connections, made with the first source.
    void MakeReserved(const TMakeConnection& make);
    // The operation's connection, lent, or null when its reserved one is lent to another: the
    // operation is then queued until it is signalled.
    TFileSourceConnection* Get(TFileSourceOperation& operation, const TMakeConnection& make, const TAcquire& acquire);
    void RemoveFromQueue(TFileSourceOperation& operation);
    TFileSourceConnection* FindByOperation(const TFileSourceOperation& operation) const;
    // Takes the operation's connection back: a reserved one goes to the first queued operation that
    // waits for it, any other is freed.
    void OperationFinished(TFileSourceOperation& operation);

private:
    const int m_reservedCount;
    const TReservedIndex m_reservedIndex;
    mutable std::mutex m_listLock;
    std::vector<std::unique_ptr<TFileSourceConnection>> m_list;
    std::mutex m_queueLock; // taken inside m_listLock, never around it
    std::vector<TFileSourceOperation*> m_queue;
};

} // namespace filesources
