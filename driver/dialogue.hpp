#pragma once

// The dialogue that reads the degree and the coefficients.

#include <cstdint>

#include "platform/console.hpp"
#include "poly/poly.hpp"

// The dialogue on the standard error stream: the degree, then one line per
// coefficient from the highest power down. Stops with a message of its own
// for a degree that cannot be read and for input that ends too early.
int16_t dialogue_degree(ConsoleIn& in);
void dialogue_coefficients(ConsoleIn& in, Polynomial p);
