// The batch mode's roots against a reference worked out to 50 digits
// elsewhere (mpmath's polyroots, through Debian's /usr/bin/python3): every
// reference root in a disk, each disk holding as many as its multiplicity.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "support/files.hpp"
#include "support/program.hpp"
#include "support/shell.hpp"

namespace {

// Reads the polynomials (one Python list of (re, im) pairs a line, from the
// highest power down) and raiz's lines, and says "ok" when every reference
// root lies in exactly as many disks' counts as they claim.
const char reference_check[] = R"(import sys
import mpmath
mpmath.mp.dps = 50
polys = [eval(line) for line in open(sys.argv[1])]
disks = {}
for line in open(sys.argv[2]):
    n, k, re, im, radius, mult = line.split("\t")
    disks.setdefault(int(n), []).append((mpmath.mpc(mpmath.mpf(re), mpmath.mpf(im)), mpmath.mpf(radius), int(mult)))
bad = []
for n, coefs in enumerate(polys, 1):
    c = [mpmath.mpc(mpmath.mpf(a[0]) / a[1], mpmath.mpf(b[0]) / b[1]) for a, b in coefs]
    roots = mpmath.polyroots(c, maxsteps=400, extraprec=400)
    mine = disks.get(n, [])
    if sum(m for _, _, m in mine) != len(roots):
        bad.append("line %d: multiplicities add up to %d, not %d" % (n, sum(m for _, _, m in mine), len(roots)))
    for centre, radius, mult in mine:
        held = sum(1 for z in roots if abs(z - centre) <= radius)
        if held != mult:
            bad.append("line %d: a disk of %d holds %d reference roots" % (n, mult, held))
    for z in roots:
        if not any(abs(z - centre) <= radius for centre, radius, _ in mine):
            bad.append("line %d: a reference root in no disk: %s" % (n, mpmath.nstr(z, 25)))
print("\n".join(bad) if bad else "ok")
)";

// A coefficient part that binary holds exactly, m / 2^k, as raiz reads it
// and as the reference's (numerator, denominator).
struct Part {
    std::string text;
    std::string pair;
};

Part random_part(std::mt19937_64& random)
{
    long long m = static_cast<long long>(random() % 2001) - 1000;
    long long d = 1LL << (random() % 8);
    return {std::to_string(m) + "/" + std::to_string(d), "(" + std::to_string(m) + ", " + std::to_string(d) + ")"};
}

TEST(LoteReference, RandomPolynomialsRootsInTheirDisks)
{
    std::mt19937_64 random(0x5EED25);
    std::string lines, pairs;
    for (int p = 0; p < 24; p++) {
        int degree = 1 + static_cast<int>(random() % 40);
        std::string line, list = "[";
        for (int i = 0; i <= degree; i++) {
            Part re = random_part(random), im = random_part(random);
            if (i == 0 && re.text.rfind("0/", 0) == 0)
                re = {"1", "(1, 1)"}; // a nonzero leading coefficient
            line += (i == 0 ? "" : " ") + re.text + (im.text[0] == '-' ? "" : "+") + im.text + "i";
            list += (i == 0 ? "" : ", ") + std::string("(") + re.pair + ", " + im.pair + ")";
        }
        lines += line + "\n";
        pairs += list + "]\n";
    }
    std::string dir = make_temp_dir("raiz-lote-reference");
    write_file(dir + "/lines", lines);
    write_file(dir + "/pairs", pairs);
    write_file(dir + "/check.py", reference_check);
    std::string run = program_command(shell_quoted(RAIZ_BINARY)) + " --lote < " + shell_quoted(dir + "/lines") +
                      " > " + shell_quoted(dir + "/roots");
    ASSERT_EQ(system(run.c_str()), 0) << run;
    std::string check = "/usr/bin/python3 " + shell_quoted(dir + "/check.py") + " " + shell_quoted(dir + "/pairs") +
                        " " + shell_quoted(dir + "/roots") + " 2>&1";
    EXPECT_EQ(shell(check), "ok\n");
    remove_tree(dir);
}

} // namespace
