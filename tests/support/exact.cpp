#include "support/exact.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "platform/fpenv.hpp"
#include "support/literal.hpp"

std::string show(Real x)
{
    // Formatting may raise flags of its own; keep them away from the traps.
    FpHeld saved;
    fp_hold(&saved);
    char buf[64];
    snprintf(buf, sizeof buf, "%.21Lg", long_double_of(x));
    fp_restore(&saved);
    return buf;
}

std::string show(Complex z)
{
    return show(z.re) + " " + show(z.im) + "i";
}

void expect_same(Real got, Real want, const std::string& name)
{
    EXPECT_TRUE(same(got, want)) << name << ": " << show(got) << " instead of " << show(want);
}

void expect_same(Complex got, Complex want, const std::string& name)
{
    EXPECT_TRUE(same(got, want)) << name << ": " << show(got) << " instead of " << show(want);
}
