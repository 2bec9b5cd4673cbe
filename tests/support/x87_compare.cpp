/*
 * Runs the same operations on the same bits through the soft_ functions and through the x87, and
 * tells where the results or flags differ; it also folds the software results into a hash.
 * in_software and on_x87 both give an Outcome with <cfenv> flags, so same can compare the two
 * directly. soft_digest uses the software side alone and is built without RAIZ_X86 too, while the
 * hardware side needs it.
 */
#include "support/x87_compare.hpp"

#include <cfenv>
#include <cstdio>

namespace {

// What one operation gave: its bits (a truth value as 0 or 1) and its flags.
struct Outcome {
    SoftReal value;
    unsigned flags;
};

// A truth value travels in the value's bits, so comparing, showing and hashing need no case of
// their own for it.
Outcome truth(bool b, unsigned flags)
{
    return {{b, 0}, flags};
}

// op_name uses the position here as an index, so a new operation goes into its table at the same
// place, and into all_ops.
enum class Op { add, sub, mul, div, sqrt, floor, to_double, eq, lt, le };

// The order is part of the digest: each fold starts from the hash the last one left, so moving an
// entry changes the result.
constexpr Op all_ops[] = {Op::add,   Op::sub,       Op::mul, Op::div, Op::sqrt,
                          Op::floor, Op::to_double, Op::eq,  Op::lt,  Op::le};

Outcome in_software(Op op, SoftReal a, SoftReal b)
{
    unsigned flags = 0;
    SoftReal r{};
    bool t = false;
    switch (op) {
    case Op::add: r = soft_add(a, b, flags); break;
    case Op::sub: r = soft_sub(a, b, flags); break;
    case Op::mul: r = soft_mul(a, b, flags); break;
    case Op::div: r = soft_div(a, b, flags); break;
    case Op::sqrt: r = soft_sqrt(a, flags); break;
    case Op::floor: r = soft_floor(a, flags); break;
    case Op::to_double: r = soft_round_to_double(a, flags); break;
    case Op::eq: t = soft_eq(a, b, flags); return truth(t, flags);
    case Op::lt: t = soft_lt(a, b, flags); return truth(t, flags);
    case Op::le: t = soft_le(a, b, flags); return truth(t, flags);
    }
    return {r, flags};
}

// The flags in an order of their own: <cfenv>'s values differ by machine.
unsigned portable_flags(unsigned flags)
{
    // Invalid becomes bit 0 and inexact bit 4, so the two together give 17 on every machine.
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
    // Shifting takes the low byte first whatever the machine's byte order: 0x1234 in two bytes
    // folds 0x34, then 0x12.
    for (int i = 0; i < bytes; i++) {
        h ^= (value >> (8 * i)) & 0xFF;
        h *= 0x100000001B3ull;
    }
    return h;
}

} // namespace

std::string show_bits(SoftReal x)
{
    char text[32];
    // 1.0 reads "3fff:8000000000000000"; the text takes 21 characters and its end.
    snprintf(text, sizeof text, "%04x:%016llx", x.se, static_cast<unsigned long long>(x.sig));
    return text;
}

std::uint64_t soft_digest(std::uint64_t h, SoftReal a, SoftReal b)
{
    for (Op op : all_ops) {
        Outcome o = in_software(op, a, b);
        h = fold(h, o.value.sig, 8);
        h = fold(h, o.value.se, 2);
        h = fold(h, portable_flags(o.flags), 1);
    }
    return h;
}

#if defined(RAIZ_X86)

#include <cmath>
#include <cstring>

namespace {

constexpr unsigned all_flags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW | FE_INEXACT;

// Bits are compared, not numbers: as numbers, +0 would equal -0 and a NaN would differ from
// itself.
bool same(const Outcome& a, const Outcome& b)
{
    return a.value.sig == b.value.sig && a.value.se == b.value.se && a.flags == b.flags;
}

std::string show(const Outcome& o)
{
    char text[16];
    snprintf(text, sizeof text, " flags %02x", o.flags);
    return show_bits(o.value) + text;
}

const char* op_name(Op op)
{
    static const char* const names[] = {"+", "-", "*", "/", "sqrt", "floor", "to_double", "==", "<", "<="};
    return names[static_cast<int>(op)];
}

// volatile keeps the compiler from folding or moving anything across the
// reading of the flags.
Outcome on_x87(Op op, SoftReal a, SoftReal b)
{
    volatile long double x = native_of(a);
    volatile long double y = native_of(b);
    volatile long double r = 0;
    volatile double d;
    volatile bool t = false;
    bool is_truth = false;
    // C's floor, which raises no inexact: called, never expanded inline (g++
    // expands it into a frndint that does raise it).
    static long double (*volatile const floor_function)(long double) = floorl;
    // Cleared once the operands are ready, so that the flags read below come from the operation
    // alone.
    feclearexcept(FE_ALL_EXCEPT);
    switch (op) {
    case Op::add: r = x + y; break;
    case Op::sub: r = x - y; break;
    case Op::mul: r = x * y; break;
    case Op::div: r = x / y; break;
    case Op::sqrt: r = sqrtl(x); break;
    case Op::floor: r = floor_function(x); break;
    case Op::to_double:
        // The conversion to double does the rounding and raises its flags; widening the result
        // back is exact.
        d = static_cast<double>(x);
        r = d;
        break;
    case Op::eq: t = x == y; is_truth = true; break;
    case Op::lt: t = x < y; is_truth = true; break;
    case Op::le: t = x <= y; is_truth = true; break;
    }
    unsigned flags = static_cast<unsigned>(fetestexcept(FE_ALL_EXCEPT)) & all_flags;
    if (is_truth)
        return truth(t, flags);
    return {soft_of(r), flags};
}

} // namespace

SoftReal soft_of(long double v)
{
    SoftReal x;
    // The x87 format holds the significand in bytes 0 to 7 and the sign with the exponent in bytes
    // 8 and 9; what follows is padding.
    memcpy(&x.sig, &v, 8);
    memcpy(&x.se, reinterpret_cast<const char*>(&v) + 8, 2);
    return x;
}

long double native_of(SoftReal x)
{
    long double v;
    memset(&v, 0, sizeof v);
    memcpy(&v, &x.sig, 8);
    memcpy(reinterpret_cast<char*>(&v) + 8, &x.se, 2);
    return v;
}

std::string x87_mismatches(SoftReal a, SoftReal b)
{
    fenv_t saved;
    // Saves the environment, clears the flags and masks the traps, so that an operation such as
    // 1/0 sets a flag and does not stop the test.
    feholdexcept(&saved);
    std::string found;
    for (Op op : all_ops) {
        Outcome hw = on_x87(op, a, b);
        Outcome sw = in_software(op, a, b);
        if (!same(hw, sw))
            found += show_bits(a) + " " + op_name(op) + " " + show_bits(b) + ": x87 " + show(hw) +
                     ", soft " + show(sw) + "\n";
    }
    // The flags raised here must not fire once the traps are back.
    feclearexcept(FE_ALL_EXCEPT);
    fesetenv(&saved);
    return found;
}

#endif
