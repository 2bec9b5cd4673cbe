#pragma once

// The listing of the coefficients on the screen.

#include <cstddef>
#include <cstdint>

#include "poly/poly.hpp"

// The coefficients, highest power first, on standard output wrapped to width.
void poly_list(Polynomial poly, int16_t width, int16_t precision);

// A listing formed whole in memory from texts given one by one, and written
// later a row at a time: the texts the file is written with can then be
// listed without being formed again.
struct HeldListing {
    char* text;
    size_t used;
    int32_t count; // texts it has room for
    int32_t added;
    int16_t width;
    int col;
};

// Room for count texts; false when the storage cannot be had.
bool listing_hold(HeldListing& listing, int32_t count, int16_t width);
void listing_add(HeldListing& listing, const char* t, int16_t n);
// Writes the listing to standard output, each row with one write.
void listing_write(const HeldListing& listing);
void listing_release(HeldListing& listing);
