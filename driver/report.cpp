#include "driver/report.hpp"

#include <cstdio>

#include "platform/console.hpp"
#include "platform/messages.hpp"
#include "real/realtext.hpp"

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
