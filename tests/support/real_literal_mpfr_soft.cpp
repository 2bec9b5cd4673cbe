/*
 * Passes the literal's source text to the software type's decimal reader.
 */
#include "support/real_literal_mpfr.hpp"

#include "real/softtext.hpp"

Real operator""_r(const char* text)
{
    return soft_from_decimal(text);
}
