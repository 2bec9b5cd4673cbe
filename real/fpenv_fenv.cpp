#include "real/fpenv.hpp"

#include <fenv.h>

// Here the floating-point unit does not trap; the software type checks its
// own operations.
void fp_start_environment()
{
    fesetround(FE_TONEAREST);
    feclearexcept(FE_ALL_EXCEPT);
}

void fp_hold(FpHeld* saved)
{
    feholdexcept(&saved->env);
}

void fp_restore(const FpHeld* saved)
{
    // Flags raised on purpose inside the held region must not fire later.
    feclearexcept(FE_ALL_EXCEPT);
    fesetenv(&saved->env);
}
