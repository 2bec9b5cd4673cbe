#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "allroots/allroots_internal.hpp"
#include "allroots/lanes.hpp"
#include "allroots/scale.hpp"
#include "platform/storage.hpp"

// The iteration in double, where the coefficients allow it: the points it
// reaches are then finished in the 80-bit type. Every operation is an IEEE
// double operation in the order written, so the points are the same on
// every build.
//
// Inside the unit circle p and p' come from Horner's rule on p, outside it
// from the reversed polynomial at w = 1/z: no partial sum can overflow.
// Horner's rule runs for several roots at once, each in a lane of its own:
// the chains are independent, so the processor overlaps them, and each
// root's values depend on its own point alone (the Gauss-Seidel order of
// the updates is kept).

namespace {

// Where p is within 8 units of double rounding of its running bound, it is
// at the level of its rounding errors.
constexpr double rounding_units = 8 * 0x1p-53;
// A correction below 2^-51 of the point changes at most its last two bits.
constexpr double stall = 0x1p-51;
// The double iteration keeps well inside the double range: coefficients
// from 2^-480 on (so that the starting points lie within 2^+-481), points
// and their differences whose squares stay finite, quotients below 2^1013.
// A root that would leave it is left to the 80-bit type.
constexpr int least_coefficient_exponent = -480;
constexpr double tiny_value = 0x1p-980;
constexpr double largest_point = 0x1p+500;
constexpr int double_sweeps = 60;

struct Points {
    double* re;
    double* im;
};

double fabs_d(double x)
{
    return bits_as<double>(bits_as<uint64_t>(x) & ~(uint64_t{1} << 63));
}

double norm1(double re, double im)
{
    return fabs_d(re) + fabs_d(im);
}

// floor(log2 |x|) of a nonzero normal double, from its bits.
int exponent_of(double x)
{
    return static_cast<int>((bits_as<uint64_t>(x) >> 52) & 0x7FF) - 1023;
}

double pow2_d(int e)
{
    return bits_as<double>(static_cast<uint64_t>(e + 1023) << 52);
}

// 1/(re + i im), scaled by a power of two so that no square overflows or
// underflows; (re, im) nonzero and normal.
void reciprocal(double re, double im, double& out_re, double& out_im)
{
    double big = fabs_d(re) > fabs_d(im) ? fabs_d(re) : fabs_d(im);
    double s = pow2_d(-exponent_of(big));
    double a = re * s;
    double b = im * s;
    double q = a * a + b * b;
    out_re = a / q * s;
    out_im = -b / q * s;
}

struct Root {
    bool outside; // |z| > 1: evaluated on the reversed polynomial at w
    double wr, wi;
};

// What an update leaves a root: still moving, converged (at the double's
// rounding level), or left to the 80-bit iteration (at the edge of the
// double's safe range).
enum class Step { moving, converged, left };

// One update of z_i from its lane.
Step update(DoubleCoefs c, Points z, int32_t i, const Root& r, const Lane& h)
{
    double pn = norm1(h.pr, h.pi);
    if (pn <= rounding_units * h.mu)
        return Step::converged;
    if (pn < tiny_value)
        return Step::left;
    // p'/p, directly or from the reversed polynomial's q'/q at w:
    // p'/p = w (m - w q'/q).
    double gr = 0;
    double gi = 0;
    double ir = 0;
    double ii = 0;
    reciprocal(h.pr, h.pi, ir, ii);
    double qr = h.dr * ir - h.di * ii;
    double qi = h.dr * ii + h.di * ir;
    if (r.outside) {
        double tr = c.m - (r.wr * qr - r.wi * qi);
        double ti = -(r.wr * qi + r.wi * qr);
        gr = r.wr * tr - r.wi * ti;
        gi = r.wr * ti + r.wi * tr;
    } else {
        gr = qr;
        gi = qi;
    }
    double sr = 0;
    double si = 0;
    coupling_double(z.re, z.im, c.m, i, sr, si);
    double er = gr - sr;
    double ei = gi - si;
    if (norm1(er, ei) < tiny_value)
        return Step::left;
    double cr = 0;
    double ci = 0;
    reciprocal(er, ei, cr, ci);
    double nr = z.re[i] - cr;
    double ni = z.im[i] - ci;
    if (norm1(nr, ni) > largest_point)
        return Step::left;
    z.re[i] = nr;
    z.im[i] = ni;
    return norm1(cr, ci) > stall * norm1(nr, ni) ? Step::moving : Step::converged;
}

// Evaluates the n roots idx[0..n-1] (those on one side of the unit circle).
template <bool reversed>
void evaluate(DoubleCoefs c, Points z, const int32_t* idx, int n, Root* roots, Lane* out)
{
    double zr[lanes], zi[lanes], az[lanes];
    for (int l = 0; l < lanes; l++) {
        zr[l] = 0;
        zi[l] = 0;
        az[l] = 0;
    }
    for (int l = 0; l < n; l++) {
        Root& r = roots[l];
        double x = reversed ? r.wr : z.re[idx[l]];
        double y = reversed ? r.wi : z.im[idx[l]];
        zr[l] = x;
        zi[l] = y;
        // |z| from above (|z| < 2^501: the square is finite): the root of
        // the square, rounded, times 1 + 2^-50.
        az[l] = real_to_double(real_sqrt(real_of_double(x * x + y * y))) * (1 + 0x1p-50);
    }
    horner_lanes(c, reversed, zr, zi, az, out);
}

} // namespace

bool fits_double(Work w)
{
    for (int32_t k = 0; k <= w.m; k++) {
        for (Real x : {w.c[k].re, w.c[k].im}) {
            int32_t e = real_ilogb(x);
            if (e != exponent_of_zero && (e < least_coefficient_exponent || e > 0))
                return false;
        }
    }
    return true;
}

namespace {

// One Gauss-Seidel sweep over the active roots, a batch of lanes at a time;
// returns how many are still active. A root that stops clears active, and
// moving too where it converged.
int32_t sweep(DoubleCoefs c, Points z, bool* active, bool* moving)
{
    int32_t left = 0;
    int32_t batch[lanes];
    for (int32_t i = 0; i < c.m;) {
        int n = 0;
        while (i < c.m && n < lanes) {
            if (active[i])
                batch[n++] = i;
            i++;
        }
        // Each side of the unit circle is evaluated in lanes of its own.
        Root roots[lanes];
        int32_t inside[lanes], outside[lanes];
        Root in_roots[lanes], out_roots[lanes];
        int ni = 0;
        int no = 0;
        for (int l = 0; l < n; l++) {
            double x = z.re[batch[l]];
            double y = z.im[batch[l]];
            Root r = {x * x + y * y > 1, 0, 0}; // |z| < 2^501
            if (r.outside) {
                reciprocal(x, y, r.wr, r.wi);
                outside[no] = batch[l];
                out_roots[no++] = r;
            } else {
                inside[ni] = batch[l];
                in_roots[ni++] = r;
            }
            roots[l] = r;
        }
        Lane in_lanes[lanes], out_lanes[lanes];
        evaluate<false>(c, z, inside, ni, in_roots, in_lanes);
        evaluate<true>(c, z, outside, no, out_roots, out_lanes);
        int a = 0;
        int b = 0;
        for (int l = 0; l < n; l++) {
            const Lane& h = roots[l].outside ? out_lanes[b++] : in_lanes[a++];
            Step st = update(c, z, batch[l], roots[l], h);
            active[batch[l]] = st == Step::moving;
            moving[batch[l]] = st != Step::converged;
            left += st == Step::moving ? 1 : 0;
        }
    }
    return left;
}

} // namespace

void double_iterate(Work w, Complex* start, bool* moving)
{
    auto n = static_cast<size_t>(w.m) + 1;
    DoubleCoefs c = {w.m, static_cast<double*>(storage_obtain(n, sizeof(double))),
                     static_cast<double*>(storage_obtain(n, sizeof(double)))};
    Points z = {static_cast<double*>(storage_obtain(n, sizeof(double))),
                static_cast<double*>(storage_obtain(n, sizeof(double)))};
    auto* active = static_cast<bool*>(storage_obtain(n, sizeof(bool)));
    for (int32_t k = 0; k <= w.m; k++) {
        c.re[k] = real_to_double(w.c[k].re);
        c.im[k] = real_to_double(w.c[k].im);
    }
    for (int32_t i = 0; i < w.m; i++) {
        z.re[i] = real_to_double(start[i].re);
        z.im[i] = real_to_double(start[i].im);
        active[i] = true;
    }
    for (int32_t s = 0; s < double_sweeps && sweep(c, z, active, moving) > 0; s++) {
    }
    for (int32_t i = 0; i < w.m; i++)
        start[i] = {real_of_double(z.re[i]), real_of_double(z.im[i])};
    free(active);
    free(z.im);
    free(z.re);
    free(c.im);
    free(c.re);
}
