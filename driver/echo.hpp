#pragma once

// The polynomial as entered: saved to ULTIMA.DAT and listed on the screen.

#include "poly/poly.hpp"

// Saves p to ULTIMA.DAT, clears the screen and lists p, as entered.
void echo_polynomial(Polynomial p);
