#pragma once

// 2.5_r and the like where long double is the x87 format: the compiler's own
// long double literals, read apart from the program's reader, which the
// reader's tests hold it to.

#include <bit>
#include <cstdint>

#include "real/real.hpp"

constexpr Real operator""_r(long double v)
{
    struct X87 {
        std::uint64_t sig;
        std::uint16_t se;
        std::uint16_t pad[3];
    };
    X87 x = std::bit_cast<X87>(v);
    return real_bits(x.sig, x.se);
}

// Every whole number the tests write fits the significand: exact.
constexpr Real operator""_r(unsigned long long n)
{
    return real_from_int(n);
}
