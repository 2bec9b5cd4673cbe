/*
 * Joins the header's labels with a test's own values into the texts expected of the program.
 * Numbers come in already formatted, and only the root's parts are padded here. Two helpers turn a
 * finished text into its visible row or into a pattern.
 */
#include "support/interface.hpp"

namespace {

std::string right_aligned(const std::string& text, size_t width)
{
    // A text too wide is kept whole, as printf does, and the test also keeps the unsigned
    // subtraction from wrapping.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

} // namespace

std::string degree_prompt()
{
    return "\nGrau da equaçâo? ";
}

std::string coefficient_prompt(int power)
{
    return "Coeficiente do termo de grau " + std::to_string(power) + " : ";
}

std::string coefficient_prompts(int degree)
{
    std::string text = "\n";
    for (int i = degree; i >= 0; i--)
        text += coefficient_prompt(i);
    return text;
}

std::string echo_text(int degree, const std::string& listing)
{
    return "\nGrau de p(x) = " + std::to_string(degree) + "\n\n" + coefficients_heading + "\n\n" +
           listing + "\n\n\n";
}

std::string report_text(const std::string& re, const std::string& im, const std::string& p_test,
                        const std::string& q_test, const std::string& method)
{
    return report_heading + report_root_label + right_aligned(re, report_part_width) + " " +
           right_aligned(im, report_part_width) + report_p_label + p_test + report_q_label + q_test +
           report_method_label + method + "\n\n" + time_label + "\n\n";
}

std::string root_at_start(const std::string& modulus)
{
    return report_text("1.000000000000000", "1.000000000000000", modulus, modulus, "Laguerre");
}

std::string fp_stop(const std::string& kind)
{
    return "Floating point error: " + kind + ".\n";
}

std::string shown_line(const std::string& stop)
{
    // "\n\n\aERRO: Grau inválido.\n" becomes "ERRO: Grau inválido."; a text of nothing but line
    // feeds and bells would make substr throw.
    size_t from = stop.find_first_not_of("\n\a");
    size_t to = stop.find_last_not_of('\n');
    return stop.substr(from, to + 1 - from);
}

std::string pattern_of(const std::string& text)
{
    std::string pattern;
    for (char c : text) {
        // "1.5" becomes "1\.5"; the bytes of accented letters are not in the list and pass
        // unchanged.
        if (std::string(".[]()*+?{}|^$\\").find(c) != std::string::npos)
            pattern += '\\';
        pattern += c;
    }
    return pattern;
}

std::string file_of(const std::vector<std::string>& texts)
{
    std::string file;
    for (const std::string& t : texts)
        file += t + " ";
    return file;
}
