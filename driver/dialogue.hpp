#pragma once

// The dialogue that reads the degree and the coefficients.

#include <cstdint>

#include "platform/console.hpp"
#include "poly/poly.hpp"

// The dialogue on the standard error stream: the degree, then one line per
// coefficient from the highest power down. Stops with a message of its own
// for a degree that cannot be read and for input that ends too early.
int16_t dialogue_degree(ConsoleIn& in);

// How the coefficient lines are read: the characters of a line kept (the
// rest is dropped), and what turns a line of length characters (keep + 1
// for a longer one) into a value, or refuses it, having said why: the same
// prompt then asks again.
struct CoefficientReading {
    int keep;
    bool (*read)(const char* line, int length, Complex& value);
};

// The dialogue's own reading: the first 100 characters of a line, in the
// free notation, never refused.
extern const CoefficientReading free_reading;

// Longest line any reading keeps.
constexpr int coefficient_keep_max = 256;

void dialogue_coefficients(ConsoleIn& in, Polynomial p,
                           const CoefficientReading& reading = free_reading);
