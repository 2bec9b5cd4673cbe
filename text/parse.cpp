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

// Keeps the characters of the number alphabet in kept; an "i" or "I" anywhere
// in the piece makes it the imaginary part.
bool filter_piece(char* kept, const char* piece)
{
    bool imaginary = false;
    int16_t k = 0;
    for (int16_t i = 0; piece[i] != 0; i++) {
        if (char_in_set(piece[i], number_alphabet))
            kept[k++] = piece[i];
        else if (piece[i] == 'i' || piece[i] == 'I')
            imaginary = true;
    }
    kept[k] = 0;
    return imaginary;
}

void complete_unit(char* kept)
{
    if (strcmp(kept, "") == 0 || strcmp(kept, "+") == 0 || strcmp(kept, "-") == 0)
        strcat(kept, unit);
}

// A later piece replaces the part that an earlier one set.
void read_piece(Complex& z, const char* piece)
{
    char kept[line_max + 1];
    bool imaginary = filter_piece(kept, piece);
    if (imaginary)
        complete_unit(kept);
    Real v = parse_real_fraction(kept);
    if (imaginary)
        z.im = v;
    else
        z.re = v;
}

// The program's own division, with traps on: a zero denominator stops here.
Real quotient(Real a, Real b)
{
    return real_settled(a / b);
}

} // namespace

Complex complex_parse(const char* text)
{
    char line[line_max + 1];
    copy_range(line, text, 0, line_max - 1);
    int16_t n = static_cast<int16_t>(strlen(line));

    int16_t start = first_non_blank(line, n);
    int16_t j = find_split(line, start, n);

    Complex z = {real_zero, real_zero};
    char piece[line_max + 1];
    copy_range(piece, line, start, (j < n ? j : n) - 1);
    read_piece(z, piece);
    if (j < n) {
        copy_range(piece, line, j, n - 1);
        read_piece(z, piece);
    }
    return z;
}

Real parse_real_fraction(const char* text)
{
    char whole[line_max + 1];
    copy_range(whole, text, 0, line_max - 1);
    int16_t k = find_char('/', whole);
    if (k < 0)
        return text_to_real(whole);

    char numerator[line_max + 1];
    char denominator[line_max + 1];
    // An end of -1 would make copy_range run to the end of the text.
    if (k == 0)
        numerator[0] = 0;
    else
        copy_range(numerator, whole, 0, k - 1);
    copy_range(denominator, whole, k + 1, line_max);

    Real a = text_to_real(numerator);
    Real b = text_to_real(denominator);
    return quotient(a, b);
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

int16_t char_in_set(char ch, const char* set)
{
    for (int16_t i = 0; set[i] != 0; i++)
        if (set[i] == ch)
            return 1;
    return 0;
}
