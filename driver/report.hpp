#pragma once

// The report of a root found: its parts, the two tests, the method and the
// time the search took.

#include "complex/complex.hpp"

// The report's columns: the root's parts in fixed notation, the tests'
// moduli in exponent notation.
constexpr int report_part_width = 23;
constexpr int report_part_decimals = 15;
constexpr int report_test_width = 7;
constexpr int report_test_decimals = 2;

enum class Method { laguerre, muller };

// Writes the report of root z, with |p(z)| and |q(1/z)|, to standard output.
void write_report(Complex z, Real p_test, Real q_test, Method method, const char* time_text);
