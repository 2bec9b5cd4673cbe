#pragma once

#include <cstdint>
#include <string>

#include "real/softreal.hpp"

// The bits as "se:sig" in hexadecimal.
std::string show_bits(SoftReal x);

// h with the bits and flags of every operation on a and b folded in (FNV-1a),
// the same on every machine: where no x87 is at hand, the digest of results
// that were held to the x87 on x86-64 stands for them.
std::uint64_t soft_digest(std::uint64_t h, SoftReal a, SoftReal b);

// SoftReal against the x87 itself: the same operation on the same operands
// in software and on the hardware, with every exception masked and the flags
// read at once, must give the same bits and the same flags.
#if defined(RAIZ_X86)

SoftReal soft_of(long double v);
long double native_of(SoftReal x);

// Every operation SoftReal has on a and b (the unary ones on a), in software
// and on the x87; the mismatches as text, empty when all agree. The traps
// are masked inside and the environment is as before on return.
std::string x87_mismatches(SoftReal a, SoftReal b);

#endif
