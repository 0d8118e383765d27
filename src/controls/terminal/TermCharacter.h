// One character of the terminal as its cells and its parser hold it: up to seven bytes of UTF-8 behind
// a length byte, a plain value of eight bytes that a zero-filled cell array starts out as (empty).
#pragma once

#include "platform/framework/Color.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace controls
{

using TColor = framework::Color;

struct TUTF8Char
{
    static constexpr size_t kCapacity = 7;

    uint8_t length = 0;
    char bytes[kCapacity] = {};

    constexpr TUTF8Char() noexcept = default;
    // Keeps the first seven bytes of longer text.
    constexpr explicit TUTF8Char(std::string_view text) noexcept
        : length(static_cast<uint8_t>(std::min(text.size(), kCapacity)))
    {
        std::copy_n(text.data(), length, bytes);
    }

    constexpr std::string_view View() const noexcept { return {bytes, length}; }
    constexpr bool IsEmpty() const noexcept { return length == 0; }
    friend constexpr bool operator==(const TUTF8Char& a, const TUTF8Char& b) noexcept { return a.View() == b.View(); }
};
static_assert(sizeof(TUTF8Char) == 8);

// How many bytes the character that `lead` starts takes, as the terminal splits what it receives (a
// byte that starts none is one character of its own).
constexpr size_t Utf8CharacterLength(unsigned char lead) noexcept
{
    return lead < 192 ? 1 : lead < 224 ? 2 : lead < 240 ? 3 : lead < 248 ? 4 : 1;
}

} // namespace controls
