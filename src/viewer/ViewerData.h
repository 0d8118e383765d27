// The bytes behind one viewer: a file read whole, a mapped file, a file read through a windowed cache,
// or the bytes of a string. The layout reads through this one interface only, so it never touches a
// byte beyond the data, and a read that fails (a network share or a stick gone) is reported instead
// of faulting in the middle of a paint.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace viewer
{

enum class TViewerDataKind
{
    Buffered, // a file of at most kMaxBufferedFileSize bytes, read whole
    Mapped,   // a larger local file, mapped into memory
    Cached,   // a larger file on a remote or removable volume, read in windows
    Text      // the bytes of a string
};

// The largest file read into memory; anything larger is mapped or read through the cache.
constexpr int64_t kMaxBufferedFileSize = 4'194'303;

class IViewerData
{
public:
    virtual ~IViewerData() = default;
    virtual TViewerDataKind Kind() const noexcept = 0;
    virtual int64_t Size() const noexcept = 0;
    // `count` bytes at `offset`, valid until the next call; null when they lie outside the data or
    // could not be read (Error then says why).
    virtual const uint8_t* Bytes(int64_t offset, size_t count) = 0;
    virtual std::string Error() const { return {}; }
};

// Bytes held in memory: owned (a buffered file, a string) or borrowed (a mapped view, which its
// owner keeps alive).
class TViewerMemoryData : public IViewerData
{
public:
    TViewerMemoryData(TViewerDataKind kind, std::string bytes);
    TViewerMemoryData(TViewerDataKind kind, const uint8_t* bytes, int64_t size) noexcept;

    TViewerDataKind Kind() const noexcept override { return m_kind; }
    int64_t Size() const noexcept override { return m_size; }
    const uint8_t* Bytes(int64_t offset, size_t count) override;

private:
    TViewerDataKind m_kind;
    std::string m_owned;
    const uint8_t* m_bytes;
    int64_t m_size;
};

// Reads exactly `count` bytes at `offset` into `buffer`; false with `error` set when it can't.
using TViewerReadFunction = std::function<bool(int64_t offset, void* buffer, size_t count, std::string& error)>;

// A file read in aligned blocks, the most recently used ones kept. A failed read is remembered: every
// later request fails too, so the control sees one consistent end.
class TViewerReadCache : public IViewerData
{
public:
    static constexpr size_t kBlockSize = 64 * 1024;
    static constexpr size_t kBlockCount = 16;

    TViewerReadCache(int64_t size, TViewerReadFunction read);

    TViewerDataKind Kind() const noexcept override { return TViewerDataKind::Cached; }
    int64_t Size() const noexcept override { return m_size; }
    const uint8_t* Bytes(int64_t offset, size_t count) override;
    std::string Error() const override { return m_error; }

private:
    struct Block
    {
        int64_t start = -1;
        uint64_t used = 0;
        std::vector<uint8_t> bytes;
    };
    const Block* LoadBlock(int64_t start);

    int64_t m_size;
    TViewerReadFunction m_read;
    std::vector<Block> m_blocks;
    std::vector<uint8_t> m_span;
    uint64_t m_clock = 0;
    std::string m_error;
};

} // namespace viewer
