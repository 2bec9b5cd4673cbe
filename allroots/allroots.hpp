#pragma once

// All the roots of a polynomial, each within a disk that certainly holds it.

#include <cstdint>

#include "complex/complex.hpp"
#include "poly/poly.hpp"

// One disk of the answer: `mult` roots of p lie, for certain, within `radius`
// of `center` (|root - center| <= radius), the rounding errors of the whole
// computation included. A disk of one root holds no other root; a disk of
// mult m > 1 is a cluster (or a root of order m) that the 80-bit arithmetic
// cannot part, and holds exactly m roots counted with their order. Disks of
// different entries may overlap only where one of them is a cluster's.
//
// The radius is relative to nothing: a center printed with the digits down
// to about `radius` in its place is what can be trusted. It is 0 only for
// the zero roots, which are exact. A root whose modulus lies beyond the
// 80-bit range (a polynomial with coefficients near both ends of the range)
// is reported in a disk {0, +infinity, k} after the others: k roots that the
// type cannot hold.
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
// modulus and then by argument in (-pi, pi]; the bits of every center and
// radius are the same on every build. Storage that cannot be had is the
// memory stop.
bool allroots_solve(Polynomial p, RootList& out);
void allroots_free(RootList& list);
