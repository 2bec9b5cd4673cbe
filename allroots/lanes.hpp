#pragma once

// The double iteration's two inner loops: Horner's rule on eight points at
// once, and the sum of 1/(z_i - z_j). They run on the compilers' vector
// extension, of two doubles everywhere and of four where the x86's AVX2 is
// there; every lane's result is that of the scalar operation, and the sum's
// four partial sums (j mod 4) are the same whatever the width, so both
// widths give the same bits.

#include <cstdint>

#include "real/realbits.hpp"

constexpr int lanes = 8;
// Pairs closer than this are left out of the sum (the point itself among
// them); with every point within 2^500 no square overflows.
constexpr double tiny_difference = 0x1p-500;

// The coefficients as doubles, and what Horner's rule gives for one lane:
// p, p' and the running bound.
struct DoubleCoefs {
    int32_t m;
    double* re;
    double* im;
};
struct Lane {
    double pr, pi, dr, di, mu;
};

// Horner's rule for p and p' at the lanes' points, on the coefficients in
// order (forward) or reversed, with the running bound
// mu_k = |z| mu_(k+1) + |b_k|_1: the widest kernel the machine runs.
void horner_lanes(DoubleCoefs c, bool reversed, const double* zr, const double* zi,
                  const double* az, Lane* out);
// sum over j != i of 1/(z_i - z_j).
void coupling_double(const double* re, const double* im, int32_t m, int32_t i, double& sr,
                     double& si);

// Each width's own kernels (lanes_pair.cpp, lanes_quad_x86.cpp).
void horner_lanes_pair(DoubleCoefs c, bool reversed, const double* zr, const double* zi,
                       const double* az, Lane* out);
void coupling_pair(const double* re, const double* im, int32_t m, int32_t i, double& sr,
                   double& si);
void horner_lanes_quad(DoubleCoefs c, bool reversed, const double* zr, const double* zi,
                       const double* az, Lane* out);
void coupling_quad(const double* re, const double* im, int32_t m, int32_t i, double& sr,
                   double& si);

// The kernels for a vector type V of W doubles (W = 2 or 4) and its bits B.
// Internal to each file that includes this one: a file built for AVX2 must
// share no code with the others.
namespace {

template <class V, class B>
V lanes_abs(V x)
{
    return bits_as<V>(bits_as<B>(x) & (B{} + INT64_MAX));
}

template <class V, class B, int W, bool reversed>
void horner_kernel(DoubleCoefs c, const double* z_re, const double* z_im, const double* z_abs,
                   Lane* out)
{
    constexpr int n = lanes / W;
    constexpr auto size = static_cast<unsigned>(n);
    V zr[size], zi[size], az[size], br[size], bi[size], dr[size], di[size], mu[size];
    int32_t m = c.m;
    int32_t top = reversed ? 0 : m;
    for (int l = 0; l < n; l++) {
        for (int e = 0; e < W; e++) {
            zr[l][e] = z_re[W * l + e];
            zi[l][e] = z_im[W * l + e];
            az[l][e] = z_abs[W * l + e];
        }
        br[l] = V{} + c.re[top];
        bi[l] = V{} + c.im[top];
        dr[l] = V{};
        di[l] = V{};
        mu[l] = lanes_abs<V, B>(br[l]) + lanes_abs<V, B>(bi[l]);
    }
    for (int32_t k = m - 1; k >= 0; k--) {
        int32_t at = reversed ? m - k : k;
        V ar = V{} + c.re[at];
        V ai = V{} + c.im[at];
        for (int l = 0; l < n; l++) {
            V tr = zr[l] * dr[l] - zi[l] * di[l] + br[l];
            V ti = zr[l] * di[l] + zi[l] * dr[l] + bi[l];
            V ur = zr[l] * br[l] - zi[l] * bi[l] + ar;
            V ui = zr[l] * bi[l] + zi[l] * br[l] + ai;
            dr[l] = tr;
            di[l] = ti;
            br[l] = ur;
            bi[l] = ui;
            mu[l] = az[l] * mu[l] + (lanes_abs<V, B>(ur) + lanes_abs<V, B>(ui));
        }
    }
    for (int l = 0; l < lanes; l++)
        out[l] = {br[l / W][l % W], bi[l / W][l % W], dr[l / W][l % W], di[l / W][l % W],
                  mu[l / W][l % W]};
}

// A pair of points left out adds 0/1, never a division by zero.
template <class V, class B, int W>
void coupling_kernel(const double* re, const double* im, int32_t m, int32_t i, double& sr,
                     double& si)
{
    constexpr int n = 4 / W;
    constexpr auto size = static_cast<unsigned>(n);
    V ar[size], ai[size];
    for (int l = 0; l < n; l++) {
        ar[l] = V{};
        ai[l] = V{};
    }
    V xr = V{} + re[i];
    V xi = V{} + im[i];
    V tiny = V{} + tiny_difference;
    V one = V{} + 1.0;
    V zero = V{};
    int32_t j = 0;
    for (; j + 4 <= m; j += 4) {
        for (int l = 0; l < n; l++) {
            V yr, yi;
            for (int e = 0; e < W; e++) {
                yr[e] = re[j + W * l + e];
                yi[e] = im[j + W * l + e];
            }
            V dr = xr - yr;
            V di = xi - yi;
            B apart = (lanes_abs<V, B>(dr) + lanes_abs<V, B>(di)) > tiny;
            V q = apart ? dr * dr + di * di : one;
            V inv = one / q;
            ar[l] = ar[l] + (apart ? dr : zero) * inv;
            ai[l] = ai[l] - (apart ? di : zero) * inv;
        }
    }
    double rest_r[4], rest_i[4];
    for (int e = 0; e < 4; e++) {
        rest_r[e] = ar[e / W][e % W];
        rest_i[e] = ai[e / W][e % W];
    }
    for (; j < m; j++) {
        double dr = re[i] - re[j];
        double di = im[i] - im[j];
        double norm = (dr < 0 ? -dr : dr) + (di < 0 ? -di : di);
        if (norm > tiny_difference) {
            double inv = 1 / (dr * dr + di * di);
            rest_r[0] = rest_r[0] + dr * inv;
            rest_i[0] = rest_i[0] - di * inv;
        }
    }
    sr = (rest_r[0] + rest_r[1]) + (rest_r[2] + rest_r[3]);
    si = (rest_i[0] + rest_i[1]) + (rest_i[2] + rest_i[3]);
}

template <class V, class B, int W>
void horner_width(DoubleCoefs c, bool reversed, const double* zr, const double* zi,
                  const double* az, Lane* out)
{
    if (reversed)
        horner_kernel<V, B, W, true>(c, zr, zi, az, out);
    else
        horner_kernel<V, B, W, false>(c, zr, zi, az, out);
}

} // namespace
