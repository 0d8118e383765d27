/*
 * Answers bounds-checked byte requests, either straight from memory or through a small set of
 * blocks filled by a read callback. In the cache, Bytes rounds the offset down to a block start
 * and LoadBlock finds or reads that block. Returned pointers lead into storage the next call may
 * overwrite. The first read error stays in m_error and makes later requests return null.
 */
#include "viewer/ViewerData.h"

#include <algorithm>
#include <cstring>

namespace viewer
{

TViewerMemoryData::TViewerMemoryData(TViewerDataKind kind, std::string bytes)
    : m_kind(kind)
    , m_owned(std::move(bytes))
    , m_bytes(reinterpret_cast<const uint8_t*>(m_owned.data()))
    , m_size(static_cast<int64_t>(m_owned.size()))
{
}

TViewerMemoryData::TViewerMemoryData(TViewerDataKind kind, const uint8_t* bytes, int64_t size) noexcept
    : m_kind(kind)
    , m_bytes(bytes)
    , m_size(size)
{
}

const uint8_t* TViewerMemoryData::Bytes(int64_t offset, size_t count)
{
    // Subtracting from the size, once offset is known to be in range, cannot overflow as offset +
    // count could. With size 10, offset 8 allows count 2 but not 3.
    if (offset < 0 || offset > m_size || static_cast<uint64_t>(m_size - offset) < count)
        return nullptr;
    return m_bytes + offset;
}

TViewerReadCache::TViewerReadCache(int64_t size, TViewerReadFunction read)
    : m_size(size)
    , m_read(std::move(read))
    , m_blocks(kBlockCount)
{
}

const TViewerReadCache::Block* TViewerReadCache::LoadBlock(int64_t start)
{
    Block* oldest = &m_blocks.front();
    for (Block& block : m_blocks)
    {
        if (block.start == start)
        {
            block.used = ++m_clock;
            return &block;
        }
        // Unfilled blocks have used 0 and the clock starts at 1, so they are taken before a filled
        // block is evicted.
        if (block.used < oldest->used)
            oldest = &block;
    }
    const auto length = static_cast<size_t>(std::min<int64_t>(kBlockSize, m_size - start));
    // Unmarked before the buffer is overwritten, so a failed read can't leave the old start on
    // wrong bytes.
    oldest->start = -1;
    oldest->bytes.resize(length);
    if (!m_read(start, oldest->bytes.data(), length, m_error))
    {
        // Bytes recognises an earlier failure by a non-empty message, so one must be set.
        if (m_error.empty())
            m_error = "Read error";
        return nullptr;
    }
    oldest->start = start;
    oldest->used = ++m_clock;
    return oldest;
}

const uint8_t* TViewerReadCache::Bytes(int64_t offset, size_t count)
{
    if (!m_error.empty() || offset < 0 || offset > m_size || static_cast<uint64_t>(m_size - offset) < count)
        return nullptr;
    static const uint8_t kNothing = 0;
    if (count == 0)
        return &kNothing;
    const int64_t first = offset - offset % static_cast<int64_t>(kBlockSize);
    if (offset + static_cast<int64_t>(count) <= first + static_cast<int64_t>(kBlockSize))
    {
        const Block* block = LoadBlock(first);
        return block ? block->bytes.data() + (offset - first) : nullptr;
    }
    // A range across blocks is copied together; the layout asks for a line at a time, so this stays small.
    m_span.resize(count);
    // Copying is needed because a later LoadBlock may evict an earlier block. Offset 65000 with
    // count 1000 takes 536 bytes from block 0, then 464 from block 65536.
    size_t done = 0;
    for (int64_t start = first; done < count; start += static_cast<int64_t>(kBlockSize))
    {
        const Block* block = LoadBlock(start);
        if (!block)
            return nullptr;
        const int64_t from = std::max(offset, start) - start;
        const size_t take = std::min(count - done, block->bytes.size() - static_cast<size_t>(from));
        std::memcpy(m_span.data() + done, block->bytes.data() + from, take);
        done += take;
    }
    return m_span.data();
}

} // namespace viewer
