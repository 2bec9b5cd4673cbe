/*
 * Prints values with enough digits to tell them apart and compares them through same, so that a
 * mismatch names its case and shows both values while the test goes on.
 */
#include "support/exact.hpp"

#include <gtest/gtest.h>

#include "real/realtext.hpp"

std::string show(Real x)
{
    // 21 significant digits tell any two extended values apart.
    char buf[64];
    real_exponent(buf, sizeof buf, 0, 20, x);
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
