/*
 * Byte strings go through temporary files into the degree reader and the line reader, and each
 * table row states what must come back. A row's stream is opened, wrapped in a ConsoleIn, read and
 * closed before the next row starts. The degree test then goes on reading the same FILE directly,
 * which also holds the reader to leaving the bytes after the number in the stream.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver/input.hpp"

namespace {

// A stream over the bytes, read as standard input would be.
FILE* stream_of(const std::string& bytes)
{
    FILE* in = tmpfile();
    fwrite(bytes.data(), 1, bytes.size(), in);
    // A stream open for both writing and reading must be repositioned between the two; this also
    // puts the first read at byte 0. The temporary file disappears when the caller closes it.
    rewind(in);
    return in;
}

std::string rest_of(FILE* in)
{
    std::string rest;
    // c stays an int so that the byte 0xFF is not mistaken for EOF.
    for (int c = getc(in); c != EOF; c = getc(in))
        rest += static_cast<char>(c);
    return rest;
}

struct DegreeRow {
    const char* name;
    std::string input;
    DegreeRead result;
    // Compared only when result is read; the 0 in the other rows is a filler.
    int16_t degree;
    std::string rest; // what a later read finds
};

TEST(InputDegree, ReadsLikePercentD)
{
    // Out-of-range numbers are consumed through their last digit, so "40000\n" leaves "\n". Input
    // that starts with a letter is left whole, while a lone sign is consumed: "+ 3\n" leaves "
    // 3\n". Input that ends before anything but white space is absent, not invalid.
    const DegreeRow rows[] = {
        {"plain", "2\n", DegreeRead::read, 2, "\n"},
        {"plus sign", "+3\n", DegreeRead::read, 3, "\n"},
        {"minus sign", "-7\n", DegreeRead::read, -7, "\n"},
        {"white space and line ends skipped", " \n\t\r\n\v\f 5 x", DegreeRead::read, 5, " x"},
        {"stops after the last digit", "2 1+i\n1\n", DegreeRead::read, 2, " 1+i\n1\n"},
        {"leading zeros", "007\n", DegreeRead::read, 7, "\n"},
        {"no line end", "4", DegreeRead::read, 4, ""},
        {"point ends the number", "1.5\n", DegreeRead::read, 1, ".5\n"},
        {"letter ends the number", "0x10", DegreeRead::read, 0, "x10"},
        {"largest", "32767\n", DegreeRead::read, 32767, "\n"},
        {"smallest", "-32768\n", DegreeRead::read, -32768, "\n"},
        {"negative zero", "-0\n", DegreeRead::read, 0, "\n"},
        {"one past the largest", "32768\n", DegreeRead::invalid, 0, "\n"},
        {"one past the smallest", "-32769\n", DegreeRead::invalid, 0, "\n"},
        // A cap one lower would drop the last digit and read -32768.
        {"the smallest with a digit more", "-327680\n", DegreeRead::invalid, 0, "\n"},
        {"forty thousand", "40000\n", DegreeRead::invalid, 0, "\n"},
        {"many digits read to their end", "123456789012345678901234567890\nx", DegreeRead::invalid, 0, "\nx"},
        {"letters", "abc\n", DegreeRead::invalid, 0, "abc\n"},
        {"empty input", "", DegreeRead::absent, 0, ""},
        {"only white space", "\n \n", DegreeRead::absent, 0, ""},
        {"lone sign", "-\n", DegreeRead::invalid, 0, "\n"},
        {"lone sign at the end", "-", DegreeRead::invalid, 0, ""},
        {"sign then blank", "+ 3\n", DegreeRead::invalid, 0, " 3\n"},
        {"two signs", "--3\n", DegreeRead::invalid, 0, "-3\n"},
    };
    for (const DegreeRow& r : rows) {
        FILE* in = stream_of(r.input);
        ConsoleIn reader = console_in(in);
        int16_t degree = 0;
        EXPECT_EQ(input_degree(reader, degree), r.result) << r.name;
        if (r.result == DegreeRead::read) {
            EXPECT_EQ(degree, r.degree) << r.name;
        }
        // Must run before fclose, and reads from the FILE rather than the reader: a byte taken too
        // many would be missing here.
        EXPECT_EQ(rest_of(in), r.rest) << r.name;
        fclose(in);
    }
}

struct LineRow {
    const char* name;
    std::string input;
    std::vector<std::string> lines; // every line read before the end
};

TEST(InputLine, ReadsWholeLinesWithoutTheirEnd)
{
    const std::string hundred(100, 'a');
    // A final line without a line end still counts, but a line end at the very end starts no
    // further empty line. Characters past the 100th are discarded up to the line end, never
    // returned as a line of their own.
    const LineRow rows[] = {
        {"two lines", "abc\ndef\n", {"abc", "def"}},
        {"empty line", "\n", {""}},
        {"no input", "", {}},
        {"last line without line end", "abc\nde", {"abc", "de"}},
        {"carriage return kept", "a\r\n", {"a\r"}},
        {"exactly 100 characters", hundred + "\nnext\n", {hundred, "next"}},
        {"101st character dropped", hundred + "b\nnext\n", {hundred, "next"}},
        {"long rest dropped", hundred + std::string(5000, 'c') + "\nnext", {hundred, "next"}},
        {"long last line", hundred + "zz", {hundred}},
    };
    for (const LineRow& r : rows) {
        FILE* in = stream_of(r.input);
        ConsoleIn reader = console_in(in);
        std::vector<std::string> got;
        char line[line_size];
        while (input_line(reader, line))
            got.push_back(line);
        EXPECT_EQ(got, r.lines) << r.name;
        fclose(in);
    }
}

} // namespace
