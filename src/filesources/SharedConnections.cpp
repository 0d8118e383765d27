#include "filesources/SharedConnections.h"

#include <algorithm>

namespace filesources
{

void TSharedConnections::MakeReserved(const TMakeConnection& make)
{
    const std::lock_guard lock(m_listLock);
    if (m_list.empty())
        for (int i = 0; i < m_reservedCount; ++i)
            m_list.push_back(make());
}

TFileSourceConnection* TSharedConnections::Get(TFileSourceOperation& operation, const TMakeConnection& make,
                                               const TAcquire& acquire)
{
    TFileSourceConnection* connection = nullptr;
    {
        const std::lock_guard lock(m_listLock);
        const int reserved = m_reservedIndex(operation.GetID());
        if (reserved >= 0 && static_cast<size_t>(reserved) < m_list.size())
            connection = m_list[static_cast<size_t>(reserved)].get();
        else
        {
            m_list.push_back(make());
            connection = m_list.back().get();
        }
    }
    TFileSourceConnection* lent = acquire(*connection, operation);
    const std::lock_guard lock(m_queueLock);
    const auto queued = std::find(m_queue.begin(), m_queue.end(), &operation);
    if (lent && queued != m_queue.end())
        m_queue.erase(queued);
    else if (!lent && queued == m_queue.end())
        m_queue.push_back(&operation);
    return lent;
}

void TSharedConnections::RemoveFromQueue(TFileSourceOperation& operation)
{
    const std::lock_guard lock(m_queueLock);
    std::erase(m_queue, &operation);
}

TFileSourceConnection* TSharedConnections::FindByOperation(const TFileSourceOperation& operation) const
{
    const std::lock_guard lock(m_listLock);
    for (const auto& connection : m_list)
        if (connection->GetAssignedOperation() == &operation)
            return connection.get();
    return nullptr;
}

void TSharedConnections::OperationFinished(TFileSourceOperation& operation)
{
    TFileSourceConnection* connection = FindByOperation(operation);
    if (!connection)
        return;
    connection->Release();
    const std::lock_guard lock(m_listLock);
    const int reserved = m_reservedIndex(operation.GetID());
    if (reserved >= 0)
    {
        const std::lock_guard queueLock(m_queueLock);
        // The first that waits for this connection (kinds may share one), even before it shows as
        // waiting: it asked already and would miss a connection given back between its question and
        // its wait.
        for (TFileSourceOperation* waiting : m_queue)
            if (m_reservedIndex(waiting->GetID()) == reserved)
            {
                waiting->SignalConnectionAvailable();
                break;
            }
        return;
    }
    std::erase_if(m_list, [connection](const auto& owned) { return owned.get() == connection; });
}

} // namespace filesources
