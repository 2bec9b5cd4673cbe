#include <cstdint>

#include "allroots/lanes.hpp"

// The four-wide kernels where the processor has AVX2, else the two-wide
// ones: the same bits either way.

void horner_lanes(DoubleCoefs c, bool reversed, const double* zr, const double* zi,
                  const double* az, Lane* out)
{
    if (__builtin_cpu_supports("avx2"))
        horner_lanes_quad(c, reversed, zr, zi, az, out);
    else
        horner_lanes_pair(c, reversed, zr, zi, az, out);
}

void coupling_double(const double* re, const double* im, int32_t m, int32_t i, double& sr,
                     double& si)
{
    if (__builtin_cpu_supports("avx2"))
        coupling_quad(re, im, m, i, sr, si);
    else
        coupling_pair(re, im, m, i, sr, si);
}
