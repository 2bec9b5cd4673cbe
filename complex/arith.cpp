/*
 * Folds the array in index order from the neutral element; each step rounds, so reordering the
 * terms could change the last bits.
 */
#include "complex/complex.hpp"

Complex complex_product(int16_t n, const Complex c[])
{
    Complex acc = {real_one, real_zero};
    for (int16_t i = 0; i < n; i++)
        acc = {acc.re * c[i].re - acc.im * c[i].im, acc.re * c[i].im + acc.im * c[i].re};
    return acc;
}

Complex complex_sum(int16_t n, const Complex c[])
{
    Complex acc = {real_zero, real_zero};
    for (int16_t i = 0; i < n; i++) {
        acc.re = acc.re + c[i].re;
        acc.im = acc.im + c[i].im;
    }
    return acc;
}
