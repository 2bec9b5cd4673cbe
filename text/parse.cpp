#include "text/parse.hpp"

#include <cstring>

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

// The first sign after the first non-blank character, or an index not below n.
int16_t find_split(const char* line, int16_t start, int16_t n)
{
    int16_t j = start + 1;
    while (j < n && line[j] != '+' && line[j] != '-')
        j++;
    return j;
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
        t.has[c] = char_in_set(static_cast<char>(c), set) == 1;
    return t;
}

constexpr ByteSet number_chars = byte_set(number_alphabet);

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
        else if (c == 'i' || c == 'I')
            imaginary = true;
    }
    return k;
}

// An imaginary piece of "", "+" or "-" stands for 1, +1 or -1 times i.
int16_t complete_unit(char* kept, int16_t k)
{
    if (k == 0 || (k == 1 && (kept[0] == '+' || kept[0] == '-')))
        kept[k++] = unit[0];
    return k;
}

// The program's own division, with traps on: a zero denominator stops here.
Real quotient(Real a, Real b)
{
    return real_settled(a / b);
}

// parse_real_fraction on the first n characters of text: the numerator
// before the first "/", the denominator after it, each read where it stands.
Real fraction_value(const char* text, int16_t n)
{
    int16_t k = find_char('/', text);
    if (k < 0 || k >= n)
        return decimal_prefix(text, n);
    Real a = decimal_prefix(text, k);
    Real b = decimal_prefix(text + k + 1, static_cast<int16_t>(n - k - 1));
    return quotient(a, b);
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

} // namespace

Complex complex_parse(const char* text)
{
    // The pieces are read where they stand in the line's first 100 characters.
    int16_t n = static_cast<int16_t>(strnlen(text, line_max));
    int16_t start = first_non_blank(text, n);
    int16_t j = find_split(text, start, n);

    Complex z = {real_zero, real_zero};
    read_piece(z, text + start, static_cast<int16_t>((j < n ? j : n) - start));
    if (j < n)
        read_piece(z, text + j, static_cast<int16_t>(n - j));
    return z;
}

Real parse_real_fraction(const char* text)
{
    return fraction_value(text, static_cast<int16_t>(strnlen(text, line_max)));
}

int16_t find_char(char ch, const char* text)
{
    for (int i = 0; i <= INT16_MAX && text[i] != 0; i++)
        if (text[i] == ch)
            return static_cast<int16_t>(i);
    return -1;
}

void copy_range(char* dest, const char* src, int16_t start, int16_t end)
{
    // Both indices compare unsigned: a negative end runs the copy to the end
    // of src, a negative start copies nothing.
    size_t first = static_cast<uint16_t>(start);
    size_t last = static_cast<uint16_t>(end);
    size_t len = strnlen(src, last + 1);
    size_t k = 0;
    for (size_t i = first; i < len; i++)
        dest[k++] = src[i];
    dest[k] = 0;
}
