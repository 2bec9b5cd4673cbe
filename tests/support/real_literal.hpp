#pragma once

#include <bit>
#include <cstdint>

#include "real/real.hpp"

// Values written in the build's Real: 2.5_r, 1e-11_r and 33.508611_r are the
// values nearest to their decimal text (ties to even), the same bits on every
// machine.
#if defined(RAIZ_X86)
// Here they are the compiler's own x87 long double literals, read apart
// from the program's reader, which the reader's tests hold it to.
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
#else
// Without the x87, MPFR reads their text.
Real operator""_r(const char* text);
#endif

// 2^k, for k from the smallest subnormal's -16445 to 16383.
Real pow2(int k);

// The neighbours of a normal x one unit in the last place away from zero
// and towards it.
Real next_away(Real x);
Real next_toward_zero(Real x);

