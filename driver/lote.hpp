#pragma once

// The batch mode: many polynomials from standard input, every root of each
// on standard output in a form scripts read.

// Reads standard input one polynomial a line (text/polyline.hpp), blank
// lines and lines starting with "#" left out, and writes for each one line
// per root or cluster, tab-separated:
//   LINE  K  RE  IM  RADIUS  MULT
// the input line's number, the index from 1, the centre's parts with 21
// significant digits, the radius with 3 and the multiplicity. The lines of
// one polynomial go out together, as soon as it is solved. A line that
// cannot be read gives nothing there and a message on standard error that
// names its line and column. Returns the exit status: 0 when every line was
// solved, 1 when any was refused; output that cannot be written is the
// output stop.
int lote_run();
