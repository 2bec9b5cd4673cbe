// The reader on random texts from a fixed seed, each placed against an
// inaccessible page: every text gives a value or a defined stop, the same in
// process with the traps masked as under the real traps, and the conversion
// of one number agrees with the C library's strtold, where Real is its
// long double.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "real/fpenv.hpp"
#include "support/child.hpp"
#include "support/exact.hpp"
#include "support/interface.hpp"
#include "text/decimal.hpp"
#include "text/parse.hpp"
#include "text/parse_internal.hpp"

namespace {

// Two pages, the second inaccessible. A text is copied so that its
// terminating zero is the last readable byte: reading past it faults at once.
char* guarded_area()
{
    long page = sysconf(_SC_PAGESIZE);
    void* area = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED)
        return nullptr;
    char* base = static_cast<char*>(area);
    if (mprotect(base + page, page, PROT_NONE) != 0)
        return nullptr;
    return base + page;
}

void release_guarded_area(char* guard)
{
    long page = sysconf(_SC_PAGESIZE);
    munmap(guard - page, 2 * page);
}

const char* place_before_guard(char* guard, const std::string& text)
{
    char* at = guard - (text.size() + 1);
    memcpy(at, text.c_str(), text.size() + 1);
    return at;
}

// Mostly the characters the reader gives a meaning to, so that numbers,
// signs, fractions and marks meet; otherwise any byte but zero.
std::string random_text(std::mt19937& gen, const std::string& meaningful)
{
    std::uniform_int_distribution<int> length(0, line_max);
    std::uniform_int_distribution<int> coin(0, 3);
    std::uniform_int_distribution<size_t> pick(0, meaningful.size() - 1);
    std::uniform_int_distribution<int> byte(1, 255);
    std::string text(length(gen), ' ');
    for (char& c : text)
        c = coin(gen) == 0 ? static_cast<char>(byte(gen)) : meaningful[pick(gen)];
    return text;
}

bool has_any(const std::string& text, const char* set)
{
    return text.find_first_of(set) != std::string::npos;
}

// What every value the reader returns must satisfy.
void check_value(const std::string& text, Complex z)
{
    EXPECT_TRUE(std::isfinite(z.re) && std::isfinite(z.im));
    // A line holds at most 100 digits: no part reaches 10^101.
    EXPECT_LT(fabsl(z.re), 1e101L);
    EXPECT_LT(fabsl(z.im), 1e101L);
    if (!has_any(text, "iI")) {
        EXPECT_EQ(z.im, 0.0L);
        EXPECT_FALSE(std::signbit(z.im)) << "an unset part is +0";
    }
    if (!has_any(text, "0123456789iI")) {
        EXPECT_EQ(z.re, 0.0L);
        EXPECT_EQ(z.im, 0.0L);
    }
}

// What a text comes to: a value, or the stop its zero denominator brings.
enum Outcome { value, divide, domain, outcome_count };

// The text read with the traps masked: the flags the traps would have
// answered tell the stop. Both flags raised means two zero denominators of
// different kinds, and only the real trap can tell which came first.
struct MaskedReading {
    Complex z;
    bool divide_raised;
    bool invalid_raised;
    bool overflow_raised;
};

MaskedReading parse_masked(const char* text)
{
    FpHeld saved;
    fp_hold(&saved);
    Complex z = complex_parse(text);
    MaskedReading r = {z, fetestexcept(FE_DIVBYZERO) != 0, fetestexcept(FE_INVALID) != 0,
                       fetestexcept(FE_OVERFLOW) != 0};
    fp_restore(&saved);
    return r;
}

// The text read under the program's traps, in a child, which writes back the
// bytes of its value or dies with the stop.
ChildResult parse_in_child(const char* text)
{
    return run_in_child([text] {
        Complex z = complex_parse(text);
        fwrite(&z.re, sizeof z.re, 1, stdout);
        fwrite(&z.im, sizeof z.im, 1, stdout);
    });
}

Outcome outcome_of(const ChildResult& r)
{
    if (r.status == 0 && r.err.empty())
        return value;
    return r.err == fp_divide_by_zero ? divide : domain;
}

// The child's reading must be the one the masked reading foretold: the same
// value bit for bit, or the same stop and nothing written.
void expect_child_agrees(const char* text, const MaskedReading& masked, Outcome foretold)
{
    ChildResult r = parse_in_child(text);
    ASSERT_NE(r.status, -1) << "killed by a signal";
    if (foretold == value) {
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        ASSERT_EQ(r.out.size(), 2 * sizeof(long double));
        Complex z;
        memcpy(&z.re, r.out.data(), sizeof z.re);
        memcpy(&z.im, r.out.data() + sizeof z.re, sizeof z.im);
        EXPECT_TRUE(same(z, masked.z)) << show(z) << " under the traps, " << show(masked.z)
                                       << " masked";
        return;
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, foretold == divide ? fp_divide_by_zero : fp_domain);
}

// Every text is read in-process with the traps masked. A child reads it again
// under the real traps where the flags cannot tell the stop (both raised),
// and for the first few texts of each outcome, to show that the masked
// reading and the real one agree.
TEST(ComplexParseRandom, EveryByteStringGivesAValueOrADefinedStop)
{
    constexpr int checked_in_child = 25;
    char* guard = guarded_area();
    ASSERT_NE(guard, nullptr);
    std::mt19937 gen(20240604);
    const std::string meaningful = "0123456789/+-.,iI e\t";
    int seen[outcome_count] = {};
    int in_child[outcome_count] = {};
    int both = 0;

    for (int round = 0; round < 3000; round++) {
        std::string text = random_text(gen, meaningful);
        const char* at = place_before_guard(guard, text);
        SCOPED_TRACE(testing::PrintToString(text));

        MaskedReading masked = parse_masked(at);
        EXPECT_FALSE(masked.overflow_raised) << "no quotient of two line values overflows";
        if (masked.divide_raised && masked.invalid_raised) {
            both++;
            ChildResult r = parse_in_child(at);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, "");
            EXPECT_TRUE(r.err == fp_divide_by_zero || r.err == fp_domain) << r.err;
            seen[outcome_of(r)]++;
            continue;
        }
        Outcome foretold = masked.divide_raised ? divide : masked.invalid_raised ? domain : value;
        if (foretold != value) {
            EXPECT_TRUE(has_any(text, "/")) << "only a fraction stops the reading";
        } else {
            check_value(text, masked.z);
        }
        seen[foretold]++;
        if (has_any(text, "/") && in_child[foretold] < checked_in_child) {
            in_child[foretold]++;
            expect_child_agrees(at, masked, foretold);
        }
    }
    // The run must have met every outcome, or it proves little.
    for (int k = 0; k < outcome_count; k++)
        EXPECT_EQ(in_child[k], checked_in_child) << "outcome " << k;
    EXPECT_GT(both, 0);
    release_guarded_area(guard);
}

// The value strtold gives for the longest start of the text of the form
// sign, digits, one point, digits; zero (signed) when it holds no digit.
long double reference_value(const std::string& text)
{
    const char* digits = "0123456789";
    size_t end = text.find_first_of("+-") == 0 ? 1 : 0;
    end = std::min(text.find_first_not_of(digits, end), text.size());
    if (end < text.size() && text[end] == '.')
        end = std::min(text.find_first_not_of(digits, end + 1), text.size());
    std::string cut = text.substr(0, end);
    if (cut.find_first_of(digits) == std::string::npos)
        return cut[0] == '-' ? -0.0L : 0.0L;
    FpHeld saved;
    fp_hold(&saved);
    long double v = strtold(cut.c_str(), nullptr);
    fp_restore(&saved);
    return v;
}

TEST(TextToRealRandom, ConversionStopsWhereTheFormEnds)
{
    char* guard = guarded_area();
    ASSERT_NE(guard, nullptr);
    std::mt19937 gen(7321);
    const std::string meaningful = "0123456789+-.,/ e0123456789..";
    for (int round = 0; round < 3000; round++) {
        std::string text = random_text(gen, meaningful);
        const char* at = place_before_guard(guard, text);
        long double got = decimal_prefix(at, static_cast<int16_t>(strnlen(at, line_max)));
        long double want = reference_value(text);
        EXPECT_EQ(got, want) << testing::PrintToString(text);
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << testing::PrintToString(text);
    }
    release_guarded_area(guard);
}

} // namespace
