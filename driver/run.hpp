#pragma once

// The whole run: the dialogue, the echo, the search and the report.

// The whole run, from the degree prompt to the report; returns the exit
// status (0), or stops when anything written to standard output was lost.
// Every stop on the way ends the program where it occurs.
int raiz_run();

// raiz --todas: the same dialogue, read strictly, the same echo, then every
// root in its disk.
int raiz_run_all_roots();

// Writes out what standard output holds, and stops with the output message
// when that or any earlier write to it failed.
void stop_if_output_lost();
