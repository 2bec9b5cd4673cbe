// raiz --todas in whole runs: each kind of line the strict reading refuses
// gives its message and the same prompt again, the earlier lines standing;
// the lines it reads; and a dense polynomial past the dialogue's reach.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/interface.hpp"
#include "support/whole_run.hpp"

namespace {

RunSetup with_all_roots()
{
    RunSetup setup;
    setup.arguments = {"--todas"};
    return setup;
}

const RunSetup all_roots = with_all_roots();

std::string refused(const std::string& line, const std::string& why)
{
    return "Coeficiente recusado: \"" + line + "\": " + why + "\n";
}

std::string not_understood(const std::string& line, const std::string& what, int column)
{
    return refused(line, "não entendo " + what + " na coluna " + std::to_string(column) + ".");
}

struct RefusedRow {
    const char* name;
    std::string line;
    std::string message;
};

// z - 1 after a refused first line: the message, the prompt of the same
// degree again, and the polynomial of the lines read.
TEST(AllRootsEntry, EachRefusalAsksAgain)
{
    const std::string too_long = "1" + std::string(200, ' ');
    const RefusedRow rows[] = {
        {"a variable", "2x", not_understood("2x", "\"x\"", 2)},
        {"a power", "x^2", not_understood("x^2", "\"x\"", 1)},
        {"a caret after a number", "2^3", not_understood("2^3", "\"^\"", 2)},
        {"j for i", "1+2j", not_understood("1+2j", "\"j\"", 4)},
        {"brackets", "(2)", not_understood("(2)", "\"(\"", 1)},
        {"a second number", "1 2", not_understood("1 2", "\"2\"", 3)},
        {"two real parts", "1+2", not_understood("1+2", "\"+\"", 2)},
        {"the typographic minus",
         "\xe2\x88\x92"
         "3",
         not_understood("\xe2\x88\x92"
                        "3",
                        "\"\xe2\x88\x92\"", 1)},
        {"a superscript", "2\xc2\xb2", not_understood("2\xc2\xb2", "\"\xc2\xb2\"", 2)},
        {"two separators", "1.234,5", not_understood("1.234,5", "\",\"", 6)},
        {"a control character", "1\x01", not_understood("1?", "o byte 0x01", 2)},
        {"a byte that starts no character", "1\xff", not_understood("1\xff", "o byte 0xFF", 2)},
        {"an exponent without digits", "1e", refused("1e", "o número termina incompleto.")},
        {"a fraction without a denominator", "3/", refused("3/", "o número termina incompleto.")},
        {"beyond the largest value", "1e5000",
         refused("1e5000", "passa do maior valor de 80 bits (cerca de 1,19e4932).")},
        {"a zero denominator", "1/0", refused("1/0", "o denominador é zero.")},
        {"an empty line", "",
         "Coeficiente recusado: linha vazia (um coeficiente nulo se escreve 0).\n"},
        {"a line of blanks", "   ",
         "Coeficiente recusado: linha vazia (um coeficiente nulo se escreve 0).\n"},
        {"a line too long", too_long, "Coeficiente recusado: linha de mais de 200 caracteres.\n"},
    };
    for (const RefusedRow& row : rows) {
        SCOPED_TRACE(row.name);
        RunResult run = run_program("1\n" + row.line + "\n1\n-1\n", std::nullopt, all_roots);
        EXPECT_EQ(run.err, degree_prompt() + "\n" + coefficient_prompt(1) + row.message +
                               coefficient_prompt(1) + coefficient_prompt(0));
        EXPECT_EQ(run.out.substr(0, echo_text(1, "  1  -1").size()), echo_text(1, "  1  -1"));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.file, "1 -1 ");
    }
}

// Refusals one after another, on a later coefficient: the lines before
// stand, and the input may end while a line is asked again.
TEST(AllRootsEntry, EarlierLinesStand)
{
    RunResult run = run_program("2\n1\nx\n1 1\n-3\n2\n", std::nullopt, all_roots);
    EXPECT_EQ(run.err, degree_prompt() + "\n" + coefficient_prompt(2) + coefficient_prompt(1) +
                           not_understood("x", "\"x\"", 1) + coefficient_prompt(1) +
                           not_understood("1 1", "\"1\"", 3) + coefficient_prompt(1) +
                           coefficient_prompt(0));
    EXPECT_EQ(run.file, "1 -3 2 ");
    EXPECT_EQ(run.status, 0);

    run = run_program("1\n1\nx\n", std::nullopt, all_roots);
    EXPECT_EQ(run.err, degree_prompt() + "\n" + coefficient_prompt(1) + coefficient_prompt(0) +
                           not_understood("x", "\"x\"", 1) + coefficient_prompt(0) + input_ended);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.file, std::nullopt);
}

struct ReadRow {
    const char* name;
    std::string line;
    std::string listed; // as the listing shows it, four decimals
};

// What the dialogue would skip or misread is read as written.
TEST(AllRootsEntry, ReadsTheNotationWhole)
{
    const ReadRow rows[] = {
        {"an exponent", "2.5E+2", "250"},
        {"a negative exponent", "1e-3", "0.0010"},
        {"the decimal comma", "1,5", "1.5000"},
        {"the parts in either order", "2i - 3", "-3+2i"},
        {"a fraction", "-1/4", "-0.2500"},
        {"a carriage return before the line end", "3-2i\r", "3-2i"},
        {"blanks around", "  7  ", "7"},
    };
    for (const ReadRow& row : rows) {
        SCOPED_TRACE(row.name);
        RunResult run = run_program("1\n1\n" + row.line + "\n", std::nullopt, all_roots);
        EXPECT_EQ(run.err, degree_prompt() + "\n" + coefficient_prompt(1) + coefficient_prompt(0));
        std::string echo = echo_text(1, "  1  " + row.listed);
        EXPECT_EQ(run.out.substr(0, echo.size()), echo);
        EXPECT_EQ(run.status, 0);
    }
}

// The table's rows: what stands between the dashes and the blank line.
std::vector<std::string> table_rows(const std::string& out)
{
    std::vector<std::string> rows;
    size_t at = out.find(all_roots_heading);
    if (at == std::string::npos)
        return rows;
    std::istringstream lines(out.substr(at + all_roots_heading.size() + 1));
    for (std::string line; std::getline(lines, line) && !line.empty();)
        rows.push_back(line);
    return rows;
}

// A dense polynomial of degree 600, all of whose coefficients are 1: its
// roots are the 601st roots of unity but 1. No floating-point stop, a row
// for each in 80 columns, and the multiplicities add up to the degree.
TEST(AllRootsReport, DenseHighDegree)
{
    RunResult run = run_program("600\n" + repeat("1\n", 601), std::nullopt, all_roots);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err.find("Floating point error"), std::string::npos);
    std::vector<std::string> rows = table_rows(run.out);
    int roots = 0;
    for (const std::string& row : rows) {
        EXPECT_LE(row.size(), 80u) << row;
        roots += std::stoi(row.substr(row.find_last_of(' ') + 1));
    }
    EXPECT_EQ(roots, 600);
}

// The option's forms, and the dialogue as it was without it.
TEST(AllRootsEntry, OptionForms)
{
    const std::string heading = all_roots_heading;
    for (const char* form : {"--todas", "-t", "--to"}) {
        RunSetup setup;
        setup.arguments = {form};
        RunResult run = run_program("1\n1\n-1\n", std::nullopt, setup);
        EXPECT_NE(run.out.find(heading), std::string::npos) << form;
        EXPECT_EQ(run.status, 0) << form;
    }
    RunResult run = run_program("1\n1\n-1\n", std::nullopt);
    EXPECT_EQ(run.out.find(heading), std::string::npos);
    EXPECT_NE(run.out.find("RAIZ ENCONTRADA"), std::string::npos);
}

} // namespace
