#pragma once

#include <cstdint>
#include <vector>

#include "real/real.hpp"

// An independent model of the arithmetic: values are exact dyadic rationals
// held as a sign, a whole number of any size and a power of two, and each
// operation is exact. Only the explicit roundings below round, to nearest
// with ties to even, so a chain of them states which results the program
// rounds and in what order. Overflow is not modelled.
struct Exact {
    bool negative = false;
    std::vector<uint32_t> digits; // the magnitude in base 2^32, lowest first
    int32_t exponent = 0;         // value = (-1)^negative * magnitude * 2^exponent
};

Exact exact_of(Real x);
Exact exact_add(const Exact& a, const Exact& b);
Exact exact_sub(const Exact& a, const Exact& b);
Exact exact_mul(const Exact& a, const Exact& b);
Exact exact_neg(const Exact& a);

// The nearest value with a 64-bit significand (the extended format), with
// its gradual underflow; the sign of a zero sum follows the rounding rules
// only in exact_add and exact_sub, which give +0 unless both addends are -0.
Real round_extended(const Exact& a);
// The nearest double, subnormals included, as an extended value.
Real round_double(const Exact& a);
// The extended value nearest to a / b (b not zero).
Real round_quotient(const Exact& a, const Exact& b);
// The extended value nearest to the root of a (a not negative).
Real round_root(const Exact& a);

// The order of two exact values: -1, 0 or 1.
int exact_compare(const Exact& a, const Exact& b);
