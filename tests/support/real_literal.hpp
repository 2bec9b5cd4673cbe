#pragma once

#include <cstdint>
#include <cstring>

#include "platform/real.hpp"

// Values written in the build's Real without the hardware's long double, so
// that a test means the same bits on every machine: 2.5_r, 1e-11_r and
// 33.508611_r are the values nearest to their decimal text (ties to even),
// as a long double literal is on the x87.
Real operator""_r(const char* text);

// 2^k, for k from the smallest subnormal's -16445 to 16383.
Real pow2(int k);

// The neighbours of a normal x one unit in the last place away from zero
// and towards it.
Real next_away(Real x);
Real next_toward_zero(Real x);

// The two fields of x's extended format, as the x87 and the software type
// lay them out alike.
struct Bits {
    std::uint64_t sig;
    std::uint16_t se;
};

inline Bits bits_of(Real x)
{
    Bits b;
    std::memcpy(&b.sig, &x, 8);
    std::memcpy(&b.se, reinterpret_cast<const char*>(&x) + 8, 2);
    return b;
}
