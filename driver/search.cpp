#include "driver/search.hpp"

#include <cstdio>

#include "driver/elapsed.hpp"
#include "platform/console.hpp"
#include "platform/fatal.hpp"
#include "platform/messages.hpp"
#include "poly/eval.hpp"
#include "real/realtext.hpp"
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

enum class Method { laguerre, muller };

// The row of the status line, or 0 when the console cannot tell it.
int16_t show_status()
{
    int16_t row = console_cursor_row();
    console_move(1, row);
    fputs(text_solving, stdout);
    return row;
}

Method find_root(Polynomial p, Complex& z)
{
    z = start_point;
    if (laguerre_solve(p, z, coarse_tol, coarse_limit) == 1) {
        laguerre_solve(p, z, fine_tol, fine_limit);
        return Method::laguerre;
    }
    // Muller starts afresh, not from where Laguerre gave up.
    z = start_point;
    if (muller_solve(p, z, coarse_tol, coarse_limit, muller_spacing) == 1) {
        muller_solve(p, z, fine_tol, fine_limit, muller_spacing);
        return Method::muller;
    }
    fatal_stop(stdout, stop_no_root);
}

// Back to column 1 of the status row. Without a known row, or with one that
// a window shrunk since has left off the screen, the cursor is still on the
// status line, and a carriage return takes it to column 1.
void return_to_status(int16_t row)
{
    if (row > 0 && console_move(1, row))
        return;
    fputs("\r", stdout);
}

void write_report(Complex z, Real p_test, Real q_test, Method method, const char* time_text)
{
    char re[real_text_size];
    char im[real_text_size];
    char p_text[real_text_size];
    char q_text[real_text_size];
    real_fixed(re, sizeof re, report_part_width, report_part_decimals, z.re);
    real_fixed(im, sizeof im, report_part_width, report_part_decimals, z.im);
    real_exponent(p_text, sizeof p_text, report_test_width, report_test_decimals, p_test);
    real_exponent(q_text, sizeof q_text, report_test_width, report_test_decimals, q_test);
    console_write(stdout, text_report_heading);
    printf(text_report_root, re, im);
    // Formed first: on a Windows console accented texts go out whole.
    char line[2 * real_text_size + 64];
    snprintf(line, sizeof line, text_report_tests, p_text, q_text);
    console_write(stdout, line);
    snprintf(line, sizeof line, text_report_method,
             method == Method::laguerre ? text_laguerre : text_muller);
    console_write(stdout, line);
    printf(text_report_time, time_text);
}

bool is_zero(Complex c)
{
    // A negative zero compares equal to zero and counts as one.
    return c.re == real_zero && c.im == real_zero;
}

// Removes the factor z^k of the k zero low-order coefficients; the count
// stops at the leading coefficient.
void trim_low_order(Polynomial& p)
{
    int32_t k = 0;
    while (k < p.degree && is_zero(p.coef[k]))
        k++;
    // Without a zero root nothing moves; the array is not swept for it.
    if (k == 0)
        return;
    for (int32_t i = 0; i <= p.degree - k; i++)
        p.coef[i] = p.coef[i + k];
    p.degree = static_cast<int16_t>(p.degree - k);
}

} // namespace

void trim_zero_roots(Polynomial& p)
{
    trim_low_order(p);
    // A zero leading coefficient would give q zero low-order coefficients,
    // and |q(1/z)| would pass almost any point.
    while (p.degree > 0 && is_zero(p.coef[p.degree]))
        p.degree--;
}

void search_and_report(Polynomial& p, Polynomial& q)
{
    int16_t row = show_status();
    trim_zero_roots(p);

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
