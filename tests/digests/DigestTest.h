// Helpers shared by the digest tests: the standard test pattern, hex text and split feeding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace digests::test
{

// Byte i is i mod 251, the pattern of the published BLAKE3 vectors.
inline std::vector<uint8_t> Pattern(size_t n)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(i % 251);
    return v;
}

inline std::vector<uint8_t> Bytes(std::string_view s)
{
    return {s.begin(), s.end()};
}

inline std::string Hex(const void* data, size_t n)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string s;
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i)
    {
        s += kDigits[p[i] >> 4];
        s += kDigits[p[i] & 15];
    }
    return s;
}

inline std::string Hex(const std::vector<uint8_t>& v)
{
    return Hex(v.data(), v.size());
}

// The piece sizes of the split-feed checks; 0 stands for "uneven pieces" (1, 2, 3, ... bytes, then
// pieces of 4097 and 65,537 bytes).
inline constexpr size_t kPieceSizes[] = {1, 63, 64, 65, 511, 512, 513, 0};

// Calls feed(pointer, length) over the data in pieces of `piece` bytes (0: uneven pieces).
inline void FeedInPieces(const std::vector<uint8_t>& data, size_t piece,
                         const std::function<void(const uint8_t*, size_t)>& feed)
{
    size_t pos = 0;
    size_t step = 1;
    while (pos < data.size())
    {
        size_t n = piece;
        if (piece == 0)
        {
            n = step < 40 ? step++ : (step++ % 2 ? 4097 : 65537);
        }
        if (n > data.size() - pos)
            n = data.size() - pos;
        feed(data.data() + pos, n);
        pos += n;
    }
}

} // namespace digests::test
