#pragma once

#include <fenv.h>

// What fp_hold keeps to give back: the whole environment of <fenv.h>.
struct FpHeld {
    fenv_t env;
};
