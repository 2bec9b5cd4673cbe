#pragma once

// Times whole runs of the program at degrees 32767 and 8000, dense with the
// root at the start and dense fractions, against the I/O floor of the same
// bytes, and prints the ratios with the peak resident memory. False when a run ends otherwise
// than expected, a ratio passes its limit or a degree-32767 run's peak is not
// under 16 MiB.
bool report_whole_runs(const char* binary);

// The degree-32767 runs with the software type's program: false when one
// takes 2 s or more or ends otherwise than expected.
bool report_soft_whole_runs(const char* binary);
