#pragma once

// The root finder's steps, which the files of this folder share and the
// tests call one by one.

#include <cstdint>

#include "allroots/allroots.hpp"
#include "allroots/scale.hpp"
#include "complex/complex.hpp"

// The polynomial the search works on: p without its zero roots, its
// coefficients scaled by one power of two so that the largest part has
// exponent 0 (scaling is exact but where a part underflows, which the
// evaluation's bound allows for). c[0] and c[m] are nonzero.
// fast: every nonzero coefficient part is from 2^-480 to below 2, so that the
// iteration and the evaluations can use doubles.
// sum_abs: sum |c_k| from above.
struct Work {
    int32_t m;
    Complex* c;
    bool fast;
    Real sum_abs;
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
// Whether every coefficient part is 0 or from 2^-480 to below 2.
bool fits_double(Work w);
// The iteration in double from z, for a Work that fits it; each root stops
// at the double's rounding level (moving[i] false) or where it would leave
// the double's safe range or the sweeps run out (moving[i] true).
void double_iterate(Work w, Complex* z, bool* moving);
// The simultaneous iteration in the 80-bit type from z on the roots with
// moving[i], at most `rounds` Gauss-Seidel sweeps; each root stops where p
// is at the level of its rounding errors or its correction at that of z's
// last bits (moving[i] then false). ev gets every root's bounded
// evaluation at the point it ends at.
void aberth_iterate(Work w, Complex* z, Evaluation* ev, int32_t rounds, bool* moving);
// The disks of the approximations z[0..m-1] (m roots of w) from their
// evaluations, appended to out.disks from out.count on; each isolated root
// polished by a Newton step. True where some polished root is still far
// from the level of its rounding errors: next[i] then holds the point to
// evaluate it at again (else next[i] is left as it was).
bool disks_of(Work w, const Complex* z, const Evaluation* ev, RootList& out, Complex* next);
// The disk of an isolated root (z, rho), polished by a Newton step from z
// (its evaluation ev): around z* = z - p/p' where that disk is smaller, and
// then, where it is still far from the level of z*'s own rounding errors,
// next = z* and again set, for an evaluation there.
RootDisk polished(Work w, Complex z, const Evaluation& ev, Real rho, Complex& next, bool& again);
// Whether that polish, from z, would end at the level of the rounding
// errors of an evaluation at z* (so that the iteration may stop at z).
bool polish_suffices(Work w, Complex z, const Evaluation& ev);
// Sorts the disks into their fixed order.
void order_disks(RootList& list);

// Double sine and cosine of any angle, from + - * / alone.
void cos_sin(double angle, double& c, double& s);
// log2 |z| to about 1e-9, from the exponent and a short series; z nonzero.
double log2_abs(Complex z);
// 2^x as a significand and an exponent: x = e + f, 0 <= f < 1.
Real exp2_fraction(double f);
