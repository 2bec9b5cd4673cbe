#pragma once

// Helpers shared by the tests that start the real program: a fresh working
// directory per run, file bytes, the time text (which varies between runs)
// and the fixed texts of a run.

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A new empty directory under the system's temporary directory.
inline std::string make_run_dir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "raiz-run-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        perror("mkdtemp");
        abort();
    }
    return pattern;
}

inline void remove_run_dir(const std::string& dir)
{
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

inline bool file_exists(const std::string& path)
{
    return std::filesystem::exists(path);
}

inline std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Reads a number of one or two digits without a leading zero, from least
// to top, and the suffix after it; on failure nothing is consumed.
inline bool read_part(const std::string& text, size_t& at, int least, int top,
                      const std::string& suffix)
{
    size_t start = at;
    int value = 0;
    while (at < text.size() && at - start < 2 && text[at] >= '0' && text[at] <= '9')
        value = value * 10 + (text[at++] - '0');
    bool ok = at > start && !(at - start == 2 && text[start] == '0') && value >= least &&
              value <= top && text.compare(at, suffix.size(), suffix) == 0;
    at = ok ? at + suffix.size() : start;
    return ok;
}

// True when text is one that format_elapsed can write ("", "0,01 s",
// "2 min ", "1 h 2 min 5,07 s", ...).
inline bool is_time_text(const std::string& text)
{
    size_t at = 0;
    read_part(text, at, 1, 23, " h ");
    read_part(text, at, 1, 59, " min ");
    if (at == text.size())
        return true;
    size_t seconds = at;
    if (!read_part(text, at, 0, 59, ","))
        return false;
    bool digits = text.size() == at + 4 && isdigit(static_cast<unsigned char>(text[at])) &&
                  isdigit(static_cast<unsigned char>(text[at + 1])) && text.compare(at + 2, 2, " s") == 0;
    // Zero seconds and zero hundredths are not written at all.
    return digits && text.compare(seconds, std::string::npos, "0,00 s") != 0;
}

// Empties the text after every "Tempo gasto: " up to its line end, so that
// a run compares byte for byte with the expected output; bad is set when a
// removed text is not of the time text's form.
inline std::string mask_time(const std::string& output, bool& bad)
{
    static const std::string label = "Tempo gasto: ";
    std::string masked = output;
    bad = false;
    size_t at = masked.find(label);
    while (at != std::string::npos) {
        size_t from = at + label.size();
        size_t to = masked.find_first_of("\r\n", from);
        if (to == std::string::npos)
            to = masked.size();
        if (!is_time_text(masked.substr(from, to - from)))
            bad = true;
        masked.erase(from, to - from);
        at = masked.find(label, from);
    }
    return masked;
}

inline std::string degree_prompt()
{
    return "\nGrau da equaçâo? ";
}

// The blank line and the prompts for degree, degree - 1, ..., 0.
inline std::string coefficient_prompts(int degree)
{
    std::string text = "\n";
    for (int i = degree; i >= 0; i--)
        text += "Coeficiente do termo de grau " + std::to_string(i) + " : ";
    return text;
}

// The degree, the heading and the listing, and the three line feeds.
inline std::string echo_text(int degree, const std::string& listing)
{
    return "\nGrau de p(x) = " + std::to_string(degree) +
           "\n\nCoeficientes do polinômio segundo a ordem decrescente das potências:\n\n" +
           listing + "\n\n\n";
}

inline std::string right_aligned(const std::string& text, size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The report with an empty time text, as mask_time leaves it.
inline std::string report_text(const std::string& re, const std::string& im,
                               const std::string& p_test, const std::string& q_test,
                               const std::string& method)
{
    return "RAIZ ENCONTRADA            Parte real        Parte imaginária\n"
           "-------------------------------------------------------------\n"
           "      z       " +
           right_aligned(re, 23) + " " + right_aligned(im, 23) + "\n\n\nTestes:     │p(z)│ = " +
           p_test + "     │q(1/z)│ = " + q_test + "\n\nMétodo utilizado: " + method +
           "\n\nTempo gasto: \n\n";
}

// The texts repeated n times.
inline std::string repeat(const std::string& text, int n)
{
    std::string all;
    for (int i = 0; i < n; i++)
        all += text;
    return all;
}
