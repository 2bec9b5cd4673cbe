#include "roots/laguerre.hpp"

#include "poly/derivative.hpp"
#include "poly/eval.hpp"
#include "roots/below.hpp"
#include "roots/laguerre_internal.hpp"

namespace {

// An integer factor, converted exactly, applied to both parts.
Complex scale_by(int32_t k, Complex a)
{
    return complex_scale(real_from_int(k), a);
}

// One Laguerre step from z, where p(z) = pz. The term evaluates p, p' and
// p'' itself and p' is evaluated again here: the results are held to this
// sequence of operations, whose allocations meet the memory stop where the
// method does, so no value is saved between them.
Complex laguerre_step(Polynomial poly, Complex z, Complex pz)
{
    Complex r = complex_sqrt(laguerre_term(poly, z));
    Complex d1 = poly_eval_d1(poly, z);
    // Equal moduli give D-, the second argument.
    Complex den = complex_larger(complex_add(d1, r), complex_sub(d1, r));
    // A zero den is the division stop: p' and the root both vanish here.
    Complex a = complex_div(scale_by(poly.degree, pz), den);
    return complex_sub(z, a);
}

} // namespace

Complex laguerre_term(Polynomial poly, Complex z)
{
    int32_t n = poly.degree;
    Complex p = poly_eval(poly, z);
    Complex d1 = poly_eval_d1(poly, z);
    Complex d2 = poly_eval_d2(poly, z);
    Complex s = scale_by(n - 1, complex_square(d1));
    Complex t = scale_by(n, complex_mul(p, d2));
    return scale_by(n - 1, complex_sub(s, t));
}

bool laguerre_solve(Polynomial poly, Complex& z, Real tol, int16_t max_iter)
{
    Polynomial q = poly_reversed(poly);
    for (int16_t i = 1;; i++) {
        // p first: at z = 0 a small p(z) returns before 1/z is formed.
        Complex pz = poly_eval(poly, z);
        if (below(pz, tol) || below(poly_eval(q, complex_recip(z)), tol)) {
            poly_free(q);
            return true;
        }
        z = laguerre_step(poly, z, pz);
        // Tested after the step: a limit of 0 or below still makes one.
        if (i > max_iter)
            break;
    }
    // q first here; p is evaluated only when the test on q fails.
    Complex qz = poly_eval(q, complex_recip(z));
    poly_free(q);
    return below(qz, tol) || below(poly_eval(poly, z), tol);
}
