// The Windows build on a console: raiz.exe through Wine inside tmux at
// 80x24, typed key by key, its screens checked row by row.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program.hpp"
#include "support/tmux.hpp"
#include "support/whole_run.hpp"

namespace {

std::string trimmed(std::string row)
{
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

// Checks all 24 rows, the time only by its form. Wine draws the blanks at
// a row's end as a move of the cursor, which the pane does not keep: the
// rows are compared without them.
void expect_console(const Pane& pane, std::vector<std::string> expected)
{
    static const std::string time_label = "Tempo gasto:";
    expected.resize(24);
    std::vector<std::string> rows = pane_screen(pane);
    ASSERT_EQ(rows.size(), 24u);
    for (size_t i = 0; i < 24; i++) {
        std::string row = trimmed(rows[i]);
        if (row.starts_with(time_label)) {
            std::string time =
                row.size() > time_label.size() ? row.substr(time_label.size() + 1) : "";
            EXPECT_TRUE(is_time_text(time)) << "row " << i + 1 << ": " << row;
            row = time_label;
        }
        EXPECT_EQ(row, trimmed(expected[i])) << "row " << i + 1;
    }
}

// The session of the README: its two screens, and the same root.
TEST(WindowsConsole, ReadmeSession)
{
    REQUIRE_TMUX();
    Pane pane = pane_start("readme", program_words());
    auto stop = stop_at_end(pane);

    ASSERT_TRUE(wait_for_row(pane, 2, "Grau da equaçâo?"));
    pane_type(pane, "2");
    ASSERT_TRUE(wait_for_row(pane, 4, "Coeficiente do termo de grau 2 :"));
    pane_type(pane, "1");
    ASSERT_TRUE(wait_for_row(pane, 5, "Coeficiente do termo de grau 1 :"));
    pane_type(pane, "1/3+2/3i");
    ASSERT_TRUE(wait_for_row(pane, 6, "Coeficiente do termo de grau 0 :"));
    expect_console(pane, {"", "Grau da equaçâo? 2", "", "Coeficiente do termo de grau 2 : 1",
                          "Coeficiente do termo de grau 1 : 1/3+2/3i",
                          "Coeficiente do termo de grau 0 : "});

    pane_type(pane, "2.5");
    // Under Wine the program is the only one in its console, as after a
    // double click, so it asks for Enter below the report.
    ASSERT_TRUE(wait_for_row(pane, 21, "Tecle Enter para fechar a janela."));
    expect_console(pane, {"",
                          "Grau de p(x) = 2",
                          "",
                          "Coeficientes do polinômio segundo a ordem decrescente das potências:",
                          "",
                          "  1  0.3333+0.6667i  2.5000",
                          "",
                          "",
                          "RAIZ ENCONTRADA            Parte real        Parte imaginária",
                          std::string(61, '-'),
                          "      z            -0.132109596558354       1.274313246119938",
                          "",
                          "",
                          "Testes:     │p(z)│ = 5.67E-16     │q(1/z)│ = 3.46E-16",
                          "",
                          "Método utilizado: Laguerre",
                          "",
                          "Tempo gasto: ",
                          "",
                          "",
                          "Tecle Enter para fechar a janela."});
    pane_type(pane, "");
    EXPECT_EQ(wait_for_exit(pane), 0);
}

} // namespace
