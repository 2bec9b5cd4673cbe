#pragma once

// The environment fp_hold keeps, where <fenv.h> sets it.

#include <fenv.h>

// What fp_hold keeps to give back: the whole environment of <fenv.h>.
struct FpHeld {
    fenv_t env;
};
