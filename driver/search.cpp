#include "driver/search.hpp"

#include <cstdio>

#include "driver/elapsed.hpp"
#include "driver/report.hpp"
#include "driver/status.hpp"
#include "platform/console.hpp"
#include "platform/fatal.hpp"
#include "platform/messages.hpp"
#include "poly/eval.hpp"
#include "poly/trim.hpp"
#include "roots/laguerre.hpp"
#include "roots/muller.hpp"

namespace {

// The coarse call of a method decides whether it found a root; the fine call
// that follows only polishes the point, and its result is not looked at.
constexpr Real coarse_tol = real_bits(0xA7C5AC471B478423, 0x3FEE); // 1e-5
constexpr Real fine_tol = real_bits(0xAFEBFF0BCB24AAFF, 0x3FDA);   // 1e-11
constexpr int16_t coarse_limit = 50;
constexpr int16_t fine_limit = 50;
constexpr Real muller_spacing = real_bits(0xD1B71758E219652C, 0x3FF1); // 1e-4
constexpr Complex start_point = {real_one, real_one};

Method find_root(Polynomial p, Complex& z)
{
    z = start_point;
    if (laguerre_solve(p, z, coarse_tol, coarse_limit)) {
        laguerre_solve(p, z, fine_tol, fine_limit);
        return Method::laguerre;
    }
    // Muller starts afresh, not from where Laguerre gave up.
    z = start_point;
    if (muller_solve(p, z, coarse_tol, coarse_limit, muller_spacing)) {
        muller_solve(p, z, fine_tol, fine_limit, muller_spacing);
        return Method::muller;
    }
    fatal_stop(stdout, stop_no_root);
}

} // namespace

void search_and_report(Polynomial& p, Polynomial& q)
{
    int16_t row = show_status();
    poly_trim_zero_roots(p);

    TimeOfDay t1;
    clock_read(t1);
    q = poly_reversed(p);
    Complex z;
    Method method = find_root(p, z);
    TimeOfDay t2;
    clock_read(t2);

    Complex w = complex_recip(z);
    Real p_test = complex_abs(poly_eval(p, z));
    Real q_test = complex_abs(poly_eval(q, w));
    char time_text[elapsed_text_size];
    format_elapsed(search_duration(t1, t2), time_text);

    return_to_status(row);
    write_report(z, p_test, q_test, method, time_text);
}
