/*
 * Produces a repeatable stream of 32-bit words from a seed, 256 at a time. The seeding calls place
 * their words in the results array; IsaacInit mixes that into the memory and runs the first batch.
 * IsaacNextWord hands the batch out and calls IsaacGenerate when it is used up, and IsaacFillBytes
 * draws on IsaacNextWord. A state must be initialised before words are taken, and each draw
 * changes it, so threads need separate states.
 */
#include "digests/Isaac.h"

#include <algorithm>
#include <cstring>

namespace digests
{

namespace
{

constexpr uint32_t kGoldenRatio = 0x9e3779b9;

struct Mixer
{
    uint32_t v[8];

    void Mix() noexcept
    {
        uint32_t& a = v[0];
        uint32_t& b = v[1];
        uint32_t& c = v[2];
        uint32_t& d = v[3];
        uint32_t& e = v[4];
        uint32_t& f = v[5];
        uint32_t& g = v[6];
        uint32_t& h = v[7];
        a ^= b << 11;
        d += a;
        b += c;
        b ^= c >> 2;
        e += b;
        c += d;
        c ^= d << 8;
        f += c;
        d += e;
        d ^= e >> 16;
        g += d;
        e += f;
        e ^= f << 10;
        h += e;
        f += g;
        f ^= g >> 4;
        a += f;
        g += h;
        g ^= h << 8;
        b += g;
        h += a;
        h ^= a >> 9;
        c += h;
        a += b;
    }

    // The eight mixer words carry over from group to group and from pass to pass. The input may be
    // the memory itself, since each group of eight is read before it is overwritten.
    void Pass(uint32_t* memory, const uint32_t* input) noexcept
    {
        for (int i = 0; i < 256; i += 8)
        {
            if (input)
                for (int j = 0; j < 8; ++j)
                    v[j] += input[i + j];
            Mix();
            std::copy(v, v + 8, memory + i);
        }
    }
};

} // namespace

void IsaacInit(TIsaacState& state, bool seeding) noexcept
{
    state.a = state.b = state.c = 0;
    Mixer mixer;
    std::fill(mixer.v, mixer.v + 8, kGoldenRatio);
    for (int i = 0; i < 4; ++i)
        mixer.Mix();
    if (seeding)
    {
        // The second pass lets late seed words affect the early memory words, which the first pass
        // wrote before reading them.
        mixer.Pass(state.memory, state.results);
        mixer.Pass(state.memory, state.memory);
    }
    else
        mixer.Pass(state.memory, nullptr);
    IsaacGenerate(state);
    state.position = 0;
}

void IsaacGenerate(TIsaacState& state) noexcept
{
    uint32_t* m = state.memory;
    uint32_t a = state.a;
    uint32_t b = state.b + ++state.c;
    for (int i = 0; i < 256; ++i)
    {
        switch (i & 3)
        {
        case 0:
            a ^= a << 13;
            break;
        case 1:
            a ^= a >> 6;
            break;
        case 2:
            a ^= a << 2;
            break;
        default:
            a ^= a >> 16;
            break;
        }
        // Kept because m[i] is overwritten before b is formed from the old value.
        const uint32_t x = m[i];
        a += m[(i + 128) & 255];
        const uint32_t y = m[(x >> 2) & 255] + a + b;
        m[i] = y;
        b = m[(y >> 10) & 255] + x;
        state.results[i] = b;
    }
    state.a = a;
    state.b = b;
    state.position = 0;
}

void IsaacSeedInteger(TIsaacState& state, uint32_t seed) noexcept
{
    IsaacSeedBytes(state, &seed, 0, 1);
}

void IsaacSeedBytes(TIsaacState& state, const uint32_t* words, uint32_t highIndex, uint32_t count) noexcept
{
    const uint32_t n = std::min<uint32_t>({highIndex + 1, count, 256});
    std::fill(state.results, state.results + 256, 0u);
    if (words)
        std::copy(words, words + n, state.results);
    IsaacInit(state, true);
}

uint32_t IsaacNextWord(TIsaacState& state) noexcept
{
    if (state.position >= 256)
        IsaacGenerate(state);
    state.next = state.results[state.position++];
    return state.next;
}

void IsaacFillBytes(TIsaacState& state, void* buffer, size_t count) noexcept
{
    auto* out = static_cast<uint8_t*>(buffer);
    for (; count >= 4; count -= 4, out += 4)
    {
        const uint32_t w = IsaacNextWord(state);
        const uint8_t bytes[4] = {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w >> 16),
                                  static_cast<uint8_t>(w >> 24)};
        std::memcpy(out, bytes, 4);
    }
    if (count)
    {
        // The unused bytes of this word are discarded, so the split into calls matters: 6 bytes at
        // once and twice 3 bytes both take two words but use different bytes of them.
        const uint32_t w = IsaacNextWord(state);
        for (size_t i = 0; i < count; ++i)
            out[i] = static_cast<uint8_t>(w >> (8 * i));
    }
}

} // namespace digests
