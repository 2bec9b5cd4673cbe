#include "text/parse.hpp"

#include <cstdint>
#include <cstring>

#include "platform/digits.hpp"
#include "text/decimal.hpp"
#include "text/parse_internal.hpp"

namespace {

// The only characters a piece keeps.
constexpr char number_alphabet[] = "0123456789/+-.,";
// Appended to an imaginary piece without digits: "i" is 1i, "-i" is -1i.
constexpr char unit[] = "1";

int16_t first_non_blank(const char* line, int16_t n)
{
    int16_t start = 0;
    while (start < n && line[start] == ' ')
        start++;
    return start;
}

// The first sign after the first non-blank character at start, or n.
int16_t find_split(const char* line, int16_t start, int16_t n)
{
    int16_t j = start + 1;
    while (j < n && !is_sign(line[j]))
        j++;
    return j < n ? j : n;
}

// The number alphabet as a table of the 256 byte values, looked up once a
// character instead of searched.
struct ByteSet {
    bool has[256];
};

constexpr ByteSet byte_set(const char* set)
{
    ByteSet t{};
    for (int c = 0; c < 256; c++)
        t.has[c] = char_in_set(static_cast<char>(c), set);
    return t;
}

constexpr ByteSet number_chars = byte_set(number_alphabet);

// The mark of the imaginary part, wherever it stands in a piece.
bool is_mark(char c)
{
    return c == 'i' || c == 'I';
}

// Keeps the characters of the number alphabet of the n-character piece in
// kept and returns how many; an "i" or "I" anywhere in the piece makes it
// the imaginary part.
int16_t filter_piece(char* kept, const char* piece, int16_t n, bool& imaginary)
{
    imaginary = false;
    int16_t k = 0;
    for (int16_t i = 0; i < n; i++) {
        char c = piece[i];
        if (number_chars.has[static_cast<unsigned char>(c)])
            kept[k++] = c;
        else if (is_mark(c))
            imaginary = true;
    }
    return k;
}

// An imaginary piece of "", "+" or "-" stands for 1, +1 or -1 times i.
int16_t complete_unit(char* kept, int16_t k)
{
    if (k == 0 || (k == 1 && is_sign(kept[0])))
        kept[k++] = unit[0];
    return k;
}

// The program's own division, with traps on: a zero denominator stops here.
Real quotient(Real a, Real b)
{
    return real_settled(a / b);
}

// Up to 18 digits stay below 2^63: a signed integer that converts exactly.
constexpr std::ptrdiff_t plain_digits_max = 18;

// The digits from c on, before end, as an integer (wrapping past 19 of
// them); c is left on the first character that is not a digit.
std::uint64_t digits_value(const char*& c, const char* end)
{
    std::uint64_t m = 0;
    for (; c < end && is_digit(*c); c++)
        m = append_digit(m, *c);
    return m;
}

// A piece of the shape most lines are written in: an optional sign, 1 to
// 18 digits, optionally "/" and up to 18 more, then a mark or none. The
// general reading keeps every character of it, needs no unit and finds whole
// numbers, so its value comes straight from what the one pass read.
struct PlainPiece {
    const char* stop;
    std::uint64_t a, b;
    bool negative, fraction, imaginary;
};

// Reads the shape from c on, no further than end; stop is where it ends.
// False when what stands at c does not begin with it. Inline: both pieces
// of a common line pass here, and a call each costs more than the scan.
inline bool scan_plain(const char* c, const char* end, PlainPiece& p)
{
    p.negative = c < end && *c == '-';
    if (p.negative || (c < end && *c == '+'))
        c++;
    const char* digits = c;
    p.a = digits_value(c, end);
    if (c == digits || c - digits > plain_digits_max)
        return false;
    p.fraction = c < end && *c == '/';
    p.b = 0;
    if (p.fraction) {
        digits = ++c;
        p.b = digits_value(c, end);
        if (c - digits > plain_digits_max)
            return false;
    }
    p.imaginary = c < end && is_mark(*c);
    p.stop = c + p.imaginary;
    return true;
}

// By the same operations, in the same order, as the general reading.
void set_plain(Complex& z, const PlainPiece& p)
{
    Real v = real_from_int(static_cast<std::int64_t>(p.a));
    if (p.negative)
        v = -v;
    if (p.fraction)
        v = quotient(v, real_from_int(static_cast<std::int64_t>(p.b)));
    (p.imaginary ? z.im : z.re) = v;
}

// The n-character piece; a later piece replaces the part that an earlier
// one set.
void read_piece(Complex& z, const char* piece, int16_t n)
{
    char kept[line_max + 2];
    bool imaginary;
    int16_t k = filter_piece(kept, piece, n, imaginary);
    if (imaginary)
        k = complete_unit(kept, k);
    kept[k] = 0;
    Real v = fraction_value(kept, k);
    if (imaginary)
        z.im = v;
    else
        z.re = v;
}

// The line's first piece, from start to the first sign after it; returns
// where the second begins, or n.
int16_t read_first_piece(Complex& z, const char* line, int16_t start, int16_t n)
{
    PlainPiece p;
    const char* end = line + n;
    // A plain piece followed by a sign ends where the split is.
    if (scan_plain(line + start, end, p) && (p.stop == end || is_sign(*p.stop))) {
        set_plain(z, p);
        return static_cast<int16_t>(p.stop - line);
    }
    int16_t j = find_split(line, start, n);
    read_piece(z, line + start, static_cast<int16_t>(j - start));
    return j;
}

// The second piece, from its sign at j to the end of the line.
void read_second_piece(Complex& z, const char* line, int16_t j, int16_t n)
{
    PlainPiece p;
    if (scan_plain(line + j, line + n, p) && p.stop == line + n)
        set_plain(z, p);
    else
        read_piece(z, line + j, static_cast<int16_t>(n - j));
}

} // namespace

Complex complex_parse(const char* text)
{
    // The pieces are read where they stand in the line's first 100 characters.
    int16_t n = static_cast<int16_t>(strnlen(text, line_max));
    int16_t start = first_non_blank(text, n);

    Complex z = {real_zero, real_zero};
    int16_t j = read_first_piece(z, text, start, n);
    if (j < n)
        read_second_piece(z, text, j, n);
    return z;
}

Real fraction_value(const char* text, int16_t n)
{
    int16_t k = find_char('/', text);
    if (k < 0 || k >= n)
        return decimal_prefix(text, n);
    Real a = decimal_prefix(text, k);
    Real b = decimal_prefix(text + k + 1, static_cast<int16_t>(n - k - 1));
    return quotient(a, b);
}

int16_t find_char(char ch, const char* text)
{
    for (int i = 0; i <= INT16_MAX && text[i] != 0; i++)
        if (text[i] == ch)
            return static_cast<int16_t>(i);
    return -1;
}
