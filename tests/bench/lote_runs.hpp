#pragma once

// The batch mode where scripts use it: 10,000 random polynomials of degree
// 10 through one pipe, against a Python loop that calls numpy.roots on the
// same lines and writes the same fields (Debian's /usr/bin/python3 with
// python3-numpy), one run each; and one line of degree 2000 alone. False
// when a run ends otherwise than expected, the two disagree on a root,
// raiz is not at least 3 times faster than the loop, or the degree-2000
// line passes its limit.
bool report_lote_runs(const char* binary);
