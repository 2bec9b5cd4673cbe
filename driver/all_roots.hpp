#pragma once

// Every root of the polynomial, each in a disk, and their table: what
// raiz --todas reports.

#include "poly/poly.hpp"

// Shows "Resolvendo...", finds every root of p as entered and writes the
// table of their disks, and the time taken, over the status line.
void all_roots_and_report(Polynomial p);
