#pragma once

// The root finder's steps, which the files of this folder share and the
// tests call one by one.

#include <cstdint>

#include "allroots/allroots.hpp"
#include "allroots/scale.hpp"
#include "complex/complex.hpp"

// No approximation leaves the square of half-side 2^working_exponent: the
// differences of two, and sums of m terms of their size, stay finite.
constexpr int32_t working_exponent = 16300;

// The polynomial the search works on: p without its zero roots, its
// coefficients scaled by one power of two so that the largest part has
// exponent 0 (scaling is exact but where a part underflows, which the
// evaluation's bound allows for). c[0] and c[m] are nonzero.
struct Work {
    int32_t m;
    Complex* c;
};

// p(z) = p 2^scale and p'(z) = dp 2^(scale - shift), with
// |p(z) - p 2^scale| <= p_err 2^scale and |p'(z) - dp 2^(scale - shift)| <=
// dp_err 2^(scale - shift): Horner's rule on z 2^-shift, its partial sums
// scaled by powers of two as they grow, with a running bound on its
// rounding errors (underflow included).
struct Evaluation {
    Complex p, dp;
    Real p_err, dp_err;
    int32_t scale, shift;
};
Evaluation eval_bounded(Work w, Complex z);

// Starting points on circles from the Newton polygon of the moduli of c.
void start_points(Work w, Complex* z);
// The simultaneous iteration from z; each root stops where p is at the
// level of its rounding errors or its correction at that of z's last bits.
void aberth_iterate(Work w, Complex* z);
// The disks of the approximations z[0..m-1] (m roots of w), appended to
// out.disks from out.count on.
void disks_of(Work w, const Complex* z, RootList& out);
// Sorts the disks into their fixed order.
void order_disks(RootList& list);

// Double sine and cosine of any angle, from + - * / alone.
void cos_sin(double angle, double& c, double& s);
// log2 |z| to about 1e-9, from the exponent and a short series; z nonzero.
double log2_abs(Complex z);
// 2^x as a significand and an exponent: x = e + f, 0 <= f < 1.
Real exp2_fraction(double f);
