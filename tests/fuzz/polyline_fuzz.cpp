// polyline_read on any line of up to 400 bytes: it refuses within the line
// or gives a polynomial of finite coefficients whose leading one is not
// zero, never raising what the program traps; and a line of coefficients it
// reads gives the same polynomial written again as a sum of terms, each
// coefficient in brackets, the terms in the opposite order.

#include <cstdint>
#include <string>
#include <vector>

#include "check.hpp"
#include "text/polyline.hpp"

namespace {

constexpr size_t line_max = 400;

bool finite(Real x)
{
    return (real_bits_of(x).sign_exponent & real_exponent_bits) != real_exponent_bits;
}

bool is_zero(const Complex& c)
{
    return c.re == real_zero && c.im == real_zero;
}

std::vector<Complex> coefficients(const PolyWork& work)
{
    return std::vector<Complex>(work.poly.coef, work.poly.coef + work.poly.degree + 1);
}

// The runs of characters other than blanks, from the highest power down.
std::vector<std::string> runs_of(const std::string& line)
{
    std::vector<std::string> runs;
    for (size_t at = 0; at < line.size();) {
        while (at < line.size() && polyline_blank(line[at]))
            at++;
        size_t end = at;
        while (end < line.size() && !polyline_blank(line[end]))
            end++;
        if (end > at)
            runs.push_back(line.substr(at, end - at));
        at = end;
    }
    return runs;
}

void check_read(const std::string& line, LineRead r, const PolyWork& work)
{
    FUZZ_CHECK(take_trapped_flags() == 0, "a trapped exception reading %s", line.c_str());
    if (r.fault != LineFault::none) {
        FUZZ_CHECK(r.at <= line.size(), "fault at %zu of %zu", r.at, line.size());
        return;
    }
    FUZZ_CHECK(work.poly.degree >= 0 && work.poly.degree <= polyline_max_power, "degree %d", work.poly.degree);
    FUZZ_CHECK(!is_zero(work.poly.coef[work.poly.degree]), "a zero leading coefficient");
    for (int32_t i = 0; i <= work.poly.degree; i++)
        FUZZ_CHECK(finite(work.poly.coef[i].re) && finite(work.poly.coef[i].im), "coefficient %d not finite", i);
}

// The coefficients written as terms: "(c0)x^0 + (c1)x^1 + (c2)x^2 ...";
// the variable in every term, so that even a constant is a sum of terms.
std::string as_terms(const std::vector<std::string>& runs)
{
    std::string terms;
    for (size_t k = 0; k < runs.size(); k++) {
        size_t power = runs.size() - 1 - k;
        std::string term = "(" + runs[k] + ")x^" + std::to_string(power);
        terms = terms.empty() ? term : term + " + " + terms;
    }
    return terms;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    check_masked_environment();
    take_trapped_flags();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Storage kept from one input to the next, as from line to line.
    static PolyWork work = {{0, nullptr}, 0};
    std::string line(reinterpret_cast<const char*>(data), size < line_max ? size : line_max);
    LineRead r = polyline_read(line.data(), line.size(), work);
    check_read(line, r, work);
    bool terms = line.find_first_of("xz") != std::string::npos;
    if (r.fault != LineFault::none || terms)
        return 0;
    // Values, not bits: a term's coefficient is added to +0, which takes a
    // zero's sign away.
    std::vector<Complex> read = coefficients(work);
    std::string written = as_terms(runs_of(line));
    LineRead again = polyline_read(written.data(), written.size(), work);
    check_read(written, again, work);
    FUZZ_CHECK(again.fault == LineFault::none, "%s refused at %zu as %s", line.c_str(), again.at, written.c_str());
    FUZZ_CHECK(coefficients(work).size() == read.size(), "degree %d for %s", work.poly.degree, written.c_str());
    for (size_t i = 0; i < read.size(); i++)
        FUZZ_CHECK(work.poly.coef[i].re == read[i].re && work.poly.coef[i].im == read[i].im,
                   "coefficient %zu of %s differs as %s", i, line.c_str(), written.c_str());
    return 0;
}
