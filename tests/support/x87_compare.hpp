#pragma once

// SoftReal against the x87 itself: the same operation on the same operands
// in software and on the hardware, with every exception masked and the flags
// read at once, must give the same bits and the same flags. Built where long
// double is the x87 format.

#include <string>

#include "real/softreal.hpp"
#include "support/soft_ops.hpp"

// The same bits as the other type.
SoftReal soft_of(long double v);
long double native_of(SoftReal x);

// Every operation SoftReal has on a and b (the unary ones on a), in software
// and on the x87; the mismatches as text, empty when all agree. The traps
// are masked inside and the environment is as before on return.
std::string x87_mismatches(SoftReal a, SoftReal b);
