/*
 * Keeps one value per line and shifts them as Inserted and Deleted report changes. A deletion
 * pushes the values it took on m_undo; undoing it puts them back and moves the record to m_redo,
 * and redoing it records them afresh.
 */
#include "platform/framework/editor/LineObjects.h"

#include <algorithm>

namespace framework
{

void LineObjects::Reset(int lineCount)
{
    // Even an empty text has one line.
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

void LineObjects::Inserted(int line, bool atLineStart, int linesAdded, Cause cause, std::int64_t position)
{
    if (linesAdded <= 0)
        return;
    const int at = std::clamp(atLineStart ? line : line + 1, 0, Count());
    m_objects.insert(m_objects.begin() + at, static_cast<size_t>(linesAdded), 0);
    if (cause == Cause::Edit)
    {
        // A new edit ends what could be redone.
        m_redo.clear();
        return;
    }
    if (cause != Cause::Undo)
        return;
    if (m_undo.empty() || m_undo.back().position != position || m_undo.back().lines != linesAdded)
    {
        // Not the deletion this undo reverses: the record is out of step, and guessing would attach
        // objects to the wrong lines.
        ForgetHistory();
        return;
    }
    const Taken& taken = m_undo.back();
    // Copies nothing when the record's objects are empty; the inserted zeros are then already
    // right.
    std::copy(taken.objects.begin(), taken.objects.end(), m_objects.begin() + at);
    m_redo.push_back(std::move(m_undo.back()));
    m_undo.pop_back();
}

void LineObjects::Deleted(int line, bool atLineStart, int linesRemoved, Cause cause, std::int64_t position)
{
    if (linesRemoved <= 0)
        return;
    const int from = std::clamp(atLineStart ? line : line + 1, 0, Count());
    const int to = std::min(from + linesRemoved, Count());
    Taken taken{position, linesRemoved, {}};
    if (std::any_of(m_objects.begin() + from, m_objects.begin() + to, [](std::intptr_t object) { return object != 0; }))
    {
        // Padded to linesRemoved when the range was cut at the end, so the record matches its line
        // count.
        taken.objects.assign(m_objects.begin() + from, m_objects.begin() + to);
        taken.objects.resize(static_cast<size_t>(linesRemoved), 0);
    }
    m_objects.erase(m_objects.begin() + from, m_objects.begin() + to);
    if (m_objects.empty())
        m_objects.push_back(0);
    // The undo of an insertion takes lines no undo brings back.
    if (cause == Cause::Undo)
        return;
    // An edit drops all redo records, while a redo uses up the newest one, which the push below
    // replaces.
    if (cause == Cause::Edit)
        m_redo.clear();
    else if (!m_redo.empty())
        m_redo.pop_back();
    m_undo.push_back(std::move(taken));
}

void LineObjects::ForgetHistory()
{
    m_undo.clear();
    m_redo.clear();
}

} // namespace framework
