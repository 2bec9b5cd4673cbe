// The Windows zip's own manual, run: every example in README.txt and
// LEIAME.txt is run by cmd under Wine in a scratch folder that holds
// raiz.exe, and what it prints, as a console shows it, must be what the
// text shows; a typed session is run with the typed lines as its input; the
// "typed / read as" tables are run one row at a time through raiz.exe.
//
// An example is a block of lines indented by four spaces. A line that starts
// with "C:\raiz> " is a command, the lines after it what it prints; a block
// that is only "raiz.exe" and a typed dialogue is followed by the block of
// the screen that comes after it. The texts are read in Notepad, where
// blanks at a line's end and blank lines at a block's ends cannot be seen:
// they are not compared.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/interface.hpp"
#include "support/manual_page.hpp"
#include "support/shell.hpp"
#include "support/test_name.hpp"

namespace {

const char* const pages[] = {"packaging/windows/README.txt", "packaging/windows/LEIAME.txt"};

const std::string indent = "    ";
const std::string prompt = "C:\\raiz> ";

std::vector<std::string> page_lines(const std::string& page)
{
    return lines_of(read_file(std::string(RAIZ_SOURCE_DIR) + "/" + page));
}

// The indented blocks, without their indent: a block runs on through blank
// lines up to the first line that is not indented.
std::vector<ExampleBlock> example_blocks(const std::string& page)
{
    std::vector<ExampleBlock> blocks;
    std::vector<std::string> lines = page_lines(page);
    bool in = false;
    for (size_t i = 0; i < lines.size(); i++) {
        const std::string& line = lines[i];
        bool indented = line.rfind(indent, 0) == 0;
        if (!indented && !line.empty()) {
            in = false;
            continue;
        }
        if (!in && !indented)
            continue;
        if (!in)
            blocks.push_back({page + ":" + std::to_string(i + 1), {}});
        in = true;
        blocks.back().lines.push_back(indented ? line.substr(indent.size()) : "");
    }
    for (ExampleBlock& b : blocks)
        b.lines = as_plain_text(b.lines);
    return blocks;
}

std::vector<std::string>& problems()
{
    static std::vector<std::string> found;
    return found;
}

// cmd's commands, and the typed session that raiz.exe alone starts.
std::vector<Example> examples_of(const std::string& page)
{
    return examples_of_blocks(example_blocks(page), {prompt, "", "raiz.exe"}, problems());
}

const std::vector<Example>& all_examples()
{
    static const std::vector<Example> all = [] {
        std::vector<Example> found;
        for (const char* page : pages)
            for (const Example& e : examples_of(page))
                found.push_back(e);
        return found;
    }();
    return all;
}

// The block's commands as one batch file, run by Wine's cmd in a folder of
// their own beside a copy of raiz.exe, so that a command finds it there as
// cmd finds a program of the current folder.
std::string run_by_cmd(const Example& e)
{
    std::string dir = make_temp_dir("raiz-docs-windows");
    write_file(dir + "/raiz.exe", read_file(RAIZ_BINARY));
    std::string batch = "@echo off\r\n";
    for (const auto& [command, shown] : e.commands)
        batch += command + "\r\n";
    write_file(dir + "/run.bat", batch);
    std::string output =
        shell("cd " + shell_quoted(dir) + " && " RAIZ_EMULATOR " cmd /c run.bat </dev/null 2>&1");
    remove_tree(dir);
    return output;
}

class WindowsDocumentExample : public testing::TestWithParam<Example> {};

TEST_P(WindowsDocumentExample, PrintsWhatTheTextShows)
{
    const Example& e = GetParam();
    if (!e.dialogue.empty()) {
        expect_session(e.dialogue, e.screen, e.where, true, e.arguments);
        return;
    }
    std::vector<std::string> expected;
    for (const auto& [command, shown] : e.commands)
        expected.insert(expected.end(), shown.begin(), shown.end());
    std::vector<std::string> shown = as_plain_text(time_masked(shown_lines(run_by_cmd(e)), e.where));
    EXPECT_EQ(joined(shown), joined(as_plain_text(time_masked(expected, e.where)))) << e.where;
}

INSTANTIATE_TEST_SUITE_P(Texts, WindowsDocumentExample, testing::ValuesIn(all_examples()),
                         [](const testing::TestParamInfo<Example>& row) { return test_name_of(row.param.where); });

TEST(WindowsDocumentExamples, AreAllReadAndTheSameInBothLanguages)
{
    std::vector<Example> en, pt;
    for (const Example& e : all_examples())
        (e.where.rfind(std::string(pages[0]) + ":", 0) == 0 ? en : pt).push_back(e);
    EXPECT_EQ(joined(problems()), "");
    EXPECT_GE(en.size(), 4u);
    ASSERT_EQ(en.size(), pt.size());
    for (size_t i = 0; i < en.size(); i++) {
        EXPECT_EQ(en[i].commands, pt[i].commands) << en[i].where << " and " << pt[i].where;
        EXPECT_EQ(en[i].dialogue, pt[i].dialogue) << en[i].where << " and " << pt[i].where;
        EXPECT_EQ(en[i].screen, pt[i].screen) << en[i].where << " and " << pt[i].where;
    }
}

TEST(WindowsDocumentReadings, EachRowIsWhatTheListingShows)
{
    for (const char* page : pages) {
        std::vector<Reading> rows = pipe_table_readings(page, page_lines(page));
        EXPECT_GE(rows.size(), 15u) << page;
        for (const Reading& row : rows)
            expect_reading(row);
    }
}

// What a Windows user looks for, and nothing that only Linux has: the zip
// holds no .md file and no manual page.
TEST(WindowsDocumentContents, EachTextAnswersItsReadersQuestions)
{
    const std::string needed[] = {
        "raiz-" RAIZ_VERSION "-windows-x86_64", "raiz.exe", ".\\raiz.exe", "cmd", "PowerShell",
        "< cubica.txt > saida.txt", "2>nul", "2>$null", "%ERRORLEVEL%", "$LASTEXITCODE", "chcp 65001",
        "LICENSE.txt", "ULTIMA.DAT", "Ctrl-C", "--todas", "--lote", "12", "1 + 1i", "1e-5", "1e-11", "51",
        shown_line(invalid_degree), shown_line(no_memory), shown_line(input_ended),
        shown_line(division_by_zero), shown_line(no_root), shown_line(fp_divide_by_zero),
        shown_line(fp_domain), shown_line(fp_overflow), shown_line(output_lost), shown_line(close_window)};
    const char* const linux_only[] = {".md", "man raiz", "printf", "/dev/", "ulimit", "2>/dev/null", "sudo"};
    for (const char* page : pages) {
        std::string text = read_file(std::string(RAIZ_SOURCE_DIR) + "/" + page);
        for (const std::string& needle : needed)
            EXPECT_NE(text.find(needle), std::string::npos) << page << " lacks " << needle;
        for (const char* needle : linux_only)
            EXPECT_EQ(text.find(needle), std::string::npos) << page << " holds " << needle;
    }
    EXPECT_NE(read_file(std::string(RAIZ_SOURCE_DIR) + "/" + pages[0]).find("double click"), std::string::npos);
    EXPECT_NE(read_file(std::string(RAIZ_SOURCE_DIR) + "/" + pages[1]).find("clique duplo"), std::string::npos);
}

} // namespace
