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
// fast: every nonzero coefficient part is from 2^-480 to below 2, so that the
// iteration and the evaluations can use doubles.
struct Work {
    int32_t m;
    Complex* c;
    bool fast;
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
// The same values without the bounds (their fields 0), faster, where the
// fast evaluation applies; elsewhere eval_bounded's.
Evaluation eval_plain(Work w, Complex z);

// Starting points on circles from the Newton polygon of the moduli of c.
void start_points(Work w, Complex* z);
// Whether every coefficient part is 0 or from 2^-480 to below 2.
bool fits_double(Work w);
// The iteration in double from z, for a Work that fits it; each root stops
// at the double's rounding level or where it would leave the double's safe
// range.
void double_iterate(Work w, Complex* z);
// sum over j != i of 1/(z_i - z_j) for points z_j = re[j] + i im[j] within
// 2^500; pairs closer than 2^-500 (the point itself among them) left out.
void coupling_double(const double* re, const double* im, int32_t m, int32_t i, double& sr,
                     double& si);
// The simultaneous iteration in the 80-bit type from z, at most `rounds`
// Gauss-Seidel sweeps; each root stops where p is at the level of its
// rounding errors or its correction at that of z's last bits. ev gets each
// root's bounded evaluation at the point it ends at. With first_plain, the
// first sweep steps every root on an evaluation without bounds (for points
// that the double iteration brought near their roots).
void aberth_iterate(Work w, Complex* z, Evaluation* ev, int32_t rounds, bool first_plain);
// The disks of the approximations z[0..m-1] (m roots of w) from their
// evaluations, appended to out.disks from out.count on.
void disks_of(Work w, const Complex* z, const Evaluation* ev, RootList& out);
// Sorts the disks into their fixed order.
void order_disks(RootList& list);

// Double sine and cosine of any angle, from + - * / alone.
void cos_sin(double angle, double& c, double& s);
// log2 |z| to about 1e-9, from the exponent and a short series; z nonzero.
double log2_abs(Complex z);
// 2^x as a significand and an exponent: x = e + f, 0 <= f < 1.
Real exp2_fraction(double f);
