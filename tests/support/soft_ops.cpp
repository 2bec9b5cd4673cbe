/*
 * Runs an operation of the software type chosen by its SoftOp and pairs the result with the
 * exception flags it raised. soft_digest folds the outcomes of all_soft_ops on one pair into a
 * running hash, with the flags renumbered so that digests from different machines can be compared.
 */
#include "support/soft_ops.hpp"

#include <cfenv>
#include <cinttypes>
#include <cstdio>

namespace {

// The flags in an order of their own: <cfenv>'s values differ by machine.
unsigned portable_flags(unsigned flags)
{
    // Overflow with inexact becomes 1 << 2 | 1 << 4, which is 20.
    const unsigned order[] = {FE_INVALID, FE_DIVBYZERO, FE_OVERFLOW, FE_UNDERFLOW, FE_INEXACT};
    unsigned bits = 0;
    for (unsigned i = 0; i < 5; i++)
        if (flags & order[i])
            bits |= 1u << i;
    return bits;
}

// FNV-1a, a byte at a time.
std::uint64_t fold(std::uint64_t h, std::uint64_t value, int bytes)
{
    // Shifting takes the low byte first, whatever the machine's byte order.
    for (int i = 0; i < bytes; i++) {
        h ^= (value >> (8 * i)) & 0xFF;
        h *= 0x100000001B3ull;
    }
    return h;
}

} // namespace

SoftOutcome truth_outcome(bool b, unsigned flags)
{
    // The truth value sits in the significand, so a comparison is hashed like a number.
    return {{b, 0}, flags};
}

SoftOutcome in_software(SoftOp op, SoftReal a, SoftReal b)
{
    unsigned flags = 0;
    SoftReal r{};
    bool t = false;
    switch (op) {
    case SoftOp::add: r = soft_add(a, b, flags); break;
    case SoftOp::sub: r = soft_sub(a, b, flags); break;
    case SoftOp::mul: r = soft_mul(a, b, flags); break;
    case SoftOp::div: r = soft_div(a, b, flags); break;
    case SoftOp::sqrt: r = soft_sqrt(a, flags); break;
    case SoftOp::floor: r = soft_floor(a, flags); break;
    case SoftOp::to_double: r = soft_round_to_double(a, flags); break;
    case SoftOp::eq: t = soft_eq(a, b, flags); return truth_outcome(t, flags);
    case SoftOp::lt: t = soft_lt(a, b, flags); return truth_outcome(t, flags);
    case SoftOp::le: t = soft_le(a, b, flags); return truth_outcome(t, flags);
    }
    return {r, flags};
}

std::string show_bits(SoftReal x)
{
    char text[32];
    snprintf(text, sizeof text, "%04x:%016" PRIx64, x.se, x.sig);
    return text;
}

std::uint64_t soft_digest(std::uint64_t h, SoftReal a, SoftReal b)
{
    // The order of all_soft_ops is part of the digest, as each step starts from the last hash.
    for (SoftOp op : all_soft_ops) {
        SoftOutcome o = in_software(op, a, b);
        h = fold(h, o.value.sig, 8);
        h = fold(h, o.value.se, 2);
        h = fold(h, portable_flags(o.flags), 1);
    }
    return h;
}
