#include "platform/framework/GridGeometry.h"

#include <algorithm>
#include <limits>

namespace framework
{

namespace
{

int Saturate(std::int64_t value)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2));
}

} // namespace

void GridAxis::SetCount(int count)
{
    m_count = std::max(count, 0);
    m_sizes.erase(m_sizes.lower_bound(m_count), m_sizes.end());
    m_fixed = std::min(m_fixed, m_count);
    if (m_first >= m_count)
    {
        m_first = std::max(m_fixed, m_count - 1);
        m_offset = 0;
    }
    m_first = std::max(m_first, m_fixed);
}

void GridAxis::SetFixedCount(int fixed)
{
    m_fixed = std::clamp(fixed, 0, m_count);
    if (m_first < m_fixed)
    {
        m_first = m_fixed;
        m_offset = 0;
    }
}

void GridAxis::SetDefaultSize(int size)
{
    m_defaultSize = std::max(size, 0);
    for (auto it = m_sizes.begin(); it != m_sizes.end();)
        it = it->second == m_defaultSize ? m_sizes.erase(it) : std::next(it);
}

int GridAxis::LineSize(int line) const
{
    if (line < 0 || line >= m_count)
        return 0;
    const auto it = m_sizes.find(line);
    return it == m_sizes.end() ? m_defaultSize : it->second;
}

void GridAxis::SetLineSize(int line, int size)
{
    if (line < 0 || line >= m_count)
        return;
    size = std::max(size, 0);
    if (size == m_defaultSize)
        m_sizes.erase(line);
    else
        m_sizes[line] = size;
}

void GridAxis::InsertLine(int at)
{
    at = std::clamp(at, 0, m_count);
    std::map<int, int> shifted;
    for (const auto& [line, size] : m_sizes)
        shifted.emplace(line >= at ? line + 1 : line, size);
    m_sizes = std::move(shifted);
    ++m_count;
}

void GridAxis::DeleteLine(int at)
{
    if (at < 0 || at >= m_count)
        return;
    std::map<int, int> shifted;
    for (const auto& [line, size] : m_sizes)
        if (line != at)
            shifted.emplace(line > at ? line - 1 : line, size);
    m_sizes = std::move(shifted);
    SetCount(m_count - 1);
}

void GridAxis::ScaleSizes(int toDpi, int fromDpi)
{
    m_defaultSize = ScaleByDpi(m_defaultSize, toDpi, fromDpi);
    for (auto& [line, size] : m_sizes)
        size = ScaleByDpi(size, toDpi, fromDpi);
    m_offset = ScaleByDpi(m_offset, toDpi, fromDpi);
}

std::int64_t GridAxis::LineStart(int line) const
{
    line = std::clamp(line, 0, m_count);
    std::int64_t start = static_cast<std::int64_t>(line) * m_defaultSize;
    for (auto it = m_sizes.begin(); it != m_sizes.end() && it->first < line; ++it)
        start += it->second - m_defaultSize;
    return start;
}

int GridAxis::FixedExtent() const
{
    return Saturate(LineStart(m_fixed));
}

int GridAxis::LineAt(std::int64_t position) const
{
    if (position < 0)
        return -1;
    int line = 0;
    std::int64_t start = 0;
    // Runs of default-sized lines between the lines of their own size.
    auto inRun = [&](int end) -> int
    {
        const std::int64_t runExtent = static_cast<std::int64_t>(end - line) * m_defaultSize;
        if (m_defaultSize > 0 && position < start + runExtent)
            return line + static_cast<int>((position - start) / m_defaultSize);
        start += runExtent;
        line = end;
        return -1;
    };
    for (const auto& [own, size] : m_sizes)
    {
        if (const int found = inRun(own); found >= 0)
            return found;
        if (position < start + size)
            return own;
        start += size;
        line = own + 1;
    }
    return inRun(m_count);
}

void GridAxis::SetFirst(int first, int offset)
{
    m_first = first;
    m_offset = std::max(offset, 0);
}

std::int64_t GridAxis::ScrollPosition() const
{
    return LineStart(m_first) - LineStart(m_fixed) + m_offset;
}

std::int64_t GridAxis::ScrollLimit(int clientExtent) const
{
    const std::int64_t available = clientExtent - FixedExtent();
    return std::max<std::int64_t>(0, TotalExtent() - LineStart(m_fixed) - std::max<std::int64_t>(available, 0));
}

void GridAxis::SetScrollPosition(std::int64_t position, int clientExtent, bool smooth)
{
    if (m_count <= m_fixed)
    {
        m_first = m_fixed;
        m_offset = 0;
        return;
    }
    const std::int64_t limit = ScrollLimit(clientExtent);
    position = std::clamp<std::int64_t>(position, 0, limit);
    // Snapped to line starts, the end is reached only from the last start that still fills.
    if (!smooth && position == limit && limit > 0)
    {
        m_first = MaxFirst(clientExtent);
        m_offset = 0;
        return;
    }
    const std::int64_t absolute = LineStart(m_fixed) + position;
    int line = LineAt(absolute);
    if (line < 0)
        line = m_count - 1;
    line = std::max(line, m_fixed);
    m_first = line;
    m_offset = smooth ? static_cast<int>(absolute - LineStart(line)) : 0;
}

int GridAxis::ScreenStart(int line) const
{
    if (line < m_fixed)
        return Saturate(LineStart(line));
    return Saturate(LineStart(m_fixed) + LineStart(line) - LineStart(m_first) - m_offset);
}

int GridAxis::ScreenEnd(int line) const
{
    return ScreenStart(line) + LineSize(line);
}

int GridAxis::LineAtScreen(int coordinate) const
{
    if (coordinate < 0)
        return -1;
    const int fixedExtent = FixedExtent();
    if (coordinate < fixedExtent)
        return LineAt(coordinate);
    if (m_first >= m_count)
        return -1;
    return LineAt(LineStart(m_first) + m_offset + (coordinate - fixedExtent));
}

int GridAxis::FullyVisibleCount(int clientExtent) const
{
    int count = 0;
    std::int64_t end = FixedExtent() - m_offset;
    for (int line = m_first; line < m_count; ++line)
    {
        end += LineSize(line);
        if (end > clientExtent)
            break;
        if (line > m_first || m_offset == 0)
            ++count;
    }
    return count;
}

int GridAxis::LastVisible(int clientExtent) const
{
    if (m_first >= m_count || FixedExtent() >= clientExtent)
        return m_first - 1;
    const int line = LineAtScreen(clientExtent - 1);
    return line < 0 ? m_count - 1 : line;
}

int GridAxis::MaxFirst(int clientExtent) const
{
    if (m_count <= m_fixed)
        return m_fixed;
    const std::int64_t available = clientExtent - FixedExtent();
    if (available <= 0)
        return m_count - 1;
    const std::int64_t target = TotalExtent() - available;
    if (target <= LineStart(m_fixed))
        return m_fixed;
    int line = LineAt(target);
    if (line < 0)
        return m_count - 1;
    if (LineStart(line) < target)
        ++line;
    return std::clamp(line, m_fixed, m_count - 1);
}

int GridAxis::FirstToShow(int line, int clientExtent, bool partialIsEnough) const
{
    if (line < m_fixed || line >= m_count)
        return m_first;
    if (line < m_first || (line == m_first && m_offset > 0 && !partialIsEnough))
        return line;
    const int screenStart = ScreenStart(line);
    const int screenEnd = ScreenEnd(line);
    if (screenEnd <= clientExtent || (partialIsEnough && screenStart < clientExtent))
        return m_first;
    // The first line from which `line` ends at the client's end; a line taller than the client
    // becomes the first itself.
    const std::int64_t available = clientExtent - FixedExtent();
    const std::int64_t target = LineStart(line + 1) - std::max<std::int64_t>(available, 0);
    int first = LineAt(target);
    if (first < 0)
        first = m_fixed;
    else if (LineStart(first) < target)
        ++first;
    return std::clamp(first, m_fixed, line);
}

Rect GridCellRect(const GridAxis& cols, const GridAxis& rows, int col, int row)
{
    if (col < 0 || col >= cols.Count() || row < 0 || row >= rows.Count())
        return {};
    return {cols.ScreenStart(col), rows.ScreenStart(row), cols.ScreenEnd(col), rows.ScreenEnd(row)};
}

namespace
{

int LineAtNearest(const GridAxis& axis, int extent, int coordinate, bool nearest)
{
    if (!nearest)
        return coordinate >= extent ? -1 : axis.LineAtScreen(coordinate);
    if (axis.Count() == 0)
        return -1;
    coordinate = std::clamp(coordinate, 0, std::max(extent - 1, 0));
    const int line = axis.LineAtScreen(coordinate);
    if (line >= 0)
        return line;
    // Past the end of the lines: the last one.
    return axis.Count() - 1;
}

} // namespace

GridCell GridCellAt(const GridAxis& cols, const GridAxis& rows, Size client, Point point, bool nearest)
{
    GridCell cell{LineAtNearest(cols, client.width, point.x, nearest),
                  LineAtNearest(rows, client.height, point.y, nearest)};
    if (!nearest && (cell.col < 0 || cell.row < 0))
        return {};
    return cell;
}

GridLineRange GridLinesInSpan(const GridAxis& axis, int from, int to)
{
    GridLineRange range;
    if (to <= from || axis.Count() == 0)
        return range;
    const int fixedExtent = axis.FixedExtent();
    if (from < fixedExtent && axis.FixedCount() > 0)
    {
        range.fixedFirst = std::max(axis.LineAtScreen(std::max(from, 0)), 0);
        const int last = axis.LineAtScreen(std::min(to, fixedExtent) - 1);
        range.fixedLast = last < 0 ? axis.FixedCount() - 1 : last;
    }
    const int scrolledFrom = std::max(from, fixedExtent);
    if (scrolledFrom < to && axis.First() < axis.Count())
    {
        const int first = axis.LineAtScreen(scrolledFrom);
        if (first >= 0)
        {
            range.scrolledFirst = first;
            const int last = axis.LineAtScreen(to - 1);
            range.scrolledLast = last < 0 ? axis.Count() - 1 : last;
        }
    }
    return range;
}

std::vector<int> FillColumnWidths(const std::vector<int>& widths, const std::vector<int>& priorities, int width,
                                  int minWidth)
{
    std::vector<int> result = widths;
    if (result.empty())
        return result;
    std::vector<size_t> sized;
    for (size_t i = 0; i < result.size(); ++i)
        if (i < priorities.size() && priorities[i] > 0)
            sized.push_back(i);
    if (sized.empty())
        sized.push_back(result.size() - 1);
    long long sum = 0;
    for (int w : result)
        sum += w;
    long long spare = width - sum;
    if (spare > 0)
    {
        const long long share = spare / static_cast<long long>(sized.size());
        for (size_t i : sized)
            result[i] += static_cast<int>(share);
        result[sized.back()] += static_cast<int>(spare - share * static_cast<long long>(sized.size()));
        return result;
    }
    // Too wide: take from the sized columns, the last first, none below the minimum.
    for (auto it = sized.rbegin(); it != sized.rend() && spare < 0; ++it)
    {
        const int give = static_cast<int>(std::min<long long>(-spare, std::max(result[*it] - minWidth, 0)));
        result[*it] -= give;
        spare += give;
    }
    return result;
}

} // namespace framework
