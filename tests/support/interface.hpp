#pragma once

// The program's interface as the tests hold it: its texts, the layout of its
// report and of ULTIMA.DAT, and the search's settings, each written here
// once. They are written out again rather than taken from the program's own
// headers, so that a text the program gets wrong still fails.

#include <cstdint>
#include <string>
#include <vector>

#include "real/real.hpp"

// The dialogue, on standard error.
std::string degree_prompt();
// "Coeficiente do termo de grau <power> : ".
std::string coefficient_prompt(int power);
// The blank line and the prompts for degree, degree - 1, ..., 0.
std::string coefficient_prompts(int degree);

// The echo, on standard output: the degree's line, the heading, the listing
// and the three line feeds.
inline const std::string coefficients_heading =
    "Coeficientes do polinômio segundo a ordem decrescente das potências:";
std::string echo_text(int degree, const std::string& listing);

// The status line, and the report that is written over it.
inline const std::string status_line = "Resolvendo...";
inline const std::string report_heading =
    "RAIZ ENCONTRADA            Parte real        Parte imaginária\n"
    "-------------------------------------------------------------\n";
inline const std::string report_root_label = "      z       ";
inline const std::string report_p_label = "\n\n\nTestes:     │p(z)│ = ";
inline const std::string report_q_label = "     │q(1/z)│ = ";
inline const std::string report_method_label = "\n\nMétodo utilizado: ";
inline const std::string time_label = "Tempo gasto: ";
// The root's parts as "%23.15Lf", the tests' moduli as "%7.2LE".
constexpr int report_part_width = 23;
constexpr int report_part_decimals = 15;
constexpr int report_test_width = 7;
constexpr int report_test_decimals = 2;
// The report with an empty time text, as mask_time leaves it.
std::string report_text(const std::string& re, const std::string& im, const std::string& p_test,
                        const std::string& q_test, const std::string& method);
// z - 1, or anything trimmed to it: Laguerre's first step from 1 + i lands
// on 1 exactly, where both residuals vanish.
inline const std::string root_at_one =
    report_text("1.000000000000000", "0.000000000000000", "0.00E+00", "0.00E+00", "Laguerre");
// A constant below both tolerances: both Laguerre calls accept 1 + i at
// once, and both tests are the constant's modulus.
std::string root_at_start(const std::string& modulus);
// raiz --todas: the table's heading, written over the status line.
inline const std::string all_roots_heading =
    "TODAS AS RAÍZES    Parte real            Parte imaginária       Raio  Mult.\n"
    "---------------------------------------------------------------------------";
// Started alone in a window of its own, before the window closes.
inline const std::string close_window = "\nTecle Enter para fechar a janela.";

// The stops, each with status 1: the errors on standard error, the search's
// own on standard output.
inline const std::string invalid_degree = "\n\n\aERRO: Grau inválido.\n";
inline const std::string input_ended = "\n\n\aERRO: Fim inesperado da entrada.\n";
inline const std::string no_memory = "\n\n\aERRO: Nâo há memória suficiente.\n";
inline const std::string division_by_zero = "\n\n\aERRO: Divisâo por zero.\n";
inline const std::string output_lost = "\n\n\aERRO: Nâo foi possível escrever a saída.\n";
inline const std::string no_root = "\a\n\nNâo foi possível encontrar uma raiz da equaçâo.\n";
// The floating-point stop of a kind ("Domain", "Divide by 0", "Overflow").
std::string fp_stop(const std::string& kind);
inline const std::string fp_domain = fp_stop("Domain");
inline const std::string fp_divide_by_zero = fp_stop("Divide by 0");
inline const std::string fp_overflow = fp_stop("Overflow");
// A text as one row of a terminal shows it: without the line feeds and the
// bell before it and the line feeds after it.
std::string shown_line(const std::string& stop);
// A text as a GoogleTest regular expression that matches it alone.
std::string pattern_of(const std::string& text);

// ULTIMA.DAT as the program writes it: each text and a blank.
std::string file_of(const std::vector<std::string>& texts);

// z^2 - 3z + 2, whose root at 1 Laguerre's first step lands on.
inline const std::string quadratic_input = "2\n1\n-3\n2\n";
inline const std::string quadratic_listing = "  1  -3  2";
inline const std::string quadratic_file = "1 -3 2 ";
// Its output with the time text left empty, and its prompts.
inline const std::string quadratic_out =
    echo_text(2, quadratic_listing) + status_line + "\r" + root_at_one;
inline const std::string quadratic_err = degree_prompt() + coefficient_prompts(2);
// An ULTIMA.DAT left by an earlier run, longer than the quadratic's.
inline const std::string earlier_file = "1 2 3 um arquivo anterior, mais longo que o novo ";

// The search: each method is called with the coarse tolerance and limit,
// which decide, then with the fine ones from where it stopped; both start
// from 1 + i, Muller's with its spacing. The nearest extended values to
// 1e-5, 1e-11 and 1e-4.
constexpr Real coarse_tol = real_bits(0xA7C5AC471B478423, 0x3FEE);
constexpr Real fine_tol = real_bits(0xAFEBFF0BCB24AAFF, 0x3FDA);
constexpr Real muller_spacing = real_bits(0xD1B71758E219652C, 0x3FF1);
constexpr std::int16_t search_limit = 50;

// The first extended value not below 10^36, where a listed part takes an
// exponent, and the last one below it.
constexpr Real ten_to_36_up = real_bits(0xC097CE7BC90715B4, 0x4076);
constexpr Real below_ten_to_36 = real_bits(0xC097CE7BC90715B3, 0x4076);
