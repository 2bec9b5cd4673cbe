/*
 * Forwards both entry points straight to the two-wide kernels, with no processor test, so each
 * call takes the same path.
 */
#include "allroots/lanes.hpp"

#include <cstdint>

// Elsewhere the two-wide kernels.

void horner_lanes(DoubleCoefs c, bool reversed, const double* zr, const double* zi,
                  const double* az, Lane* out)
{
    horner_lanes_pair(c, reversed, zr, zi, az, out);
}

void coupling_double(const double* re, const double* im, int32_t m, int32_t i, double& sr,
                     double& si)
{
    coupling_pair(re, im, m, i, sr, si);
}
