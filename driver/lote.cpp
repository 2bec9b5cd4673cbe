#include "driver/lote.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "allroots/allroots.hpp"
#include "driver/input.hpp"
#include "platform/console.hpp"
#include "platform/digits.hpp"
#include "platform/fatal.hpp"
#include "platform/fdwrite.hpp"
#include "platform/messages.hpp"
#include "real/realtext.hpp"
#include "text/polyline.hpp"

namespace {

// The centre's parts with 21 significant digits, enough to read back the
// same 80-bit value; the radius, an upper bound, with 3, rounded up.
constexpr int centre_decimals = 20;
constexpr int radius_decimals = 2;
// The longest line of one root: a line number and an index of 20 digits at
// most, two parts of at most 29 characters ("-1.23...e-4951"), a radius of
// at most 10, a multiplicity of 5, the tabs and the line end; with room.
constexpr std::size_t root_line_max = 160;
constexpr int standard_output = 1;

// The text of one polynomial's roots, kept from one to the next.
struct RootText {
    char* text;
    std::size_t length;
    std::size_t room;
};

void make_room(RootText& out, std::size_t bytes)
{
    if (bytes <= out.room)
        return;
    void* grown = realloc(out.text, bytes);
    if (grown == nullptr)
        fatal_stop(stderr, stop_no_memory.text);
    out.text = static_cast<char*>(grown);
    out.room = bytes;
}

void put_char(RootText& out, char c)
{
    out.text[out.length++] = c;
}

void put_count(RootText& out, std::uint64_t v)
{
    out.length = static_cast<std::size_t>(put_digits(out.text, static_cast<int>(out.length), v, 1));
}

void put_real(RootText& out, int decimals, Real x)
{
    int n = real_scientific(out.text + out.length, out.room - out.length, decimals, x);
    out.length += static_cast<std::size_t>(n);
}

// Rounded up, so that the disk written holds the disk found.
void put_radius(RootText& out, Real r)
{
    int n = real_scientific_up(out.text + out.length, out.room - out.length, radius_decimals, r);
    out.length += static_cast<std::size_t>(n);
}

void put_root(RootText& out, std::uint64_t line, int32_t k, const RootDisk& d)
{
    put_count(out, line);
    put_char(out, '\t');
    put_count(out, static_cast<std::uint64_t>(k));
    put_char(out, '\t');
    put_real(out, centre_decimals, d.center.re);
    put_char(out, '\t');
    put_real(out, centre_decimals, d.center.im);
    put_char(out, '\t');
    put_radius(out, d.radius);
    put_char(out, '\t');
    put_count(out, static_cast<std::uint64_t>(d.mult));
    put_char(out, '\n');
}

// Every root of the line's polynomial, written out at once, so that a
// script reading the other end has them while it still writes lines.
void write_roots(RootText& out, std::uint64_t line, const RootList& roots)
{
    out.length = 0;
    make_room(out, static_cast<std::size_t>(roots.count) * root_line_max);
    for (int32_t k = 0; k < roots.count; k++)
        put_root(out, line, k + 1, roots.disks[k]);
    if (out.length > 0 && !fd_write_all(standard_output, out.text, out.length))
        fatal_stop(stderr, stop_output_lost.text);
}

// The column of byte at of the kept text: characters, not bytes, counted
// from 1, the blanks before the text included.
std::uint64_t column_of(const LongLine& line, std::size_t at)
{
    std::uint64_t column = line.blanks + 1;
    for (std::size_t i = 0; i < at; i++)
        column += (static_cast<unsigned char>(line.text[i]) & 0xC0) != 0x80;
    return column;
}

// The code point of the UTF-8 sequence at text[at], or -1 when it is none
// (a stray byte, an overlong form, a surrogate, beyond U+10FFFF).
int32_t code_point(const char* text, std::size_t at, std::size_t n)
{
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned lead = b(at);
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (lead < 0x80)
        return static_cast<int32_t>(lead);
    if (more == 0 || lead > 0xF4 || at + static_cast<std::size_t>(more) >= n)
        return -1;
    int32_t cp = static_cast<int32_t>(lead & (0x3Fu >> more));
    for (int i = 1; i <= more; i++) {
        unsigned c = b(at + static_cast<std::size_t>(i));
        if ((c & 0xC0) != 0x80)
            return -1;
        cp = (cp << 6) | static_cast<int32_t>(c & 0x3F);
    }
    constexpr int32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (cp < least[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return -1;
    return cp;
}

// The character at text[at] as the message shows it.
void show_char(char* shown, std::size_t room, const char* text, std::size_t at, std::size_t n)
{
    int32_t cp = at < n ? code_point(text, at, n) : -1;
    if (cp > 0x20 && cp < 0x7F)
        snprintf(shown, room, text_lote_shown_char, static_cast<char>(cp));
    else if (cp >= 0)
        snprintf(shown, room, text_lote_code_point, static_cast<unsigned>(cp));
    else
        snprintf(shown, room, text_lote_byte,
                 static_cast<unsigned>(static_cast<unsigned char>(text[at])));
}

const char* reason_of(LineFault fault)
{
    switch (fault) {
    case LineFault::not_understood:
        return text_lote_not_understood;
    case LineFault::line_ended:
        return text_lote_line_ended;
    case LineFault::power_too_high:
        return text_lote_power_too_high;
    case LineFault::too_many_coefficients:
        return text_lote_too_many_coefficients;
    case LineFault::sum_out_of_range:
        return text_lote_sum_out_of_range;
    case LineFault::number_incomplete:
        return text_lote_number_incomplete;
    case LineFault::number_out_of_range:
        return text_lote_number_out_of_range;
    case LineFault::zero_denominator:
        return text_lote_zero_denominator;
    case LineFault::zero_polynomial:
        return text_lote_zero_polynomial;
    case LineFault::none:
        break;
    }
    return "";
}

// A message of up to this many bytes, written in one piece.
constexpr std::size_t message_max = 256;

struct Message {
    char text[message_max];
    std::size_t length;
};

void add_text(Message& m, const char* text)
{
    while (*text != 0 && m.length + 1 < message_max)
        m.text[m.length++] = *text++;
    m.text[m.length] = 0;
}

void add_count(Message& m, std::uint64_t v)
{
    char digits[24];
    digits[put_digits(digits, 0, v, 1)] = 0;
    add_text(m, digits);
}

// "raiz: linha N, coluna C: why", the column left out for a fault of the
// whole line.
void report_refused(std::uint64_t number, const LongLine& line, LineRead read)
{
    Message m = {{0}, 0};
    add_text(m, text_lote_line);
    add_count(m, number);
    if (read.fault != LineFault::zero_polynomial) {
        add_text(m, text_lote_column);
        add_count(m, column_of(line, read.at));
    }
    add_text(m, text_lote_why);
    add_text(m, reason_of(read.fault));
    if (read.fault == LineFault::not_understood) {
        char shown[16];
        show_char(shown, sizeof shown, line.text, read.at, line.length);
        add_text(m, shown);
    }
    add_text(m, "\n");
    console_write(stderr, m.text);
}

} // namespace

int lote_run()
{
    ConsoleIn in = console_in(stdin);
    LongLine line = {nullptr, 0, 0, 0, false};
    PolyWork work = {{0, nullptr}, 0};
    RootText out = {nullptr, 0, 0};
    int status = 0;
    for (std::uint64_t number = 1; input_long_line(in, line); number++) {
        if (line.comment || line.length == 0)
            continue;
        LineRead read = polyline_read(line.text, line.length, work);
        if (read.fault != LineFault::none) {
            report_refused(number, line, read);
            status = 1;
            continue;
        }
        RootList roots = {0, nullptr};
        allroots_solve(work.poly, roots);
        write_roots(out, number, roots);
        allroots_free(roots);
    }
    free(out.text);
    polyline_free(work);
    input_long_line_free(line);
    return status;
}
