#include <cstdint>
#include <cstdlib>

#include "allroots/allroots_internal.hpp"
#include "allroots/scale.hpp"
#include "platform/storage.hpp"

// The angles and moduli of the starting points need only be near their
// values, but the same on every build: they come from + - * / alone, in
// double, never from the C library's functions, whose last bits differ.

namespace {

constexpr double pi = 3.141592653589793;
constexpr double ln2 = 0.6931471805599453;
// Bini's offset of the angles, so that no point starts on the real axis.
constexpr double angle_offset = 0.7;

bool is_zero(Complex a)
{
    return a.re == real_zero && a.im == real_zero;
}

int64_t floor_to_int(double x)
{
    auto t = static_cast<int64_t>(x);
    return static_cast<double>(t) > x ? t - 1 : t;
}

// The upper convex hull of (k, l[k]) over the k with c[k] nonzero, from 0
// to m: its vertices' indices into hull, their count returned.
int32_t upper_hull(Work w, const double* l, int32_t* hull)
{
    int32_t h = 0;
    for (int32_t k = 0; k <= w.m; k++) {
        if (is_zero(w.c[k]))
            continue;
        // Pop while the last vertex is not strictly above the chord.
        while (h >= 2) {
            int32_t a = hull[h - 2];
            int32_t b = hull[h - 1];
            double cross = static_cast<double>(b - a) * (l[k] - l[a]) -
                           (l[b] - l[a]) * static_cast<double>(k - a);
            if (cross < 0)
                break;
            h--;
        }
        hull[h++] = k;
    }
    return h;
}

// The n points of circle `segment` of radius 2^log_radius.
void circle_points(double log_radius, int32_t n, int32_t segment, int32_t m, Complex* z)
{
    int64_t e = floor_to_int(log_radius);
    if (e > working_exponent - 8)
        e = working_exponent - 8;
    if (e < -working_exponent)
        e = -working_exponent;
    Real radius =
        real_ldexp(exp2_fraction(log_radius - static_cast<double>(floor_to_int(log_radius))),
                   static_cast<int32_t>(e));
    double turn = 2 * pi / n;
    double base = 2 * pi * segment / m + angle_offset;
    for (int32_t j = 0; j < n; j++) {
        double c = 0;
        double s = 0;
        cos_sin(turn * j + base, c, s);
        z[j] = {radius * real_of_double(c), radius * real_of_double(s)};
    }
}

} // namespace

void cos_sin(double angle, double& c, double& s)
{
    double x = angle;
    while (x > pi)
        x -= 2 * pi;
    while (x < -pi)
        x += 2 * pi;
    // Taylor's series at a sixteenth of the angle, then four doublings.
    x = x / 16;
    double x2 = x * x;
    double sn = x;
    double cs = 1;
    double ts = x;
    double tc = 1;
    for (int k = 1; k <= 10; k++) {
        ts = -ts * x2 / ((2 * k) * (2 * k + 1));
        tc = -tc * x2 / ((2 * k - 1) * (2 * k));
        sn += ts;
        cs += tc;
    }
    for (int k = 0; k < 4; k++) {
        double s2 = 2 * sn * cs;
        cs = cs * cs - sn * sn;
        sn = s2;
    }
    c = cs;
    s = sn;
}

double log2_abs(Complex z)
{
    int32_t t = complex_ilogb(z);
    Complex s = complex_ldexp(z, -t);
    double q = real_to_double(complex_abs_squared(s));
    // q in [1, 8): q = 2^k r with r in [1, 2), ln r = 2 atanh((r-1)/(r+1)).
    int k = 0;
    while (q >= 2) {
        q = q / 2;
        k++;
    }
    double y = (q - 1) / (q + 1);
    double y2 = y * y;
    double term = y;
    double ln = 0;
    for (int j = 1; j <= 23; j += 2) {
        ln += term / j;
        term *= y2;
    }
    return t + 0.5 * (k + 2 * ln / ln2);
}

Real exp2_fraction(double f)
{
    double x = f * ln2;
    double term = 1;
    double sum = 1;
    for (int k = 1; k <= 20; k++) {
        term = term * x / k;
        sum += term;
    }
    return real_of_double(sum);
}

void start_points(Work w, Complex* z)
{
    auto* l = static_cast<double*>(storage_obtain(static_cast<size_t>(w.m) + 1, sizeof(double)));
    auto* hull =
        static_cast<int32_t*>(storage_obtain(static_cast<size_t>(w.m) + 1, sizeof(int32_t)));
    for (int32_t k = 0; k <= w.m; k++)
        l[k] = is_zero(w.c[k]) ? 0 : log2_abs(w.c[k]);
    int32_t h = upper_hull(w, l, hull);
    // Where the scaling made an end coefficient zero, its roots lie beyond
    // the range on that side: they start at its edge.
    int32_t placed = 0;
    if (hull[0] > 0) {
        circle_points(-working_exponent, hull[0], -1, w.m, z);
        placed = hull[0];
    }
    for (int32_t i = 0; i + 1 < h; i++) {
        int32_t n = hull[i + 1] - hull[i];
        circle_points((l[hull[i]] - l[hull[i + 1]]) / n, n, i, w.m, z + placed);
        placed += n;
    }
    if (placed < w.m)
        circle_points(working_exponent, w.m - placed, h, w.m, z + placed);
    free(hull);
    free(l);
}
