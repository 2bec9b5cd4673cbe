#include "driver/report.hpp"

#include <cstdio>
#include <cstdlib>

#include "platform/console.hpp"
#include "platform/fatal.hpp"
#include "platform/messages.hpp"
#include "real/realtext.hpp"

namespace {

// A test's modulus in exponent notation with two decimals is short: at most
// "-1.19E+4932", the widest exponent, and its zero.
constexpr size_t report_test_size = 16;
// The tests' line and the method's, formed whole.
constexpr size_t report_line_size = sizeof text_report_tests + 2 * report_test_size;
static_assert(sizeof text_report_method + sizeof text_laguerre <= report_line_size);

} // namespace

void write_report(Complex z, Real p_test, Real q_test, Method method, const char* time_text)
{
    // The root's parts may run to thousands of digits (a part near the
    // largest value): their texts are made on the heap, so that the stack
    // stays small.
    char* re = static_cast<char*>(malloc(2 * real_text_size));
    if (re == nullptr)
        fatal_stop(stderr, stop_no_memory.text);
    char* im = re + real_text_size;
    char p_text[report_test_size];
    char q_text[report_test_size];
    real_fixed(re, real_text_size, report_part_width, report_part_decimals, z.re);
    real_fixed(im, real_text_size, report_part_width, report_part_decimals, z.im);
    real_exponent(p_text, sizeof p_text, report_test_width, report_test_decimals, p_test);
    real_exponent(q_text, sizeof q_text, report_test_width, report_test_decimals, q_test);
    console_write(stdout, text_report_heading);
    printf(text_report_root, re, im);
    free(re);
    // Formed first: on a Windows console accented texts go out whole.
    char line[report_line_size];
    snprintf(line, sizeof line, text_report_tests, p_text, q_text);
    console_write(stdout, line);
    snprintf(line, sizeof line, text_report_method,
             method == Method::laguerre ? text_laguerre : text_muller);
    console_write(stdout, line);
    printf(text_report_time, time_text);
}
