#pragma once

#include <cstdint>

#include "poly/poly.hpp"

// The whole run, from the degree prompt to the report; returns the exit
// status (0), or stops when anything written to standard output was lost.
// Every stop on the way ends the program where it occurs.
int raiz_run();

// Writes out what standard output holds, and stops with the output message
// when that or any earlier write to it failed.
void stop_if_output_lost();

// The dialogue on the standard error stream: the degree, then one line per
// coefficient from the highest power down. Stops with a message of its own
// for a degree that cannot be read and for input that ends too early.
int16_t dialogue_degree();
void dialogue_coefficients(Polynomial p);

// Saves p to ULTIMA.DAT, clears the screen and lists p, as entered.
void echo_polynomial(Polynomial p);

// Removes the factor z^k of the k zero low-order coefficients, then the
// zero leading coefficients; never below degree 0.
void trim_zero_roots(Polynomial& p);

// Shows "Resolvendo...", trims p, builds its reversal q, finds a root and
// writes the report over the status line. Stops when no root is found.
void search_and_report(Polynomial& p, Polynomial& q);
