#pragma once

// Every operation SoftReal has, in software with its flags: the one list
// that the digest folds and that the x87 comparison holds to the hardware.

#include <cstdint>
#include <string>

#include "real/softreal.hpp"

enum class SoftOp { add, sub, mul, div, sqrt, floor, to_double, eq, lt, le };

inline constexpr SoftOp all_soft_ops[] = {SoftOp::add,   SoftOp::sub,       SoftOp::mul, SoftOp::div,
                                          SoftOp::sqrt,  SoftOp::floor,     SoftOp::to_double,
                                          SoftOp::eq,    SoftOp::lt,        SoftOp::le};

// What one operation gave: its bits (a truth value as 0 or 1) and its flags.
struct SoftOutcome {
    SoftReal value;
    unsigned flags;
};

SoftOutcome truth_outcome(bool b, unsigned flags);

// The operation on a and b (the unary ones on a).
SoftOutcome in_software(SoftOp op, SoftReal a, SoftReal b);

// The bits as "se:sig" in hexadecimal.
std::string show_bits(SoftReal x);

// h with the bits and flags of every operation on a and b folded in (FNV-1a),
// the same on every machine: where no x87 is at hand, the digest of results
// that were held to the x87 on x86-64 stands for them.
std::uint64_t soft_digest(std::uint64_t h, SoftReal a, SoftReal b);
