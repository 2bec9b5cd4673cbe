#include "complex/complex.hpp"

Complex complex_add(Complex a, Complex b)
{
    return {a.re + b.re, a.im + b.im};
}

Complex complex_sub(Complex a, Complex b)
{
    return {a.re - b.re, a.im - b.im};
}

Complex complex_mul(Complex a, Complex b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

Complex complex_neg(Complex a)
{
    return {-a.re, -a.im};
}

Complex complex_square(Complex a)
{
    // 2*re is formed first, then multiplied by im.
    return {a.re * a.re - a.im * a.im, (2.0L * a.re) * a.im};
}

Complex complex_scale(long double r, Complex a)
{
    return {r * a.re, r * a.im};
}

Complex complex_add_real(long double r, Complex a)
{
    return {r + a.re, a.im};
}

Complex complex_product(int16_t n, const Complex c[])
{
    Complex acc = {1.0L, 0.0L};
    for (int16_t i = 0; i < n; i++)
        acc = {acc.re * c[i].re - acc.im * c[i].im, acc.re * c[i].im + acc.im * c[i].re};
    return acc;
}

Complex complex_sum(int16_t n, const Complex c[])
{
    Complex acc = {0.0L, 0.0L};
    for (int16_t i = 0; i < n; i++) {
        acc.re = acc.re + c[i].re;
        acc.im = acc.im + c[i].im;
    }
    return acc;
}
