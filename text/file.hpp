#pragma once

// The coefficients saved to a file.

#include <cstdint>

#include "poly/poly.hpp"
#include "text/listing.hpp"

// The coefficient texts, highest power first, each followed by one space.
// True when written, false when the file cannot be created or a write fails;
// an earlier regular file is then left as it was. Each text also goes to the
// held listing when one is given and the file could be created.
bool poly_save(const char* name, Polynomial poly, int16_t precision,
               HeldListing* listing = nullptr);
