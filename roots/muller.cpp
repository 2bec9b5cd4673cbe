#include "roots/muller.hpp"

#include "poly/eval.hpp"
#include "roots/below.hpp"

namespace {

// Absolute lower bound on |x1 - x0| and on the denominator: below it the
// division would be meaningless, so the search stops instead.
constexpr Real muller_guard = real_bits(0x8CBCCC096F5088CC, 0x3FD7); // 1e-12

// Values of p at the three points and the ratio q of the newer step to the
// older, with q^2 and 1 + q.
struct MullerFit {
    Complex q, q2, q1;
    Complex f0, f1, f2;
};

// A = q f2 - q(1+q) f1 + q^2 f0.
Complex fit_a(const MullerFit& m)
{
    Complex factors[3] = {complex_neg(m.q), m.q1, m.f1};
    Complex terms[3] = {complex_mul(m.q, m.f2), complex_product(3, factors),
                        complex_mul(m.q2, m.f0)};
    return complex_sum(3, terms);
}

// B = (1+2q) f2 - (1+q)^2 f1 + q^2 f0.
Complex fit_b(const MullerFit& m)
{
    Complex one_2q = complex_add_real(real_one, complex_scale(real_from_int(2), m.q));
    Complex terms[3] = {complex_mul(one_2q, m.f2),
                        complex_mul(complex_neg(complex_square(m.q1)), m.f1),
                        complex_mul(m.q2, m.f0)};
    return complex_sum(3, terms);
}

// B + s or B - s, whichever is larger; equal moduli give B - s.
Complex denominator(Complex a, Complex b, Complex c)
{
    Complex disc =
        complex_sub(complex_square(b), complex_scale(real_from_int(4), complex_mul(a, c)));
    Complex s = complex_sqrt(disc);
    return complex_larger(complex_add(b, s), complex_sub(b, s));
}

} // namespace

bool muller_solve(Polynomial poly, Complex& z, Real tol, int16_t max_iter, Real spacing)
{
    Real spacing2 = real_from_int(2) * spacing;
    Complex x0 = z;
    Complex x1 = {z.re + spacing, z.im + spacing};
    Complex x2 = {z.re + spacing2, z.im + spacing2};
    for (int16_t i = 1;; i++) {
        Complex pz = poly_eval(poly, z);
        Complex h1 = complex_sub(x1, x0);
        if (below(pz, tol))
            return true;
        if (below(h1, muller_guard))
            return false;

        MullerFit m;
        m.q = complex_div(complex_sub(x2, x1), h1);
        m.q2 = complex_square(m.q);
        m.q1 = complex_add_real(real_one, m.q);
        m.f0 = poly_eval(poly, x0);
        m.f1 = poly_eval(poly, x1);
        m.f2 = poly_eval(poly, x2);
        Complex a = fit_a(m);
        Complex b = fit_b(m);
        Complex c = complex_mul(m.f2, m.q1);

        Complex d = denominator(a, b, c);
        // No update: success is judged at x2 while z keeps its value.
        if (below(d, muller_guard))
            return below(poly_eval(poly, x2), tol);

        Complex r = complex_div(complex_scale(real_from_int(2), c), d);
        Complex next = complex_sub(x2, complex_mul(complex_sub(x2, x1), r));
        z = next;
        x0 = x1;
        x1 = x2;
        x2 = next;
        // Tested after the update: a limit below 1 still makes one.
        if (i > max_iter)
            break;
    }
    return below(poly_eval(poly, z), tol);
}
