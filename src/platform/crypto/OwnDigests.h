// The digests of the kit that libgcrypt lacks: RIPEMD-128, HAVAL-256/5 and the 32-bit byte sum.
#pragma once

#include "platform/crypto/DigestKit.h"

#include <cstddef>
#include <cstdint>

namespace crypto
{

// The Merkle-Damgard framing shared by RIPEMD-128 and HAVAL: a 64-bit bit count, a block buffer.
template <size_t BlockSize> class BlockBuffer
{
protected:
    // The first m_used bytes are input still waiting for a full block.
    uint8_t m_block[BlockSize] = {};
    // Stays below BlockSize between calls, as a full buffer is compressed at once.
    size_t m_used = 0;
    // Counts all bytes fed since Start, padding included.
    uint64_t m_bytes = 0;

    // Completes a partly filled buffer first, then compresses whole blocks straight from the input
    // and keeps the rest. With 64-byte blocks, 60 bytes buffered and 100 arriving, 4 complete the
    // buffer, 64 go directly and 32 remain.
    template <typename Compress> void Feed(const uint8_t* p, size_t n, Compress compress) noexcept
    {
        m_bytes += n;
        if (m_used)
        {
            const size_t take = n < BlockSize - m_used ? n : BlockSize - m_used;
            for (size_t i = 0; i < take; ++i)
                m_block[m_used + i] = p[i];
            m_used += take;
            p += take;
            n -= take;
            // Must return here: n is now 0, and the assignment at the end would drop the buffered
            // bytes.
            if (m_used < BlockSize)
                return;
            compress(m_block);
            m_used = 0;
        }
        for (; n >= BlockSize; n -= BlockSize, p += BlockSize)
            compress(p);
        for (size_t i = 0; i < n; ++i)
            m_block[i] = p[i];
        m_used = n;
    }
};

class Ripemd128 final
    : public KitDigest
    , private BlockBuffer<64>
{
public:
    // Gives a new object its initial state, so Update may follow at once.
    Ripemd128() noexcept { Start(); }
    size_t DigestSize() const noexcept override { return 16; }
    void Start() noexcept override;
    void Update(const void* data, size_t length) noexcept override;
    void Finish(uint8_t* out) noexcept override;

private:
    void Compress(const uint8_t* block) noexcept;
    // Chaining state, carried from block to block.
    uint32_t m_h[4] = {};
};

class Haval256 final
    : public KitDigest
    , private BlockBuffer<128>
{
public:
    Haval256() noexcept { Start(); }
    size_t DigestSize() const noexcept override { return 32; }
    void Start() noexcept override;
    void Update(const void* data, size_t length) noexcept override;
    void Finish(uint8_t* out) noexcept override;

private:
    void Compress(const uint8_t* block) noexcept;
    uint32_t m_h[8] = {};
};

class Checksum32 final : public KitDigest
{
public:
    size_t DigestSize() const noexcept override { return 4; }
    void Start() noexcept override { m_sum = 0; }
    void Update(const void* data, size_t length) noexcept override;
    void Finish(uint8_t* out) noexcept override;

private:
    // Zero is the starting sum, so no constructor has to call Start.
    uint32_t m_sum = 0;
};

} // namespace crypto
