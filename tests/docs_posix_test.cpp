// The manuals' examples, run: every shell example in README.md, LEIAME.md
// and the two manual pages is run in a scratch directory with this build's
// program as `raiz`, and what it prints, as a terminal shows it, must be
// what the page shows. A typed session is run with the typed lines as its
// input. The "typed / read as" tables are run one row at a time, and each
// page must name the inputs and messages its readers look for.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/interface.hpp"
#include "support/manual_page.hpp"
#include "support/program.hpp"
#include "support/shell.hpp"
#include "support/test_name.hpp"

namespace {

struct Page {
    const char* file;
    bool roff;
};

const Page pages[] = {
    {"README.md", false}, {"LEIAME.md", false}, {"raiz.1", true}, {"raiz.pt_BR.1", true}};

// The few escapes that the manual pages' examples and tables use.
const std::pair<std::string, std::string> roff_escapes[] = {
    {"\\-", "-"}, {"\\e", "\\"}, {"\\&", ""}, {"\\(aq", "'"}, {"\\(dq", "\""}, {"\\(ha", "^"}};

// The line with those escapes read; false when another is left, which this
// reading would get wrong.
bool unescape_roff(std::string& line)
{
    std::string out;
    for (size_t at = 0; at < line.size();) {
        bool matched = false;
        for (const auto& [escape, text] : roff_escapes)
            if (line.compare(at, escape.size(), escape) == 0) {
                out += text;
                at += escape.size();
                matched = true;
                break;
            }
        if (matched)
            continue;
        if (line[at] == '\\')
            return false;
        out += line[at++];
    }
    line = out;
    return true;
}

// What is wrong with the pages' examples as this test reads them. The
// examples are read before any test runs, so their problems wait here for
// the test that reports them.
std::vector<std::string>& problems()
{
    static std::vector<std::string> found;
    return found;
}

// Markdown's ```console blocks; the manual pages' .EX/.EE blocks.
std::vector<ExampleBlock> example_blocks(const Page& page)
{
    std::vector<ExampleBlock> blocks;
    std::vector<std::string> lines = lines_of(read_file(std::string(RAIZ_SOURCE_DIR) + "/" + page.file));
    const std::string open = page.roff ? ".EX" : "```console";
    const std::string close = page.roff ? ".EE" : "```";
    ExampleBlock* in = nullptr;
    for (size_t i = 0; i < lines.size(); i++) {
        std::string line = lines[i];
        std::string where = std::string(page.file) + ":" + std::to_string(i + 1);
        if (in == nullptr) {
            if (line == open) {
                blocks.push_back({where, {}});
                in = &blocks.back();
            }
            continue;
        }
        if (line == close) {
            in = nullptr;
            continue;
        }
        if (page.roff) {
            if (!line.empty() && (line[0] == '.' || line[0] == '\''))
                problems().push_back(where + ": a request inside an example: " + line);
            if (!unescape_roff(line))
                problems().push_back(where + ": an escape this test does not read: " + line);
        }
        in->lines.push_back(line);
    }
    if (in != nullptr)
        problems().push_back(in->where + ": an example that never ends");
    return blocks;
}

// Shell commands, "$ " and "> ", and the typed session that `raiz` alone
// starts.
std::vector<Example> examples_of(const Page& page)
{
    return examples_of_blocks(example_blocks(page), {"$ ", "> ", "raiz"}, problems());
}

// Read once: the examples' problems are those of this one reading.
const std::vector<Example>& all_examples()
{
    static const std::vector<Example> all = [] {
        std::vector<Example> found;
        for (const Page& page : pages)
            for (const Example& e : examples_of(page))
                found.push_back(e);
        return found;
    }();
    return all;
}

// A folder holding `raiz`, which starts this build's program.
std::string program_folder()
{
    std::string folder = make_temp_dir("raiz-docs-bin");
    write_file(folder + "/raiz", "#!/bin/sh\nexec " + program_command(shell_quoted(RAIZ_BINARY)) + " \"$@\"\n");
    std::string chmod = "chmod +x " + shell_quoted(folder + "/raiz");
    if (system(chmod.c_str()) != 0)
        ADD_FAILURE() << chmod;
    return folder;
}

void run_commands(const Example& e)
{
    std::string bin = program_folder();
    std::string dir = make_temp_dir("raiz-docs");
    std::string scripts = make_temp_dir("raiz-docs-script");
    setenv("PATH", (bin + ":" + getenv("PATH")).c_str(), 1);
    setenv("LC_ALL", "C", 1);
    for (const auto& [command, shown] : e.commands) {
        write_file(scripts + "/command", command + "\n");
        std::string output =
            shell("cd " + shell_quoted(dir) + " && sh " + shell_quoted(scripts + "/command") + " </dev/null 2>&1");
        EXPECT_EQ(joined(time_masked(shown_lines(output), e.where)), joined(time_masked(shown, e.where)))
            << e.where << ": $ " << command;
    }
    remove_tree(dir);
    remove_tree(scripts);
    remove_tree(bin);
}

class DocumentExample : public testing::TestWithParam<Example> {};

TEST_P(DocumentExample, PrintsWhatThePageShows)
{
    const Example& e = GetParam();
    if (e.dialogue.empty())
        run_commands(e);
    else
        expect_session(e.dialogue, e.screen, e.where, false, e.arguments);
}

INSTANTIATE_TEST_SUITE_P(Pages, DocumentExample, testing::ValuesIn(all_examples()),
                         [](const testing::TestParamInfo<Example>& row) { return test_name_of(row.param.where); });

TEST(DocumentExamples, AreAllRead)
{
    all_examples();
    EXPECT_EQ(joined(problems()), "");
}

// Each page has examples, and the two languages show the same ones.
TEST(DocumentExamples, EachPageHasTheSameExamplesAsItsTranslation)
{
    for (auto [english, portuguese] : {std::pair{0, 1}, std::pair{2, 3}}) {
        std::vector<Example> en, pt;
        for (const Example& e : all_examples()) {
            if (e.where.rfind(std::string(pages[english].file) + ":", 0) == 0)
                en.push_back(e);
            if (e.where.rfind(std::string(pages[portuguese].file) + ":", 0) == 0)
                pt.push_back(e);
        }
        EXPECT_GE(en.size(), 10u) << pages[english].file;
        ASSERT_EQ(en.size(), pt.size()) << pages[english].file << " and " << pages[portuguese].file;
        for (size_t i = 0; i < en.size(); i++) {
            EXPECT_EQ(en[i].commands, pt[i].commands) << en[i].where << " and " << pt[i].where;
            EXPECT_EQ(en[i].dialogue, pt[i].dialogue) << en[i].where << " and " << pt[i].where;
            EXPECT_EQ(en[i].screen, pt[i].screen) << en[i].where << " and " << pt[i].where;
        }
    }
}

// Markdown: the rows of its pipe tables. Manual pages: the rows of the
// table after its format line.
std::vector<Reading> readings_of(const Page& page)
{
    std::vector<std::string> lines = lines_of(read_file(std::string(RAIZ_SOURCE_DIR) + "/" + page.file));
    if (!page.roff)
        return pipe_table_readings(page.file, lines);
    std::vector<Reading> rows;
    bool in = false, format_seen = false;
    for (size_t i = 0; i < lines.size(); i++) {
        std::string line = lines[i];
        std::string where = std::string(page.file) + ":" + std::to_string(i + 1);
        if (line == ".TS") {
            in = true;
            format_seen = false;
        } else if (line == ".TE") {
            in = false;
        } else if (in && !format_seen) {
            format_seen = !line.empty() && line.back() == '.';
        } else if (in) {
            if (!unescape_roff(line))
                ADD_FAILURE() << where << ": an escape this test does not read: " << line;
            std::vector<std::string> cells = cells_of(line, '\t');
            if (cells.size() >= 2)
                rows.push_back({where, cells[0], cells[1]});
        }
    }
    return rows;
}

TEST(DocumentReadings, EachRowIsWhatTheListingShows)
{
    for (const Page& page : pages) {
        std::vector<Reading> rows = readings_of(page);
        EXPECT_GE(rows.size(), 10u) << page.file;
        for (const Reading& row : rows)
            expect_reading(row);
    }
}

// A page's text with its roff escapes and font changes read as a reader
// sees them, enough to look for words in it.
std::string readable(const Page& page)
{
    std::string text = read_file(std::string(RAIZ_SOURCE_DIR) + "/" + page.file);
    if (!page.roff)
        return text;
    static const std::pair<std::string, std::string> fonts[] = {
        {"\\fB", ""}, {"\\fI", ""}, {"\\fR", ""}, {"\\fP", ""}};
    auto replace_all = [&text](const std::string& escape, const std::string& with) {
        for (size_t at = text.find(escape); at != std::string::npos; at = text.find(escape, at + with.size()))
            text.replace(at, escape.size(), with);
    };
    for (const auto& [escape, with] : fonts)
        replace_all(escape, with);
    for (const auto& [escape, with] : roff_escapes)
        replace_all(escape, with);
    return text;
}

// What every page must show its reader: the inputs the surprises come
// from, the worked figures, and each message as the program writes it.
const std::string in_every_page[] = {
    // what to type
    "1,5", "1e-3", "2.5e2", "2x+1", "3-", "sqrt(2)", "2j", "1 0 -2 -5", "-1/2", "1/-2", "2\\033[D1",
    "(-3+2i)", "z=-3+2i", "\\t-3+2i", "-5\\0003", "1.0000E+36i", "1152921504606846976i",
    // reading the result
    "│p(z)│", "│q(1/z)│", "1+i", "3i", "2.30E-15", "1.89E-24", "6.78E-07", "1.41421356237309504880",
    "1.4142", "0.0000000000001",
    // what it cannot do
    "1 + 1i", "1000000000000000",
    // the messages
    shown_line(invalid_degree), shown_line(no_memory), shown_line(input_ended),
    shown_line(division_by_zero), shown_line(no_root), shown_line(fp_divide_by_zero),
    shown_line(fp_domain), shown_line(fp_overflow), shown_line(output_lost), "ulimit -v",
    // scripts
    "2>/dev/null", "^M", "^G", "awk", "ULTIMA.DAT", "141", "head",
    // the batch mode: its line forms, fields, refusals and statuses
    "--lote", "x^3 - 9x + 3", "(1-2i)z^2 + z - i", "LINE  K  RE  IM  RADIUS  MULT", "linha 2, coluna 7",
    "polinômio nulo", "python3",
    // the examples
    "1/3+2/3i", "2.5", "raiz < cubica.txt", "for n in", "--help", "--version"};

// The README and its translation also say how to install and start it.
const char* const in_each_readme[] = {"make run", "make test", "apt-get install make git g++ cmake",
                                      "git clone", "make package", ".deb", "raiz.exe", "HACKING.md"};

TEST(DocumentContents, EachPageAnswersItsReadersQuestions)
{
    for (const Page& page : pages) {
        std::string text = readable(page);
        for (const std::string& needle : in_every_page)
            EXPECT_TRUE(text.find(needle) != std::string::npos) << page.file << " lacks " << needle;
        if (!page.roff) {
            for (const char* needle : in_each_readme)
                EXPECT_TRUE(text.find(needle) != std::string::npos) << page.file << " lacks " << needle;
        }
    }
    EXPECT_NE(readable(pages[0]).find("as root (for example with sudo)"), std::string::npos);
    EXPECT_NE(readable(pages[1]).find("como root (por exemplo com sudo)"), std::string::npos);
}

// The versions a text names: each "raiz" followed by blanks, "_", "(" or "-"
// and then digits and points ("raiz 1.0.0", "raiz (1.0.0)",
// "raiz_1.0.0_amd64.deb", "raiz-1.0.0-windows").
std::vector<std::string> versions_named(const std::string& text)
{
    std::vector<std::string> versions;
    for (size_t at = text.find("raiz"); at != std::string::npos; at = text.find("raiz", at + 1)) {
        size_t from = text.find_first_not_of(" _(-", at + 4);
        if (from == at + 4 || from == std::string::npos)
            continue;
        size_t to = text.find_first_not_of("0123456789.", from);
        std::string version = text.substr(from, to - from);
        while (!version.empty() && version.back() == '.')
            version.pop_back();
        if (std::count(version.begin(), version.end(), '.') == 2 && isdigit(static_cast<unsigned char>(version[0])))
            versions.push_back(version);
    }
    return versions;
}

// The version is the project's, set in CMakeLists.txt alone: every page
// that names it, the Windows zip's manual and the package's changelog name
// that one.
TEST(DocumentContents, EveryVersionNamedIsTheProjects)
{
    const char* const files[] = {"README.md",
                                 "LEIAME.md",
                                 "raiz.1",
                                 "raiz.pt_BR.1",
                                 "HACKING.md",
                                 "packaging/changelog",
                                 "packaging/windows/README.txt",
                                 "packaging/windows/LEIAME.txt"};
    for (const char* file : files) {
        std::vector<std::string> versions = versions_named(read_file(std::string(RAIZ_SOURCE_DIR) + "/" + file));
        EXPECT_FALSE(versions.empty()) << file << " names no version";
        for (const std::string& version : versions)
            EXPECT_EQ(version, RAIZ_VERSION) << file;
    }
}

} // namespace
