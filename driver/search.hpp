#pragma once

// The search for a root and its report.

#include "poly/poly.hpp"

// The report's columns: the root's parts in fixed notation, the tests'
// moduli in exponent notation.
constexpr int report_part_width = 23;
constexpr int report_part_decimals = 15;
constexpr int report_test_width = 7;
constexpr int report_test_decimals = 2;

// Removes the factor z^k of the k zero low-order coefficients, then the
// zero leading coefficients; never below degree 0.
void trim_zero_roots(Polynomial& p);

// Shows "Resolvendo...", trims p, builds its reversal q, finds a root and
// writes the report over the status line. Stops when no root is found.
void search_and_report(Polynomial& p, Polynomial& q);
