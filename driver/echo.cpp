#include "driver/echo.hpp"

#include <cstdio>

#include "platform/console.hpp"
#include "platform/messages.hpp"
#include "text/file.hpp"
#include "text/listing.hpp"

namespace {

constexpr const char* coefficient_file = "ULTIMA.DAT";
constexpr int16_t listing_width = 78;
constexpr int16_t coefficient_precision = 4;

} // namespace

void echo_polynomial(Polynomial p)
{
    // The texts the file is written with are held for the listing, so that
    // each coefficient is formatted once. Without storage for them, or
    // without a file, the listing forms its texts itself.
    HeldListing listing;
    bool held = listing_hold(listing, int32_t{p.degree} + 1, listing_width);
    // Written before the screen is touched, so the file is complete even when
    // the search stops the run; a file that cannot be made goes unremarked.
    poly_save(coefficient_file, p, coefficient_precision, held ? &listing : nullptr);
    console_clear();
    printf(text_degree_echo, p.degree);
    console_write(stdout, text_coefficients_heading);
    if (held && listing.added == listing.count)
        listing_write(listing);
    else
        poly_list(p, listing_width, coefficient_precision);
    if (held)
        listing_release(listing);
    fputs("\n\n\n", stdout);
}
