// complex_format on values the reader gives, on values built to be exact in
// a few decimals, and on arbitrary 80-bit patterns. Every text fits in 99
// characters; below 10^36 it is the writer's notation to the character, and
// a value that the text holds exactly reads back as itself.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "check.hpp"
#include "text/format.hpp"
#include "text/parse.hpp"

namespace {

constexpr int16_t program_precision = 4;
// The decimals the writer takes, whatever precision it is given.
constexpr int16_t precision_max = 10;
// The reader pins its value down exactly for texts of at most 18 digits.
constexpr int exact_digits = 18;

// The largest extended value below 10^36, the last one written without an
// exponent. Set once: 1e36L may round to either side of 10^36.
long double below_e36;

// Consumes the input from the front; past its end every byte is zero.
struct Bytes {
    const uint8_t* data;
    size_t size;

    uint8_t byte()
    {
        if (size == 0)
            return 0;
        size--;
        return *data++;
    }

    void copy(void* dest, size_t n)
    {
        memset(dest, 0, n);
        size_t k = n < size ? n : size;
        memcpy(dest, data, k);
        data += k;
        size -= k;
    }
};

long double from_bits(Bytes& in)
{
    long double x;
    memset(&x, 0, sizeof x);
    in.copy(&x, 10);
    return x;
}

// m 2^e with m a shifted 64-bit integer, exact in max(0, -e) binary places.
long double from_parts(Bytes& in)
{
    int64_t m;
    in.copy(&m, sizeof m);
    int shift = in.byte() % 64;
    int e = in.byte() % 72 - 8;
    return ldexpl(static_cast<long double>(m >> shift), e);
}

long double double_rounding(long double x)
{
    return static_cast<double>(x);
}

std::string model_part(long double r, int16_t d)
{
    char text[200];
    bool whole = r == floorl(double_rounding(r));
    // A whole value: precision 0 writes its digits and no point, and having
    // no fraction it rounds nothing.
    if (whole)
        snprintf(text, sizeof text, "%0.0Lf", r);
    else
        snprintf(text, sizeof text, "%0.*Lf", d, r);
    return text;
}

// The writer's notation below 10^36, step by step.
std::string model_text(Complex z, int16_t d)
{
    if (z.im == 0)
        return model_part(z.re, d);
    std::string text;
    if (z.re != 0)
        text += model_part(z.re, d);
    if (z.im < 0)
        text += "-";
    else if (z.re != 0)
        text += "+";
    long double m = double_rounding(fabsl(z.im));
    if (m != 1)
        text += model_part(m, d);
    return text + "i";
}

// The values the model covers: proper finite parts below 10^36, the imaginary
// one as written, from its double rounding. An invalid encoding or a NaN
// raises the invalid flag in the comparison, which sorts those out too.
bool below_exponent_range(Complex z)
{
    take_trapped_flags();
    bool small = fabsl(z.re) <= below_e36 && double_rounding(fabsl(z.im)) <= below_e36;
    return take_trapped_flags() == 0 && small;
}

int digits_in(const std::string& text)
{
    int n = 0;
    bool leading = true;
    for (char c : text) {
        if (c < '0' || c > '9')
            continue;
        if (leading && c == '0')
            continue;
        leading = false;
        n++;
    }
    return n;
}

// True when the part's text spells r itself within the reader's exact reach.
bool written_exactly(long double r, int16_t d)
{
    long double scaled = ldexpl(r, d);
    return scaled == truncl(scaled) && digits_in(model_part(r, d)) <= exact_digits;
}

void check_reads_back(Complex z, const char* text, int16_t d)
{
    long double m = double_rounding(fabsl(z.im));
    if (!written_exactly(z.re, d) || !written_exactly(m, d) || m != fabsl(z.im))
        return;
    Complex back = complex_parse(text);
    FUZZ_CHECK(take_trapped_flags() == 0, "\"%s\" stops the reader", text);
    FUZZ_CHECK(back.re == z.re && back.im == z.im, "\"%s\" reads back as %.21Lg%+.21Lgi, not %.21Lg%+.21Lgi",
               text, back.re, back.im, z.re, z.im);
    // "-0" is written only for a zero imaginary part, and then it reads back.
    if (z.im == 0)
        FUZZ_CHECK(std::signbit(back.re) == std::signbit(z.re), "\"%s\": sign of zero lost", text);
}

void check_text(Complex z, int16_t precision)
{
    // A buffer of exactly the size the interface gives, so a write past it is caught.
    char* out = static_cast<char*>(malloc(complex_text_size));
    take_trapped_flags();
    int16_t len = complex_format(z, out, precision);
    int raised = take_trapped_flags();
    FUZZ_CHECK(len >= 0 && len < complex_text_size, "length %d", len);
    FUZZ_CHECK(strnlen(out, complex_text_size) == static_cast<size_t>(len), "length %d, text \"%.100s\"",
               len, out);

    if (below_exponent_range(z)) {
        int16_t d = precision < 0 ? 0 : precision > precision_max ? precision_max : precision;
        // Such values never bring a stop in the writer.
        FUZZ_CHECK(raised == 0, "flags %#x for %.21Lg%+.21Lgi", raised, z.re, z.im);
        std::string want = model_text(z, d);
        FUZZ_CHECK(want == out, "%.21Lg%+.21Lgi with %d decimals: \"%s\", expected \"%s\"", z.re, z.im, d,
                   out, want.c_str());
        check_reads_back(z, out, d);
    }
    free(out);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    check_masked_environment();
    char text[64];
    snprintf(text, sizeof text, "%.0Lf", 1e36L);
    below_e36 = text[0] == '9' ? 1e36L : nextafterl(1e36L, 0);
    take_trapped_flags();
    return 0;
}

// The first byte picks the source of the value (low two bits) and whether the
// program's precision is used (next bit) or one taken from the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes in = {data, size};
    uint8_t how = in.byte();
    int16_t precision = program_precision;
    if (how & 4)
        in.copy(&precision, sizeof precision);

    Complex z = {0.0L, 0.0L};
    switch (how & 3) {
    case 0: {
        char text[line_max + 1];
        size_t n = in.size < static_cast<size_t>(line_max) ? in.size : line_max;
        in.copy(text, n);
        text[n] = 0;
        z = complex_parse(text);
        // A text that stops the reader never reaches the writer.
        if (take_trapped_flags() != 0)
            return 0;
        break;
    }
    case 1:
        z.re = from_parts(in);
        z.im = from_parts(in);
        break;
    default:
        z.re = from_bits(in);
        z.im = from_bits(in);
        break;
    }
    check_text(z, precision);
    return 0;
}
