/*
 * Makes three deliberate errors, a read past a block, a use after free and a signed overflow, each
 * in a child process of its own. The parent then checks how the child ended and what it wrote to
 * standard error.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "support/child.hpp"
#include "support/opaque.hpp"

// The sanitized build's own: a sanitizer finding can never pass for one of
// the program's stops, which end with 1.

namespace {

constexpr int finding_status = 70;

struct FindingCase {
    const char* name;
    void (*body)();
    const char* report;
};

TEST(Sanitizers, FindingsEndWithTheirOwnStatus)
{
    const FindingCase cases[] = {
        {"read past a block",
         [] {
             char* volatile block = static_cast<char*>(calloc(opaque(size_t{4}), 1));
             // calloc gave 4 bytes, indexes 0 to 3, so index 4 is the first byte past the block.
             volatile char c = block[opaque(size_t{4})];
             (void)c;
         },
         "heap-buffer-overflow"},
        {"use after free",
         [] {
             char* volatile block = static_cast<char*>(calloc(opaque(size_t{4}), 1));
             free(block);
             volatile char c = block[opaque(size_t{0})];
             (void)c;
         },
         "heap-use-after-free"},
        {"signed overflow",
         [] {
             // The volatile result keeps the addition from being dropped as unused.
             volatile int r = opaque(INT_MAX) + opaque(1);
             (void)r;
         },
         "signed integer overflow"},
    };
    for (const FindingCase& c : cases) {
        ChildResult r = run_in_child(c.body);
        EXPECT_EQ(r.status, finding_status) << c.name;
        EXPECT_NE(r.err.find(c.report), std::string::npos) << c.name << ": " << r.err;
    }
}

} // namespace
