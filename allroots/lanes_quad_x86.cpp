#include <cstdint>

#include "allroots/lanes.hpp"

// Built for AVX2 (the build's flags for this file); called only where the
// processor has it.

namespace {

typedef double Quad __attribute__((vector_size(32)));
typedef int64_t QuadBits __attribute__((vector_size(32)));

} // namespace

void horner_lanes_quad(DoubleCoefs c, bool reversed, const double* zr, const double* zi,
                       const double* az, Lane* out)
{
    horner_width<Quad, QuadBits, 4>(c, reversed, zr, zi, az, out);
}

void coupling_quad(const double* re, const double* im, int32_t m, int32_t i, double& sr, double& si)
{
    coupling_kernel<Quad, QuadBits, 4>(re, im, m, i, sr, si);
}
