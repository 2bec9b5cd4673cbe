#include <gtest/gtest.h>

#include "real/fpenv.hpp"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The suite runs under the program's own floating-point environment, so
    // every exact comparison sees the program's arithmetic and traps.
    fp_setup();
    return RUN_ALL_TESTS();
}
