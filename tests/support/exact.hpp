#pragma once

#include <string>

#include "complex/complex.hpp"
#include "support/same.hpp"

// Enough digits to tell any two extended values apart.
std::string show(Real x);
std::string show(Complex z);

// A test failure naming the case when got is not want bit for bit.
void expect_same(Real got, Real want, const std::string& name);
void expect_same(Complex got, Complex want, const std::string& name);
