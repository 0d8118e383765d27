/*
 * Hashes input as a binary tree: 1024-byte chunks are the leaves, and pairs of 32-byte chaining
 * values are compressed into parents up to a single root. Blake3Update fills the open chunk first,
 * then passes the largest aligned subtrees to the recursive wide functions and pushes their
 * chaining values on the stack in the state. An Output keeps a node uncompressed, so that
 * Blake3FinalAt can still choose which node gets the root flag. Compression goes through the table
 * behind s_kernels, one selection shared by the whole process. A state must pass through
 * Blake3Init before its first update or final.
 */
#include "digests/Blake3.h"

#include "digests/Blake3Kernels.h"
#include "digests/CpuFeatures.h"

#include <atomic>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Internal invariants; they hold for every input, so a failure is a programming error.
#define BLAKE3_ASSERT(condition)                                                                                       \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
        {                                                                                                              \
            std::fprintf(stderr, "%s:%d: assertion failed: %s\n", __FILE__, __LINE__, #condition);                     \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

namespace digests
{
namespace
{

using namespace detail;

constexpr size_t kChunkLen = 1024;
constexpr size_t kBlockLen = 64;
constexpr size_t kOutLen = 32;
// Sizes the stack arrays below, so it must not be less than the largest lane count in the kernel
// tables.
constexpr size_t kMaxLanes = 16;

// One constant table per instruction set; switching a single pointer keeps the lane count and the
// functions consistent with each other.
struct Kernels
{
    Blake3Kernel kind;
    unsigned lanes;
    Blake3CompressInPlaceFn compressBlock;
    Blake3CompressXofFn compressOutput;
    Blake3HashManyFn hashInputs;
};

constexpr Kernels kSse2{Blake3Kernel::Sse2, 4, Blake3CompressInPlaceSse2, Blake3CompressXofSse2, Blake3HashManySse2};
constexpr Kernels kSse41{Blake3Kernel::Sse41, 4, Blake3CompressInPlaceSse41, Blake3CompressXofSse41,
                         Blake3HashManySse41};
constexpr Kernels kAvx2{Blake3Kernel::Avx2, 8, Blake3CompressInPlaceSse41, Blake3CompressXofSse41, Blake3HashManyAvx2};
constexpr Kernels kAvx512{Blake3Kernel::Avx512, 16, Blake3CompressInPlaceSse41, Blake3CompressXofSse41,
                          Blake3HashManyAvx512};

// Constant-initialised, so a hash computed by another static constructor before s_startUp has run
// already finds a usable table.
std::atomic<const Kernels*> s_kernels{&kSse2};

// Relaxed order is enough: the tables are compile-time constants, so no other writes have to
// become visible together with the pointer.
inline const Kernels& K() noexcept
{
    return *s_kernels.load(std::memory_order_relaxed);
}

struct StartUp
{
    StartUp() noexcept { Blake3SelectKernels(); }
} s_startUp;

// What a node compresses to: its input chaining value, the block and how to compress it.
struct Output
{
    uint32_t cv[8];
    uint8_t block[64];
    uint8_t blockLen;
    uint64_t counter;
    uint8_t flags;
};

void ChunkInit(TBlake3ChunkState& c, const uint32_t key[8], uint64_t counter, uint8_t flags) noexcept
{
    std::memset(&c, 0, sizeof(c));
    std::memcpy(c.cv, key, 32);
    c.chunkCounter = counter;
    c.flags = flags;
}

// The last block stays in buf, so a full chunk counts as 15 compressed blocks plus 64 buffered
// bytes: 15 * 64 + 64 = 1024.
size_t ChunkLen(const TBlake3ChunkState& c) noexcept
{
    return kBlockLen * c.blocksCompressed + c.bufLen;
}

uint8_t StartFlag(const TBlake3ChunkState& c) noexcept
{
    return c.blocksCompressed == 0 ? kBlake3ChunkStart : 0;
}

// Holds back the last block even when it is full, because only ChunkOutput can add the chunk-end
// flag. With an empty buffer, 128 bytes compress one block and leave 64 buffered; 130 bytes
// compress two and leave 2. The caller must not take the chunk beyond 1024 bytes.
void ChunkUpdate(TBlake3ChunkState& c, const uint8_t* in, size_t n) noexcept
{
    const Kernels& k = K();
    if (c.bufLen > 0)
    {
        const size_t take = n < kBlockLen - c.bufLen ? n : kBlockLen - c.bufLen;
        std::memcpy(c.buf + c.bufLen, in, take);
        c.bufLen = static_cast<uint8_t>(c.bufLen + take);
        in += take;
        n -= take;
        if (n > 0)
        {
            k.compressBlock(c.cv, c.buf, kBlockLen, c.chunkCounter, c.flags | StartFlag(c));
            ++c.blocksCompressed;
            c.bufLen = 0;
            // Bytes of buf past bufLen must stay zero, since ChunkOutput passes on all 64 bytes of
            // a short block.
            std::memset(c.buf, 0, sizeof(c.buf));
        }
    }
    while (n > kBlockLen)
    {
        k.compressBlock(c.cv, in, kBlockLen, c.chunkCounter, c.flags | StartFlag(c));
        ++c.blocksCompressed;
        in += kBlockLen;
        n -= kBlockLen;
    }
    std::memcpy(c.buf + c.bufLen, in, n);
    c.bufLen = static_cast<uint8_t>(c.bufLen + n);
}

// Leaves the chunk state untouched, so more input may follow after an output has been taken.
Output ChunkOutput(const TBlake3ChunkState& c) noexcept
{
    Output o;
    std::memcpy(o.cv, c.cv, 32);
    std::memcpy(o.block, c.buf, 64);
    o.blockLen = c.bufLen;
    o.counter = c.chunkCounter;
    o.flags = static_cast<uint8_t>(c.flags | StartFlag(c) | kBlake3ChunkEnd);
    return o;
}

// Parents start from the key, not from a child's chaining value, and use counter 0 wherever they
// stand in the tree.
Output ParentOutput(const uint8_t block[64], const uint32_t key[8], uint8_t flags) noexcept
{
    Output o;
    std::memcpy(o.cv, key, 32);
    std::memcpy(o.block, block, 64);
    o.blockLen = kBlockLen;
    o.counter = 0;
    o.flags = static_cast<uint8_t>(flags | kBlake3Parent);
    return o;
}

// Compresses a copy of the chaining value. MergeStack relies on the node owning its block, because
// it writes the result over the children it came from.
void OutputCv(const Output& o, uint8_t out[32]) noexcept
{
    uint32_t cv[8];
    std::memcpy(cv, o.cv, 32);
    K().compressBlock(cv, o.block, o.blockLen, o.counter, o.flags);
    std::memcpy(out, cv, 32);
}

// Here the counter numbers 64-byte output blocks and replaces the node's own. Position 100 with n
// = 50 starts in block 1 at offset 36, takes 28 bytes, then 22 from the start of block 2.
void OutputRoot(const Output& o, uint64_t position, uint8_t* out, size_t n) noexcept
{
    uint64_t blockCounter = position / 64;
    size_t offset = static_cast<size_t>(position % 64);
    uint8_t wide[64];
    while (n > 0)
    {
        K().compressOutput(o.cv, o.block, o.blockLen, blockCounter, o.flags | kBlake3Root, wide);
        const size_t take = n < 64 - offset ? n : 64 - offset;
        std::memcpy(out, wide + offset, take);
        out += take;
        n -= take;
        ++blockCounter;
        offset = 0;
    }
}

// Whole chunks through the wide kernel, a partial last chunk through the chunk state.
size_t CompressChunks(const uint8_t* in, size_t n, const uint32_t key[8], uint64_t counter, uint8_t flags,
                      uint8_t* out) noexcept
{
    BLAKE3_ASSERT(n > 0 && n <= kMaxLanes * kChunkLen);
    const uint8_t* chunks[kMaxLanes] = {};
    size_t count = 0;
    size_t pos = 0;
    while (n - pos >= kChunkLen)
    {
        chunks[count++] = in + pos;
        pos += kChunkLen;
    }
    // The count is also the number of whole chunks before the partial one, which therefore gets
    // counter + count. For n = 2500 two chunks go here, 452 bytes go below, and 3 is returned.
    K().hashInputs(chunks, count, kChunkLen / kBlockLen, key, counter, true, flags, kBlake3ChunkStart, kBlake3ChunkEnd,
                   out);
    if (n > pos)
    {
        TBlake3ChunkState c;
        ChunkInit(c, key, counter + count, flags);
        ChunkUpdate(c, in + pos, n - pos);
        OutputCv(ChunkOutput(c), out + count * kOutLen);
        return count + 1;
    }
    return count;
}

// Makes one level of the tree. An odd chaining value at the end moves up unchanged: 5 inputs give
// 2 parents plus the copied fifth, so 3 is returned.
size_t CompressParents(const uint8_t* cvs, size_t count, const uint32_t key[8], uint8_t flags, uint8_t* out) noexcept
{
    BLAKE3_ASSERT(count >= 2 && count <= 2 * kMaxLanes);
    const uint8_t* parents[kMaxLanes] = {};
    size_t parentCount = 0;
    while (count - 2 * parentCount >= 2)
    {
        parents[parentCount] = cvs + 2 * parentCount * kOutLen;
        ++parentCount;
    }
    K().hashInputs(parents, parentCount, 1, key, 0, false, flags | kBlake3Parent, 0, 0, out);
    if (count > 2 * parentCount)
    {
        std::memcpy(out + parentCount * kOutLen, cvs + 2 * parentCount * kOutLen, kOutLen);
        return parentCount + 1;
    }
    return parentCount;
}

// Gives the left subtree the largest power of two of chunks that still leaves at least one byte on
// the right, hence the - 1: 4096 bytes split into 2048 and 2048, 5000 into 4096 and 904. The
// content must be longer than one chunk, or the result is 0.
size_t LeftLen(size_t contentLen) noexcept
{
    const size_t fullChunks = (contentLen - 1) / kChunkLen;
    return std::bit_floor(fullChunks) * kChunkLen;
}

// Returns one level of chaining values instead of a single one, so that the parents above can also
// be hashed side by side. The result has at most as many values as there are lanes.
size_t CompressSubtreeWide(const uint8_t* in, size_t n, const uint32_t key[8], uint64_t counter, uint8_t flags,
                           uint8_t* out) noexcept
{
    const size_t lanes = K().lanes;
    if (n <= lanes * kChunkLen)
        return CompressChunks(in, n, key, counter, flags, out);
    const size_t leftLen = LeftLen(n);
    const uint64_t rightCounter = counter + leftLen / kChunkLen;
    uint8_t cvs[2 * kMaxLanes * kOutLen];
    // The left part is a power of two of at least `lanes` chunks and so yields exactly `lanes`
    // values. The right ones then follow without a gap, as CompressParents expects.
    uint8_t* rightCvs = cvs + lanes * kOutLen;
    const size_t leftCount = CompressSubtreeWide(in, leftLen, key, counter, flags, cvs);
    const size_t rightCount = CompressSubtreeWide(in + leftLen, n - leftLen, key, rightCounter, flags, rightCvs);
    if (leftCount == 1)
    {
        std::memcpy(out, cvs, 2 * kOutLen);
        return 2;
    }
    return CompressParents(cvs, leftCount + rightCount, key, flags, out);
}

// Stops at two chaining values, since their parent may prove to be the root and would then need
// the root flag. Sixteen chunks with 16 lanes shrink from 16 to 8, 4 and 2. The input must be
// longer than one chunk.
void CompressSubtreeToParent(const uint8_t* in, size_t n, const uint32_t key[8], uint64_t counter, uint8_t flags,
                             uint8_t out[64]) noexcept
{
    uint8_t cvs[2 * kMaxLanes * kOutLen];
    size_t count = CompressSubtreeWide(in, n, key, counter, flags, cvs);
    uint8_t next[kMaxLanes * kOutLen];
    while (count > 2)
    {
        count = CompressParents(cvs, count, key, flags, next);
        std::memcpy(cvs, next, count * kOutLen);
    }
    std::memcpy(out, cvs, 2 * kOutLen);
}

// Each set bit of the chunk total stands for one complete subtree, so popcount is the stack depth
// once all due merges are done. After four single chunks the stack holds 3 entries; a total of 4
// has one bit set, so two merges follow.
void MergeStack(TBlake3State& s, uint64_t totalChunks) noexcept
{
    const size_t keep = static_cast<size_t>(std::popcount(totalChunks));
    while (s.stackLen > keep)
    {
        uint8_t* parent = s.stack + (s.stackLen - 2) * kOutLen;
        OutputCv(ParentOutput(parent, s.key, s.chunk.flags), parent);
        --s.stackLen;
    }
}

// The counter is the number of chunks before this value. Merging precedes the push, so the new
// value is not joined until later input shows that its parent is not the root. For input below
// 2^64 bytes the counter is below 2^54: at most 54 entries remain and the push fills the 55th.
void PushCv(TBlake3State& s, const uint8_t cv[32], uint64_t counter) noexcept
{
    MergeStack(s, counter);
    std::memcpy(s.stack + s.stackLen * kOutLen, cv, kOutLen);
    ++s.stackLen;
}

} // namespace

void Blake3Init(TBlake3State& state) noexcept
{
    std::memset(&state, 0, sizeof(state));
    // The initial vector serves as the key, which is what selects plain, unkeyed hashing.
    std::memcpy(state.key, kBlake3Iv, 32);
    ChunkInit(state.chunk, state.key, 0, 0);
}

void Blake3Update(TBlake3State& s, const void* data, size_t length) noexcept
{
    const uint8_t* in = static_cast<const uint8_t*>(data);
    size_t n = length;
    if (n == 0)
        return;
    if (ChunkLen(s.chunk) > 0)
    {
        size_t take = kChunkLen - ChunkLen(s.chunk);
        if (take > n)
            take = n;
        ChunkUpdate(s.chunk, in, take);
        in += take;
        n -= take;
        // A chunk that has just become full stays open, because without further input it may be
        // the last one or even the root.
        if (n == 0)
            return;
        uint8_t cv[32];
        OutputCv(ChunkOutput(s.chunk), cv);
        PushCv(s, cv, s.chunk.chunkCounter);
        // Counter and flags are passed by value, so they are read before ChunkInit clears the
        // chunk they come from.
        ChunkInit(s.chunk, s.key, s.chunk.chunkCounter + 1, s.chunk.flags);
    }
    while (n > kChunkLen)
    {
        size_t subtreeLen = std::bit_floor(n);
        const uint64_t hashedSoFar = s.chunk.chunkCounter * kChunkLen;
        // A subtree must start at a multiple of its own size. With 2 chunks done and 5000 bytes
        // left, 4096 does not fit that position and is halved to 2048. The loop stops at 1024 at
        // the latest, as hashedSoFar is a multiple of it.
        while (((subtreeLen - 1) & hashedSoFar) != 0)
            subtreeLen /= 2;
        const uint64_t subtreeChunks = subtreeLen / kChunkLen;
        if (subtreeLen <= kChunkLen)
        {
            TBlake3ChunkState c;
            ChunkInit(c, s.key, s.chunk.chunkCounter, s.chunk.flags);
            ChunkUpdate(c, in, subtreeLen);
            uint8_t cv[32];
            OutputCv(ChunkOutput(c), cv);
            PushCv(s, cv, c.chunkCounter);
        }
        else
        {
            BLAKE3_ASSERT(subtreeChunks > 1);
            uint8_t pair[64];
            CompressSubtreeToParent(in, subtreeLen, s.key, s.chunk.chunkCounter, s.chunk.flags, pair);
            PushCv(s, pair, s.chunk.chunkCounter);
            // The second half starts in the middle of the subtree. Its counter has exactly one
            // more bit set than the first one's, so this push does not merge the pair.
            PushCv(s, pair + kOutLen, s.chunk.chunkCounter + subtreeChunks / 2);
        }
        s.chunk.chunkCounter += subtreeChunks;
        in += subtreeLen;
        n -= subtreeLen;
    }
    if (n > 0)
    {
        ChunkUpdate(s.chunk, in, n);
        // Bytes in the open chunk prove that no earlier subtree is the root, so all due merges can
        // be done. Blake3FinalAt depends on this when it folds the stack.
        MergeStack(s, s.chunk.chunkCounter);
    }
}

void Blake3FinalAt(const TBlake3State& s, uint64_t position, void* out, size_t length) noexcept
{
    uint8_t* dst = static_cast<uint8_t*>(out);
    if (length == 0)
        return;
    // With an empty stack the open chunk is the whole tree and so the root itself; this also
    // covers empty input.
    if (s.stackLen == 0)
    {
        OutputRoot(ChunkOutput(s.chunk), position, dst, length);
        return;
    }
    size_t remaining;
    Output o;
    if (ChunkLen(s.chunk) > 0)
    {
        remaining = s.stackLen;
        o = ChunkOutput(s.chunk);
    }
    else
    {
        // An empty chunk with a filled stack means that the input ended with a subtree, so the top
        // two entries are its unmerged pair.
        remaining = s.stackLen - 2u;
        o = ParentOutput(s.stack + remaining * kOutLen, s.key, s.chunk.flags);
    }
    // Folds from right to left: the node so far becomes the right child of the next stack entry.
    // The last parent stays uncompressed for OutputRoot.
    while (remaining > 0)
    {
        --remaining;
        uint8_t block[64];
        std::memcpy(block, s.stack + remaining * kOutLen, kOutLen);
        OutputCv(o, block + kOutLen);
        o = ParentOutput(block, s.key, s.chunk.flags);
    }
    OutputRoot(o, position, dst, length);
}

void Blake3Final(const TBlake3State& state, void* out, size_t length) noexcept
{
    Blake3FinalAt(state, 0, out, length);
}

bool IsBlake3KernelSupported(Blake3Kernel kernel) noexcept
{
    switch (kernel)
    {
    case Blake3Kernel::Sse2:
        return true;
    case Blake3Kernel::Sse41:
        return Cpu().sse41;
    case Blake3Kernel::Avx2:
        // The AVX2 and AVX-512 tables use SSE4.1 functions for single blocks, so both features are
        // required.
        return Cpu().avx2 && Cpu().sse41;
    case Blake3Kernel::Avx512:
        return Cpu().avx512 && Cpu().sse41;
    }
    return false;
}

// An unsupported kernel returns false and leaves the current selection in place.
bool SetBlake3Kernel(Blake3Kernel kernel) noexcept
{
    if (!IsBlake3KernelSupported(kernel))
        return false;
    const Kernels* k = &kSse2;
    switch (kernel)
    {
    case Blake3Kernel::Sse2:
        k = &kSse2;
        break;
    case Blake3Kernel::Sse41:
        k = &kSse41;
        break;
    case Blake3Kernel::Avx2:
        k = &kAvx2;
        break;
    case Blake3Kernel::Avx512:
        k = &kAvx512;
        break;
    }
    s_kernels.store(k, std::memory_order_relaxed);
    return true;
}

Blake3Kernel GetBlake3Kernel() noexcept
{
    return K().kind;
}

unsigned Blake3Lanes() noexcept
{
    return K().lanes;
}

// Tries the widest kernel first; SSE2 is accepted on every processor, so the loop always ends with
// a selection.
void Blake3SelectKernels() noexcept
{
    for (Blake3Kernel k : {Blake3Kernel::Avx512, Blake3Kernel::Avx2, Blake3Kernel::Sse41, Blake3Kernel::Sse2})
        if (SetBlake3Kernel(k))
            return;
}

} // namespace digests
