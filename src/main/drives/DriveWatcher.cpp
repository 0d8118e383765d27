/*
 * Keeps the observers in order without duplicates, and turns a volume broadcast's unit mask into a
 * drive record with its path.
 */
#include "main/drives/DriveWatcher.h"

#include <algorithm>

namespace drives
{

void TDriveObservers::Add(const TDriveWatcherEventNotify& notify)
{
    if (std::find(m_list.begin(), m_list.end(), notify) == m_list.end())
        m_list.push_back(notify);
}

void TDriveObservers::Remove(const TDriveWatcherEventNotify& notify)
{
    auto it = std::find(m_list.begin(), m_list.end(), notify);
    if (it != m_list.end())
        m_list.erase(it);
}

void TDriveObservers::Notify(TDriveWatcherEvent event, const TDrive* drive) const
{
    // Walks a copy, because an observer that changes m_list during its call would invalidate the
    // iterators.
    const auto observers = m_list;
    for (const auto& observer : observers)
        observer.call(observer.object, event, drive);
}

bool DriveFromUnitMask(uint32_t unitMask, const DriveNameOptions& options, TDrive& drive)
{
    for (int i = 0; i < 26; ++i)
        if (unitMask & (1u << i))
        {
            drive.Path = std::string(1, static_cast<char>((options.uppercaseDriveLetter ? 'A' : 'a') + i)) + ":\\";
            return true;
        }
    return false;
}

} // namespace drives
