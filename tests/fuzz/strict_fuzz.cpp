// strict_line on any line of up to 256 bytes: it refuses at a character of
// the line (or its end) or reads finite parts, never raising what the
// program traps; and each part it reads, written back with the 21 digits
// that tell every 80-bit value apart, is read back to the same bits, with a
// point or a comma, as the real or the imaginary part.

#include <cstdint>
#include <cstring>
#include <string>

#include "check.hpp"
#include "real/realtext.hpp"
#include "text/strict.hpp"

namespace {

constexpr size_t line_max = 256;
// 21 significant digits: "%.20Le".
constexpr int all_decimals = 20;

bool finite(Real x)
{
    return (real_bits_of(x).sign_exponent & real_exponent_bits) != real_exponent_bits;
}

bool same(Real a, Real b)
{
    RealBits x = real_bits_of(a);
    RealBits y = real_bits_of(b);
    return x.significand == y.significand && x.sign_exponent == y.sign_exponent;
}

StrictRead read_line(const std::string& line)
{
    StrictRead r = strict_line(line.data(), static_cast<int32_t>(line.size()));
    FUZZ_CHECK(take_trapped_flags() == 0, "a trapped exception reading %s", line.c_str());
    return r;
}

// x as "%.20Le" writes it, with a comma for the point when asked.
std::string digits_of(Real x, bool comma)
{
    char text[64];
    real_scientific(text, sizeof text, all_decimals, x);
    FUZZ_CHECK(take_trapped_flags() == 0, "a trapped exception writing a part");
    std::string s = text;
    if (comma && s.find('.') != std::string::npos)
        s[s.find('.')] = ',';
    return s;
}

void check_back(const std::string& line, Real x, bool imaginary, bool comma)
{
    std::string written = digits_of(x, comma) + (imaginary ? "i" : "");
    StrictRead again = read_line(written);
    FUZZ_CHECK(again.status == StrictStatus::read, "%s, from %s, refused at %d", written.c_str(),
               line.c_str(), again.refused);
    Real back = imaginary ? again.value.im : again.value.re;
    FUZZ_CHECK(same(back, x), "%s, from %s, read back to other bits", written.c_str(), line.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    check_masked_environment();
    take_trapped_flags();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string line(reinterpret_cast<const char*>(data), size < line_max ? size : line_max);
    StrictRead r = read_line(line);
    auto n = static_cast<int32_t>(line.size());
    if (r.status != StrictStatus::read) {
        FUZZ_CHECK(r.refused >= 0 && r.refused <= n, "refused at %d of %d", r.refused, n);
        return 0;
    }
    FUZZ_CHECK(line.size() <= static_cast<size_t>(strict_line_max), "a line of %d read", n);
    FUZZ_CHECK(finite(r.value.re) && finite(r.value.im), "a part not finite from %s", line.c_str());
    bool comma = size % 2 == 1;
    check_back(line, r.value.re, false, comma);
    check_back(line, r.value.im, true, comma);
    return 0;
}
