// Sets over small enumerations, one bit a value, like the property-type and operation-kind sets that
// files and sources report.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace filesources
{

// Values outside 0 to N - 1 are let through without an error: Include and Exclude ignore them and
// Contains answers false. A negative enumerator becomes a huge size_t in Index and so falls under
// the same rule.
template <class E, size_t N> class TEnumSet
{
public:
    constexpr TEnumSet() noexcept = default;
    TEnumSet(std::initializer_list<E> items) noexcept
    {
        for (E item : items)
            Include(item);
    }
    static TEnumSet FromBits(uint64_t bits) noexcept
    {
        // Bits at N and above are dropped, so with N = 3 the word 0b11010 gives the set {1}. The
        // limit of 64 keeps the shift below the width of the word.
        TEnumSet set;
        for (size_t i = 0; i < N && i < 64; ++i)
            if ((bits >> i) & 1)
                set.m_bits.set(i);
        return set;
    }

    bool Contains(E item) const noexcept { return Index(item) < N && m_bits.test(Index(item)); }
    void Include(E item) noexcept
    {
        if (Index(item) < N)
            m_bits.set(Index(item));
    }
    void Exclude(E item) noexcept
    {
        if (Index(item) < N)
            m_bits.reset(Index(item));
    }
    bool IsEmpty() const noexcept { return m_bits.none(); }
    size_t Count() const noexcept { return m_bits.count(); }
    // The low 64 bits, for sets that the interfaces report as a word.
    uint64_t LowBits() const noexcept
    {
        uint64_t bits = 0;
        // Shifting by 64 or more is undefined, so members from 64 up are left out: {3, 70} gives
        // 8.
        for (size_t i = 0; i < N && i < 64; ++i)
            if (m_bits.test(i))
                bits |= uint64_t(1) << i;
        return bits;
    }

    TEnumSet& operator+=(const TEnumSet& other) noexcept
    {
        m_bits |= other.m_bits;
        return *this;
    }
    TEnumSet& operator-=(const TEnumSet& other) noexcept
    {
        // Set difference: {1, 2} minus {2, 3} leaves {1}.
        m_bits &= ~other.m_bits;
        return *this;
    }
    TEnumSet& operator*=(const TEnumSet& other) noexcept
    {
        m_bits &= other.m_bits;
        return *this;
    }
    // The left operand is taken by value, so the compound operator changes a copy and the caller's
    // set stays as it was.
    friend TEnumSet operator+(TEnumSet a, const TEnumSet& b) noexcept { return a += b; }
    friend TEnumSet operator-(TEnumSet a, const TEnumSet& b) noexcept { return a -= b; }
    friend TEnumSet operator*(TEnumSet a, const TEnumSet& b) noexcept { return a *= b; }
    friend bool operator==(const TEnumSet& a, const TEnumSet& b) noexcept { return a.m_bits == b.m_bits; }

private:
    static constexpr size_t Index(E item) noexcept { return static_cast<size_t>(item); }

    std::bitset<N> m_bits;
};

} // namespace filesources
