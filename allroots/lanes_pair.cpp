/*
 * Runs the shared kernels on vectors of two doubles: the eight Horner points take four such
 * vectors, and the four partial sums of the coupling take two.
 */
#include "allroots/lanes.hpp"

#include <cstdint>

namespace {

typedef double Pair __attribute__((vector_size(16)));
typedef int64_t PairBits __attribute__((vector_size(16)));

} // namespace

void horner_lanes_pair(DoubleCoefs c, bool reversed, const double* zr, const double* zi,
                       const double* az, Lane* out)
{
    horner_width<Pair, PairBits, 2>(c, reversed, zr, zi, az, out);
}

void coupling_pair(const double* re, const double* im, int32_t m, int32_t i, double& sr, double& si)
{
    coupling_kernel<Pair, PairBits, 2>(re, im, m, i, sr, si);
}
