#include "real/fpstop.hpp"

// WebAssembly has no floating-point traps and emscripten no signals: the
// software type checks its own operations and stops there.
void fp_stop_on_traps()
{
}
