// The listing on standard output: rows wrapped to the width, each row one
// write, the same bytes whether the texts are formed as it goes or held.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "text/file.hpp"
#include "text/format.hpp"
#include "text/listing.hpp"
#include "text/parse.hpp"
#include "support/real_literal.hpp"

namespace {

std::string listed(std::vector<Complex> highest_first, int16_t width)
{
    std::vector<Complex> coef(highest_first.rbegin(), highest_first.rend());
    Polynomial p = {static_cast<int16_t>(coef.size() - 1), coef.data()};
    testing::internal::CaptureStdout();
    poly_list(p, width, 4);
    return testing::internal::GetCapturedStdout();
}

// A 77-character text (40 + "-" + 35 + "i") and a 76-character one; the
// imaginary magnitudes are doubles, the real part is not.
const Complex text_77 = Complex{pow2(116) + pow2(60), -(pow2(116) + pow2(60))};
const char text_77_digits[] =
    "83076749736557243209409445874368512.0000-83076749736557242056487941267521536i";
const Complex text_76 = Complex{pow2(116) + pow2(60), -pow2(110)};
const char text_76_digits[] =
    "83076749736557243209409445874368512.0000-1298074214633706907132624082305024i";

struct ListCase {
    const char* name;
    std::vector<Complex> coef;
    std::string want;
};

TEST(PolyList, Width78)
{
    const Complex t14 = Complex{2.5_r, 3.25_r}; // "2.5000+3.2500i", 14 characters
    const std::string item = "  2.5000+3.2500i";
    const ListCase cases[] = {
        {"degree 2",
         {Complex{1_r, 0_r}, Complex{-3_r, 2_r}, Complex{2.5_r, 0_r}},
         "  1  -3+2i  2.5000"},
        {"degree 0", {Complex{0_r, -1_r}}, "  -i"},
        {"four 14-character texts fit", {t14, t14, t14, t14}, item + item + item + item},
        {"the fifth wraps", {t14, t14, t14, t14, t14}, item + item + item + item + "\n" + item},
        {"the count restarts at 16, so the next line holds four again",
         {t14, t14, t14, t14, t14, t14, t14, t14, t14},
         item + item + item + item + "\n" + item + item + item + item + "\n" + item},
        {"a first text of 76 characters fits", {text_76}, std::string("  ") + text_76_digits},
        {"a first text of 77 characters is preceded by a line feed",
         {text_77},
         std::string("\n  ") + text_77_digits},
        {"after a long text the count restarts at its length",
         {text_77, Complex{1_r, 0_r}},
         std::string("\n  ") + text_77_digits + "\n  1"},
    };
    for (const ListCase& c : cases)
        EXPECT_EQ(listed(c.coef, 78), c.want) << c.name;
}

// Rows are formed in a buffer of 512 bytes; a row that outgrows it, at a
// width far past the screen's, still comes out whole and in order.
TEST(PolyList, RowsLongerThanTheRowBuffer)
{
    const Complex t14 = Complex{2.5_r, 3.25_r};
    const std::string item = "  2.5000+3.2500i";
    // 16 bytes an item: 32 of them fill the buffer exactly.
    for (size_t count : {31u, 32u, 33u, 65u, 255u, 2047u, 2048u, 2049u}) {
        std::vector<Complex> coef(count, t14);
        std::string want;
        for (size_t k = 0; k < count; k++)
            want += (k > 0 && k % 2047 == 0 ? "\n" : "") + item;
        EXPECT_EQ(listed(coef, 32767), want) << count << " items";
    }
}

// Every write(2) that body makes to an unbuffered standard output, in a
// child, each kept apart: a packet socket keeps the writes' boundaries.
std::vector<std::string> writes_of(const std::function<void()>& body)
{
    int sv[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sv), 0);
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(sv[0]);
        dup2(sv[1], STDOUT_FILENO);
        setvbuf(stdout, nullptr, _IONBF, 0);
        body();
        _exit(0);
    }
    close(sv[1]);
    std::vector<std::string> writes;
    char packet[65536];
    ssize_t n;
    while ((n = recv(sv[0], packet, sizeof packet, 0)) > 0)
        writes.emplace_back(packet, static_cast<size_t>(n));
    close(sv[0]);
    waitpid(pid, nullptr, 0);
    return writes;
}

// The rows of a listing: each starts at the line feed that opens it.
std::vector<std::string> rows_of(const std::string& listing)
{
    std::vector<std::string> rows;
    size_t start = 0;
    while (start < listing.size()) {
        size_t end = listing.find('\n', start + 1);
        end = end == std::string::npos ? listing.size() : end;
        rows.push_back(listing.substr(start, end - start));
        start = end;
    }
    return rows;
}

// Each row of the listing is one write, whether the listing forms its texts
// as it goes or lists the texts held from the file's writing; both give
// the same bytes.
TEST(PolyList, EachRowOneWriteAlsoFromHeldTexts)
{
    const Complex t14 = Complex{2.5_r, 3.25_r};
    const std::vector<std::vector<Complex>> polys = {
        {Complex{1_r, 0_r}, Complex{-3_r, 2_r}, Complex{2.5_r, 0_r}},
        std::vector<Complex>(9, t14),
        {text_77, Complex{1_r, 0_r}, text_76, Complex{0_r, -1_r}},
        std::vector<Complex>(1000, Complex{-1_r / 3_r, 0.125_r}),
    };
    for (const std::vector<Complex>& highest_first : polys) {
        std::vector<Complex> coef(highest_first.rbegin(), highest_first.rend());
        Polynomial p = {static_cast<int16_t>(coef.size() - 1), coef.data()};
        std::string want = listed(highest_first, 78);
        std::vector<std::string> rows = rows_of(want);
        EXPECT_EQ(writes_of([&] { poly_list(p, 78, 4); }), rows) << coef.size();
        EXPECT_EQ(writes_of([&] {
                      HeldListing held;
                      if (!listing_hold(held, p.degree + 1, 78))
                          return;
                      for (int16_t i = p.degree; i >= 0; i--) {
                          char t[complex_text_size];
                          listing_add(held, t, complex_format(p.coef[i], t, 4));
                      }
                      listing_write(held);
                      listing_release(held);
                  }),
                  rows)
            << coef.size();
    }
}

TEST(PolyList, WholeLinesThroughReaderAndWriter)
{
    struct Run {
        const char* name;
        std::vector<const char*> lines;
        std::string want;
    };
    const Run runs[] = {
        {"notation mix", {"2i-3", " 1 - i", "i/2", "1/2i"}, "  -3+2i  1-i  0  0.5000i"},
        {"whole test on the doubles",
         {"1", "-2000000000000000000000000", "-19", "33.508611", "18", "7000000000000000000",
          "-9000000000000000", "-19", "-6+i4"},
         "  1  -2000000000000000000000000.0000  -19  33.5086  18  7000000000000000000\n"
         "  -9000000000000000  -19  -6+4i"},
        {"two texts of 33 characters a line",
         {"1000000000.25-10000000000.5i", "1000000001.25-10000000001.5i",
          "1000000002.25-10000000002.5i", "1000000003.25-10000000003.5i",
          "1000000004.25-10000000004.5i"},
         "  1000000000.2500-10000000000.5000i  1000000001.2500-10000000001.5000i\n"
         "  1000000002.2500-10000000002.5000i  1000000003.2500-10000000003.5000i\n"
         "  1000000004.2500-10000000004.5000i"},
    };
    for (const Run& r : runs) {
        std::vector<Complex> coef;
        for (const char* line : r.lines)
            coef.push_back(complex_parse(line));
        EXPECT_EQ(listed(coef, 78), r.want) << r.name;
    }
}

} // namespace
