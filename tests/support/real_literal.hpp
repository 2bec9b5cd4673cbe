#pragma once

// Values written in the build's Real: 2.5_r, 1e-11_r and 33.508611_r are the
// values nearest to their decimal text (ties to even), the same bits on every
// machine. The machine's build names where the literals are read.

#include <cstdint>

#if defined(RAIZ_X86)
#include "support/real_literal_x86.hpp"
#else
#include "support/real_literal_mpfr.hpp"
#endif

// 2^k, for k from the smallest subnormal's -16445 to 16383.
Real pow2(int k);

// The neighbours of a normal x one unit in the last place away from zero
// and towards it.
Real next_away(Real x);
Real next_toward_zero(Real x);
