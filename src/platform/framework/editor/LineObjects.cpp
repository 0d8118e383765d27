#include "platform/framework/editor/LineObjects.h"

#include <algorithm>

namespace framework
{

void LineObjects::Reset(int lineCount)
{
    m_objects.assign(static_cast<size_t>(std::max(lineCount, 1)), 0);
}

std::intptr_t LineObjects::Get(int line) const
{
    return line >= 0 && line < Count() ? m_objects[static_cast<size_t>(line)] : 0;
}

void LineObjects::Set(int line, std::intptr_t object)
{
    if (line >= 0 && line < Count())
        m_objects[static_cast<size_t>(line)] = object;
}

void LineObjects::Inserted(int line, bool atLineStart, int linesAdded)
{
    if (linesAdded <= 0)
        return;
    const int at = std::clamp(atLineStart ? line : line + 1, 0, Count());
    m_objects.insert(m_objects.begin() + at, static_cast<size_t>(linesAdded), 0);
}

void LineObjects::Deleted(int line, bool atLineStart, int linesRemoved)
{
    if (linesRemoved <= 0)
        return;
    const int from = std::clamp(atLineStart ? line : line + 1, 0, Count());
    const int to = std::min(from + linesRemoved, Count());
    m_objects.erase(m_objects.begin() + from, m_objects.begin() + to);
    if (m_objects.empty())
        m_objects.push_back(0);
}

} // namespace framework
