/*
 * Holds the software arithmetic to the x87: x87_mismatches sends each entry of all_soft_ops
 * through on_x87 and in_software and writes a line for each pair of outcomes that differ.
 * native_of turns the operands into long double and soft_of takes the result back, so that both
 * sides meet as bits and flags.
 */
#include "support/x87_compare.hpp"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned all_flags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW | FE_INEXACT;

// Comparing bits keeps +0 apart from -0 and lets a NaN match the same NaN.
bool same(const SoftOutcome& a, const SoftOutcome& b)
{
    return a.value.sig == b.value.sig && a.value.se == b.value.se && a.flags == b.flags;
}

std::string show(const SoftOutcome& o)
{
    char text[16];
    snprintf(text, sizeof text, " flags %02x", o.flags);
    return show_bits(o.value) + text;
}

const char* op_name(SoftOp op)
{
    // Indexed by the enum's value, so the order must stay that of SoftOp.
    static const char* const names[] = {"+", "-", "*", "/", "sqrt", "floor", "to_double", "==", "<", "<="};
    return names[static_cast<int>(op)];
}

// volatile keeps the compiler from folding or moving anything across the
// reading of the flags.
SoftOutcome on_x87(SoftOp op, SoftReal a, SoftReal b)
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
    feclearexcept(FE_ALL_EXCEPT);
    switch (op) {
    case SoftOp::add: r = x + y; break;
    case SoftOp::sub: r = x - y; break;
    case SoftOp::mul: r = x * y; break;
    case SoftOp::div: r = x / y; break;
    case SoftOp::sqrt: r = sqrtl(x); break;
    case SoftOp::floor: r = floor_function(x); break;
    case SoftOp::to_double:
        // Rounding happens here, with its flags; the way back to long double is exact.
        d = static_cast<double>(x);
        r = d;
        break;
    case SoftOp::eq: t = x == y; is_truth = true; break;
    case SoftOp::lt: t = x < y; is_truth = true; break;
    case SoftOp::le: t = x <= y; is_truth = true; break;
    }
    // Read before soft_of, so the flags are those of the operation.
    unsigned flags = static_cast<unsigned>(fetestexcept(FE_ALL_EXCEPT)) & all_flags;
    if (is_truth)
        return truth_outcome(t, flags);
    return {soft_of(r), flags};
}

} // namespace

SoftReal soft_of(long double v)
{
    SoftReal x;
    memcpy(&x.sig, &v, 8);
    memcpy(&x.se, reinterpret_cast<const char*>(&v) + 8, 2);
    return x;
}

long double native_of(SoftReal x)
{
    long double v;
    // Only ten bytes are copied in; zeroing gives the padding a fixed value.
    memset(&v, 0, sizeof v);
    memcpy(&v, &x.sig, 8);
    memcpy(reinterpret_cast<char*>(&v) + 8, &x.se, 2);
    return v;
}

std::string x87_mismatches(SoftReal a, SoftReal b)
{
    fenv_t saved;
    feholdexcept(&saved);
    std::string found;
    for (SoftOp op : all_soft_ops) {
        SoftOutcome hw = on_x87(op, a, b);
        SoftOutcome sw = in_software(op, a, b);
        if (!same(hw, sw))
            found += show_bits(a) + " " + op_name(op) + " " + show_bits(b) + ": x87 " + show(hw) +
                     ", soft " + show(sw) + "\n";
    }
    // The flags raised here must not fire once the traps are back.
    feclearexcept(FE_ALL_EXCEPT);
    // This also brings back the flags the caller had raised before the call.
    fesetenv(&saved);
    return found;
}
