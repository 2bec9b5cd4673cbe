#pragma once

// All the roots of a polynomial, each within a disk that certainly holds it.

#include <cstdint>

#include "complex/complex.hpp"
#include "poly/poly.hpp"

// One disk of the answer: `mult` roots of p lie, for certain, within `radius`
// of `center` (|root - center| <= radius), the rounding errors of the whole
// computation included. The disks share out the roots: each root of p is
// counted in one disk, with its order. A disk of mult 1 is an isolated root;
// one of mult m > 1 is a cluster (or a root of order m) that the 80-bit
// arithmetic cannot part, around the mean of its approximations. Only a
// cluster's disk may overlap another disk.
//
// The radius is absolute: a center printed with the digits down to about
// `radius` in its place is what can be trusted (it is never below the
// rounding of the center's own last bits). It is 0 only for the zero roots,
// which are exact. A part of a center within the radius of zero is given as
// exactly zero, so that a real root of a real polynomial comes out real. A
// root whose modulus lies beyond the 80-bit range (possible only with
// coefficients near both ends of the range) is reported in a disk
// {0, +infinity, k} after the others: k roots that the type cannot hold.
struct RootDisk {
    Complex center;
    Real radius;
    int32_t mult;
};
struct RootList {
    int32_t count;   // number of disks
    RootDisk* disks; // increasing modulus, then argument (a fixed, build-independent order)
};

// All roots of p (coef[0..degree]; zero leading coefficients are dropped,
// zero low-order ones are the zero roots, reported exactly as one disk
// {0, 0, k}). The multiplicities add up to the degree less the zero leading
// coefficients. A polynomial with no nonzero coefficient gives count 0 and
// returns false (every number is a root); otherwise true. The order is by
// modulus, moduli that the disks cannot tell apart taken as one, and then
// by argument in (-pi, pi], a disk that reaches the real axis counted as on
// it; the bits of every center and radius are the same on every build.
// Storage that cannot be had is the memory stop.
bool allroots_solve(Polynomial p, RootList& out);
void allroots_free(RootList& list);
