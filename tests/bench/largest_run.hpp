#pragma once

// Starts the program at degree 32767 with piped input and its output sent to
// /dev/null, and prints the run's time and peak resident memory. False when
// the run fails or its peak is not under 16 MiB.
bool report_whole_run(const char* binary);
