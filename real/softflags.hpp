#pragma once

// The software type's exception flags. Where <cfenv> has the five flag bits,
// they are its own, so that they compare with fetestexcept; where it has
// none (WebAssembly's has none), they are bits of the type's own.

#include <cfenv>

#if defined(FE_INVALID) && defined(FE_DIVBYZERO) && defined(FE_OVERFLOW) &&                        \
    defined(FE_UNDERFLOW) && defined(FE_INEXACT)
constexpr unsigned soft_invalid = FE_INVALID;
constexpr unsigned soft_divbyzero = FE_DIVBYZERO;
constexpr unsigned soft_overflow = FE_OVERFLOW;
constexpr unsigned soft_underflow = FE_UNDERFLOW;
constexpr unsigned soft_inexact = FE_INEXACT;
#else
constexpr unsigned soft_invalid = 1u << 0;
constexpr unsigned soft_divbyzero = 1u << 2;
constexpr unsigned soft_overflow = 1u << 3;
constexpr unsigned soft_underflow = 1u << 4;
constexpr unsigned soft_inexact = 1u << 5;
#endif
