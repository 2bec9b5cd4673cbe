// The software type's decimal conversions against the C library's on the x87
// format. The first byte chooses: an even one writes an 80-bit pattern from
// the next ten bytes in fixed and exponent notation, with a width, decimals
// and a room from the bytes after; an odd one reads the rest of the input as
// a decimal text of the reader's form. Texts, lengths and bits must agree.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "check.hpp"
#include "real/softtext.hpp"
#include "support/x87_compare.hpp"

namespace {

// Above every text a finite value has, even at the widest width taken.
constexpr size_t text_room = 6000;
constexpr int widths = 32;
constexpr int decimals_taken = 20;

uint8_t take_byte(const uint8_t*& data, size_t& size)
{
    if (size == 0)
        return 0;
    size--;
    return *data++;
}

void compare_texts(const uint8_t* data, size_t size)
{
    uint8_t bytes[10] = {};
    for (uint8_t& b : bytes)
        b = take_byte(data, size);
    SoftReal x;
    memcpy(&x.sig, bytes, 8);
    memcpy(&x.se, bytes + 8, 2);
    // No operation gives a pseudo-denormal (exponent 0, integer bit set), and
    // the C library does not write one by the value the x87 gives it.
    if (soft_exp(x) == 0)
        x.sig &= ~real_integer_bit;
    int width = take_byte(data, size) % widths;
    int decimals = take_byte(data, size) % decimals_taken;
    // A room of 0 writes nothing; the length is counted all the same.
    size_t room = take_byte(data, size) % 2 == 0 ? text_room : take_byte(data, size) % 40;
    long double n = native_of(x);

    char want[text_room];
    char got[text_room];
    memset(want, 'x', 40);
    memset(got, 'x', 40);
    int wn = snprintf(want, room, "%*.*Lf", width, decimals, n);
    int gn = soft_fixed(got, room, width, decimals, x);
    FUZZ_CHECK(wn == gn && memcmp(want, got, room < 40 ? 40 : strlen(want) + 1) == 0,
               "%s %%%d.%dLf in %zu: \"%.60s\" (%d) instead of \"%.60s\" (%d)",
               show_bits(x).c_str(), width, decimals, room, got, gn, want, wn);
    memset(want, 'x', 40);
    memset(got, 'x', 40);
    wn = snprintf(want, room, "%*.*LE", width, decimals, n);
    gn = soft_exponent(got, room, width, decimals, x);
    FUZZ_CHECK(wn == gn && memcmp(want, got, room < 40 ? 40 : strlen(want) + 1) == 0,
               "%s %%%d.%dLE in %zu: \"%.60s\" (%d) instead of \"%.60s\" (%d)",
               show_bits(x).c_str(), width, decimals, room, got, gn, want, wn);
}

// Each byte becomes a digit, or now and then the one point; a sign may lead.
void compare_reading(const uint8_t* data, size_t size)
{
    std::string text;
    uint8_t lead = take_byte(data, size);
    if (lead % 3 == 1)
        text += '-';
    else if (lead % 3 == 2)
        text += '+';
    bool point = false;
    while (size > 0) {
        uint8_t b = take_byte(data, size);
        if (b >= 250 && !point) {
            text += '.';
            point = true;
        } else {
            text += static_cast<char>('0' + b % 10);
        }
    }
    if (text.find_first_of("0123456789") == std::string::npos)
        return;
    long double want = strtold(text.c_str(), nullptr);
    SoftReal got = soft_from_decimal(text.c_str());
    SoftReal expected = soft_of(want);
    FUZZ_CHECK(got.sig == expected.sig && got.se == expected.se, "\"%s\" gives %s instead of %s",
               text.c_str(), show_bits(got).c_str(), show_bits(expected).c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    check_masked_environment();
    // Past the input's end every byte reads as zero: an empty one writes +0.
    if (take_byte(data, size) % 2 == 0)
        compare_texts(data, size);
    else
        compare_reading(data, size);
    return 0;
}
