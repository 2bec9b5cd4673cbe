#include "platform/realtext.hpp"
#include "text/parse.hpp"

Real text_to_real(const char* text)
{
    // Cut the text to an optional sign, then digits with at most one point:
    // the conversion must not see a second sign, point, comma, slash, exponent or
    // anything else it would read on its own.
    char cut[line_max + 1];
    int16_t n = 0;
    int16_t i = 0;
    if (text[0] == '+' || text[0] == '-')
        cut[n++] = text[i++];
    bool digits = false;
    bool point = false;
    for (; i < line_max && text[i] != 0; i++) {
        if (is_digit(text[i]))
            digits = true;
        else if (text[i] == '.' && !point)
            point = true;
        else
            break;
        cut[n++] = text[i];
    }
    cut[n] = 0;

    if (!digits)
        return cut[0] == '-' ? -real_zero : real_zero;
    return real_from_decimal(cut);
}
