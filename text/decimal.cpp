#include "text/decimal.hpp"

#include "platform/digits.hpp"
#include "real/realtext.hpp"

Real decimal_prefix(const char* text, int16_t n)
{
    // The longest start of an optional sign, then digits with at most one
    // point: the conversion must not see a second sign, point, comma, slash,
    // exponent or anything else it would read on its own.
    int16_t i = 0;
    if (n > 0 && is_sign(text[0]))
        i++;
    bool digits = false;
    bool point = false;
    for (; i < n; i++) {
        if (is_digit(text[i]))
            digits = true;
        else if (text[i] == '.' && !point)
            point = true;
        else
            break;
    }

    if (!digits)
        return n > 0 && text[0] == '-' ? -real_zero : real_zero;
    return real_from_decimal(text, static_cast<size_t>(i));
}
