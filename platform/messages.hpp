#pragma once

// Every text the program asks, reports or stops with.

#include <cstddef>

// The texts are exact on purpose, accents and all: scripts and users compare
// them byte for byte, so a change here changes the program's interface.

// Two texts joined when compiled, so that each is still written at once.
template <std::size_t N>
struct JoinedText {
    char text[N];
};

template <std::size_t A, std::size_t B>
constexpr JoinedText<A + B - 1> join_texts(const char (&a)[A], const char (&b)[B])
{
    JoinedText<A + B - 1> joined{};
    for (std::size_t i = 0; i + 1 < A; i++)
        joined.text[i] = a[i];
    for (std::size_t i = 0; i < B; i++)
        joined.text[A - 1 + i] = b[i];
    return joined;
}

// The dialogue, on standard error.
inline constexpr char text_degree_prompt[] = "\nGrau da equaçâo? ";
inline constexpr char text_coefficient_prompt[] = "Coeficiente do termo de grau ";
inline constexpr char text_coefficient_prompt_end[] = " : ";

// A coefficient line that raiz --todas refuses, on standard error, before
// the same prompt again: the line as typed, then why.
inline constexpr char text_refused[] = "Coeficiente recusado: \"";
inline constexpr char text_refused_character[] = "\": não entendo %s na coluna %d.\n";
inline constexpr char text_refused_byte[] = "o byte 0x%02X";
inline constexpr char text_refused_end[] = "\": o número termina incompleto.\n";
inline constexpr char text_refused_range[] =
    "\": passa do maior valor de 80 bits (cerca de 1,19e4932).\n";
inline constexpr char text_refused_zero_denominator[] = "\": o denominador é zero.\n";
inline constexpr char text_refused_empty[] =
    "Coeficiente recusado: linha vazia (um coeficiente nulo se escreve 0).\n";
inline constexpr char text_refused_long[] =
    "Coeficiente recusado: linha de mais de %d caracteres.\n";

// The echo of the polynomial and the report, on standard output.
inline constexpr char text_degree_echo[] = "\nGrau de p(x) = %d\n\n";
inline constexpr char text_coefficients_heading[] =
    "Coeficientes do polinômio segundo a ordem decrescente das potências:\n\n";
inline constexpr char text_solving[] = "Resolvendo...";
inline constexpr char text_report_heading[] =
    "RAIZ ENCONTRADA            Parte real        Parte imaginária\n"
    "-------------------------------------------------------------\n";
inline constexpr char text_report_root[] = "      z       %s %s";
inline constexpr char text_report_tests[] = "\n\n\nTestes:     │p(z)│ = %s     │q(1/z)│ = %s";
inline constexpr char text_report_method[] = "\n\nMétodo utilizado: %s";
inline constexpr char text_laguerre[] = "Laguerre";
inline constexpr char text_muller[] = "Muller";
inline constexpr char text_report_time[] = "\n\nTempo gasto: %s\n\n";
// The report of raiz --todas: a row a disk, in the columns of the heading
// (the root's parts, the radius, the multiplicity); then the time as above.
inline constexpr char text_roots_heading[] =
    "TODAS AS RAÍZES    Parte real            Parte imaginária       Raio  Mult.\n"
    "---------------------------------------------------------------------------";
inline constexpr char text_roots_row[] = "\n  %27s %27s  %9s  %5d";
inline constexpr char text_roots_none[] =
    "Nenhuma raiz: o polinômio é uma constante diferente de zero.";
inline constexpr char text_roots_every[] = "Todo número é raiz: os coeficientes são todos zero.";
// Started alone in a window of its own, before the window closes.
inline constexpr char text_close_window[] = "\nTecle Enter para fechar a janela.";
// The parts of the time text, each left out when zero.
inline constexpr char text_hours[] = "%d h ";
inline constexpr char text_minutes[] = "%d min ";
inline constexpr char text_seconds[] = "%d,";
inline constexpr char text_hundredths[] = "%02d s";

// A command line the program does not take, on standard error, with
// status 2: what was refused, quoted as typed, then the hint.
inline constexpr char text_usage_unknown_option[] = "raiz: opção desconhecida: \"";
inline constexpr char text_usage_unexpected_argument[] = "raiz: argumento inesperado: \"";
inline constexpr char text_usage_quote_end[] = "\"\n";
inline constexpr char text_usage_no_argument[] = "raiz: a opção --";
inline constexpr char text_usage_no_argument_end[] = " não aceita argumento\n";
// Two ways of running at once: --todas is a dialogue, --lote none.
inline constexpr char text_usage_two_modes[] = "raiz: --todas e --lote não se combinam\n";
inline constexpr char text_usage_hint[] = "Use raiz --help.\n";

// A line that the batch mode (--lote) refuses, on standard error: its
// number and column, then why; the other lines go on.
inline constexpr char text_lote_line[] = "raiz: linha ";
inline constexpr char text_lote_column[] = ", coluna ";
inline constexpr char text_lote_why[] = ": ";
// The character not understood: as it stands, or its code point, or its
// byte when it is no UTF-8, so that nothing but printable ASCII is echoed.
inline constexpr char text_lote_not_understood[] = "caractere não entendido: ";
inline constexpr char text_lote_shown_char[] = "\"%c\"";
inline constexpr char text_lote_code_point[] = "U+%04X";
inline constexpr char text_lote_byte[] = "byte 0x%02X";
inline constexpr char text_lote_line_ended[] = "a linha termina no meio de um termo";
inline constexpr char text_lote_power_too_high[] = "potência acima de 32767";
inline constexpr char text_lote_too_many_coefficients[] =
    "mais de 32768 coeficientes (grau acima de 32767)";
inline constexpr char text_lote_sum_out_of_range[] =
    "a soma dos termos desta potência sai da faixa representável";
inline constexpr char text_lote_number_incomplete[] = "número incompleto";
inline constexpr char text_lote_number_out_of_range[] = "número fora da faixa representável";
inline constexpr char text_lote_zero_denominator[] = "fração de denominador zero";
inline constexpr char text_lote_zero_polynomial[] = "polinômio nulo: todo número é raiz";

// The stops, each with status 1. The error stops write on standard error
// after one prefix; the search's own on standard output.
inline constexpr char error_prefix[] = "\n\n\aERRO: ";
inline constexpr auto stop_invalid_degree = join_texts(error_prefix, "Grau inválido.\n");
inline constexpr auto stop_input_ended = join_texts(error_prefix, "Fim inesperado da entrada.\n");
inline constexpr auto stop_no_memory = join_texts(error_prefix, "Nâo há memória suficiente.\n");
inline constexpr auto stop_division_by_zero = join_texts(error_prefix, "Divisâo por zero.\n");
inline constexpr auto stop_output_lost =
    join_texts(error_prefix, "Nâo foi possível escrever a saída.\n");
inline constexpr char stop_no_root[] = "\a\n\nNâo foi possível encontrar uma raiz da equaçâo.\n";

// The floating-point stop, on standard error, one text for each kind.
inline constexpr char fp_error_prefix[] = "Floating point error: ";
inline constexpr auto stop_fp_domain = join_texts(fp_error_prefix, "Domain.\n");
inline constexpr auto stop_fp_divide_by_zero = join_texts(fp_error_prefix, "Divide by 0.\n");
inline constexpr auto stop_fp_overflow = join_texts(fp_error_prefix, "Overflow.\n");
