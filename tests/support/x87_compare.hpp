#pragma once

#include <string>

#include "platform/softreal.hpp"

// SoftReal against the x87 itself: the same operation on the same operands
// in software and on the hardware, with every exception masked and the flags
// read at once, must give the same bits and the same flags.
// The bits as "se:sig" in hexadecimal.
std::string show_bits(SoftReal x);

#if defined(__x86_64__) || defined(__i386__)

SoftReal soft_of(long double v);
long double native_of(SoftReal x);

// Every operation SoftReal has on a and b (the unary ones on a), in software
// and on the x87; the mismatches as text, empty when all agree. The traps
// are masked inside and the environment is as before on return.
std::string x87_mismatches(SoftReal a, SoftReal b);

#endif
