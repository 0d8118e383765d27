// Calls f(std::integral_constant<int, 0>{}) ... f(std::integral_constant<int, N - 1>{}) in order, so
// that round numbers, and the table entries they select, are compile-time constants in the body.
#pragma once

#include <type_traits>
#include <utility>

namespace digests::detail
{

template <typename F, int... I>
__attribute__((always_inline)) inline void UnrollSequence(F&& f, std::integer_sequence<int, I...>) noexcept
{
    (f(std::integral_constant<int, I>{}), ...);
}

template <int N, typename F> __attribute__((always_inline)) inline void Unroll(F&& f) noexcept
{
    UnrollSequence(f, std::make_integer_sequence<int, N>{});
}

} // namespace digests::detail
