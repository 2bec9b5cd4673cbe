#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "support/child.hpp"
#include "platform/fpenv.hpp"
#include "text/parse.hpp"

namespace {

const char divide_stop[] = "Floating point error: Divide by 0.\n";
const char domain_stop[] = "Floating point error: Domain.\n";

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

// A fraction may divide by zero, which ends the process: such texts are read
// in a child, which writes back the bytes of its value or dies with the stop.
ChildResult parse_in_child(const char* text)
{
    return run_in_child([text] {
        Complex z = complex_parse(text);
        fwrite(&z, sizeof z, 1, stdout);
    });
}

TEST(ComplexParseFuzz, EveryByteStringGivesAValueOrADefinedStop)
{
    char* guard = guarded_area();
    ASSERT_NE(guard, nullptr);
    std::mt19937 gen(20240604);
    const std::string meaningful = "0123456789/+-.,iI e\t";
    int values = 0, divide_stops = 0, domain_stops = 0;

    for (int round = 0; round < 3000; round++) {
        std::string text = random_text(gen, meaningful);
        const char* at = place_before_guard(guard, text);
        SCOPED_TRACE(testing::PrintToString(text));

        if (!has_any(text, "/")) {
            check_value(text, complex_parse(at));
            continue;
        }
        ChildResult r = parse_in_child(at);
        ASSERT_NE(r.status, -1) << "killed by a signal";
        if (r.status == 0) {
            ASSERT_EQ(r.out.size(), sizeof(Complex));
            EXPECT_EQ(r.err, "");
            Complex z;
            memcpy(&z, r.out.data(), sizeof z);
            check_value(text, z);
            values++;
        } else {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, "");
            EXPECT_TRUE(r.err == divide_stop || r.err == domain_stop) << r.err;
            divide_stops += r.err == divide_stop;
            domain_stops += r.err == domain_stop;
        }
    }
    // The run must have met every outcome, or it proves little.
    EXPECT_GT(values, 0);
    EXPECT_GT(divide_stops, 0);
    EXPECT_GT(domain_stops, 0);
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
    fenv_t saved;
    fp_hold(&saved);
    long double v = strtold(cut.c_str(), nullptr);
    fp_restore(&saved);
    return v;
}

TEST(TextToRealFuzz, ConversionStopsWhereTheFormEnds)
{
    char* guard = guarded_area();
    ASSERT_NE(guard, nullptr);
    std::mt19937 gen(7321);
    const std::string meaningful = "0123456789+-.,/ e0123456789..";
    for (int round = 0; round < 3000; round++) {
        std::string text = random_text(gen, meaningful);
        const char* at = place_before_guard(guard, text);
        long double got = text_to_real(at);
        long double want = reference_value(text);
        EXPECT_EQ(got, want) << testing::PrintToString(text);
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << testing::PrintToString(text);
    }
    release_guarded_area(guard);
}

} // namespace
