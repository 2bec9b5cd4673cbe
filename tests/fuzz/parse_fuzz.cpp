// complex_parse on any text of up to 100 bytes, against a model of the reader
// written out step by step: pieces cut at the first sign after the first
// non-blank, filtered to the number alphabet, completed, converted. The text
// also goes through the reader's helpers, with indices taken from its bytes.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "check.hpp"
#include "support/same.hpp"
#include "text/parse.hpp"
#include "text/parse_internal.hpp"

namespace {

// The conversion is pinned down to the last bit only for texts of at most
// 18 significant digits and 27 decimals; past that its last bits are free,
// and so is whether a value below about 1.4e-45 is kept.
constexpr int exact_digits = 18;
constexpr int exact_decimals = 27;
// Generous bound for the free last bits of longer texts.
constexpr long double loose_relative = 1e-15L;
// Comfortably above the smallest value the reader must keep.
constexpr long double surely_kept = 1e-40L;

enum class Zero { yes, no, unsure };

struct ModelReal {
    long double value;
    bool exact;
    Zero zero;
};

enum class Stop { none, divide, domain, unknown };

struct Piece {
    ModelReal value;
    bool imaginary;
    Stop stop;
};

ModelReal model_decimal(const std::string& t)
{
    size_t i = 0;
    std::string cut;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        cut += t[i++];
    }
    bool point = false;
    int digits = 0;
    int significant = 0;
    int decimals = 0;
    for (; i < t.size(); i++) {
        char c = t[i];
        if (c >= '0' && c <= '9') {
            digits++;
            if (significant > 0 || c != '0')
                significant++;
            if (point)
                decimals++;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        cut += c;
    }
    if (digits == 0)
        return {negative ? -0.0L : 0.0L, true, Zero::yes};
    long double v = strtold(cut.c_str(), nullptr);
    Zero zero = significant == 0 ? Zero::yes : fabsl(v) >= surely_kept ? Zero::no : Zero::unsure;
    return {v, significant <= exact_digits && decimals <= exact_decimals, zero};
}

Piece model_piece(const std::string& piece)
{
    std::string kept;
    bool imaginary = false;
    for (char c : piece) {
        if (c != 0 && strchr("0123456789/+-.,", c) != nullptr)
            kept += c;
        else if (c == 'i' || c == 'I')
            imaginary = true;
    }
    if (imaginary && (kept.empty() || kept == "+" || kept == "-"))
        kept += "1";

    size_t k = kept.find('/');
    if (k == std::string::npos)
        return {model_decimal(kept), imaginary, Stop::none};
    ModelReal a = model_decimal(kept.substr(0, k));
    ModelReal b = model_decimal(kept.substr(k + 1));
    Stop stop = Stop::unknown;
    if (b.zero == Zero::no)
        stop = Stop::none;
    else if (b.zero == Zero::yes && a.zero == Zero::yes)
        stop = Stop::domain;
    else if (b.zero == Zero::yes && a.zero == Zero::no)
        stop = Stop::divide;
    long double q = stop == Stop::none ? a.value / b.value : 0;
    return {{q, a.exact && b.exact, Zero::unsure}, imaginary, stop};
}

void check_part(const char* what, long double got, const ModelReal& want, const char* text)
{
    if (want.exact) {
        FUZZ_CHECK(same(got, want.value), "%s of \"%s\": %.21Lg, model %.21Lg", what, text,
                   got, want.value);
        return;
    }
    if (want.value == 0 || got == 0)
        return; // a tiny value may be read as zero
    long double diff = fabsl(got - want.value);
    FUZZ_CHECK(std::isfinite(got) && diff <= loose_relative * fabsl(want.value),
               "%s of \"%s\": %.21Lg, model %.21Lg", what, text, got, want.value);
}

int stop_flag(Stop s)
{
    return s == Stop::divide ? FE_DIVBYZERO : FE_INVALID;
}

// find_char and char_in_set against what they are to do; the character
// comes from the text's first byte.
void check_helpers(const char* text, size_t size)
{
    char ch = size > 0 ? text[0] : 'i';
    const char* at = ch == 0 ? nullptr : strchr(text, ch);
    int16_t want = at == nullptr ? -1 : static_cast<int16_t>(at - text);
    FUZZ_CHECK(find_char(ch, text) == want, "find_char(%d) in \"%s\"", ch, text);
    FUZZ_CHECK(char_in_set(ch, text) == (want >= 0), "char_in_set(%d) in \"%s\"", ch, text);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    check_masked_environment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(line_max))
        return -1;
    // A block of exactly the text and its zero, so any read past it is caught.
    char* text = static_cast<char*>(malloc(size + 1));
    memcpy(text, data, size);
    text[size] = 0;

    check_helpers(text, size);

    take_trapped_flags();
    Complex z = complex_parse(text);
    int raised = take_trapped_flags();

    std::string line(text);
    size_t n = line.size();
    size_t start = 0;
    while (start < n && line[start] == ' ')
        start++;
    size_t j = start + 1;
    while (j < n && line[j] != '+' && line[j] != '-')
        j++;

    Piece pieces[2];
    int count = 0;
    pieces[count++] = model_piece(line.substr(start, j < n ? j - start : std::string::npos));
    if (j < n)
        pieces[count++] = model_piece(line.substr(j));
    take_trapped_flags();

    // The program ends at the first stop; with the traps masked the reader
    // goes on, so only that stop's flag is sure to be among those raised.
    ModelReal re = {0.0L, true, Zero::yes};
    ModelReal im = {0.0L, true, Zero::yes};
    for (int p = 0; p < count; p++) {
        if (pieces[p].stop == Stop::unknown) {
            free(text);
            return 0;
        }
        if (pieces[p].stop != Stop::none) {
            FUZZ_CHECK((raised & stop_flag(pieces[p].stop)) != 0,
                       "\"%s\": stop expected, flags %#x", text, raised);
            free(text);
            return 0;
        }
        (pieces[p].imaginary ? im : re) = pieces[p].value;
    }
    FUZZ_CHECK(raised == 0, "\"%s\": no stop expected, flags %#x", text, raised);
    check_part("re", z.re, re, text);
    check_part("im", z.im, im, text);
    free(text);
    return 0;
}
