#include "support/conversions.hpp"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "real/fpenv.hpp"
#include "real/libtext.hpp"
#include "real/realtext.hpp"
#include "support/interface.hpp"
#include "text/format.hpp"

namespace {

// Fixed notation with 40 decimals of the largest finite value: a sign, 4933
// digits, the point and the decimals.
constexpr std::size_t library_room = 5000;
// The biased exponent of 2^1023, below which every value's double rounding
// is finite.
constexpr int double_range_end = real_bias + 1023;

std::string value_texts(const Real& x)
{
    static char text[library_room];
    std::string line;
    real_fixed(text, sizeof text, report_part_width, report_part_decimals, x);
    line += text;
    real_exponent(text, sizeof text, report_test_width, report_test_decimals, x);
    line += "|" + std::string(text);
    // The texts scripts read, with every digit that tells the value.
    real_scientific(text, sizeof text, 20, x);
    line += "|" + std::string(text);
    // The coefficients' texts stop the program from the doubles' overflow on.
    char coefficient[complex_text_size] = "";
    if ((real_bits_of(x).sign_exponent & real_exponent_bits) < double_range_end)
        complex_format({x, -x}, coefficient, 4);
    line += "|" + std::string(coefficient);
    // Far more digits than the program writes, where two libraries that
    // round differently part first.
    FpHeld saved;
    fp_hold(&saved);
    library_fixed(text, sizeof text, 0, 40, x);
    std::string fixed = text;
    library_exponent(text, sizeof text, 0, 30, x);
    fp_restore(&saved);
    return line + "|" + fixed + "|" + text;
}

std::string bits_text(const Real& x)
{
    RealBits b = real_bits_of(x);
    char text[32];
    snprintf(text, sizeof text, "%016" PRIx64 " %04x", b.significand, b.sign_exponent);
    return text;
}

} // namespace

std::string conversion_lines(const std::string& input)
{
    std::istringstream lines(input);
    std::string line;
    std::string out;
    while (std::getline(lines, line)) {
        if (line.rfind("D ", 0) == 0) {
            std::string text = line.substr(2);
            out += bits_text(real_from_decimal(text.c_str(), text.size())) + "\n";
            continue;
        }
        std::uint64_t significand = 0;
        unsigned sign_exponent = 0;
        if (sscanf(line.c_str(), "F %" SCNx64 " %x", &significand, &sign_exponent) != 2) {
            out += "?\n";
            continue;
        }
        out += value_texts(real_bits(significand, static_cast<std::uint16_t>(sign_exponent))) + "\n";
    }
    return out;
}
