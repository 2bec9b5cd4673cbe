#pragma once

// The search for a root, with its status line, and its report.

#include "poly/poly.hpp"

// Shows "Resolvendo...", trims p, builds its reversal q, finds a root and
// writes the report over the status line. Stops when no root is found.
void search_and_report(Polynomial& p, Polynomial& q);
