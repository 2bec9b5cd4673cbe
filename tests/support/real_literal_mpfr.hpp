#pragma once

// 2.5_r and the like without the x87: MPFR reads their text.

#include "real/real.hpp"

Real operator""_r(const char* text);
