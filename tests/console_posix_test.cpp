/*
 * Feeds console_parse_position a table of cursor position replies, written as escape, bracket,
 * row, semicolon, column and R, and checks that a complete one gives its row and a malformed one
 * gives 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/console.hpp"
#include "platform/console_internal.hpp"

namespace {

struct ReplyRow {
    const char* name;
    std::string reply;
    int16_t row; // 0: no answer
};

TEST(ConsoleParsePosition, OnlyAStrictReplyGivesARow)
{
    // Rows count from 1, which leaves 0 free to mean no answer. 32767 is the largest int16_t, so
    // 32768 has to be refused, not wrapped to a negative row.
    const ReplyRow rows[] = {
        {"top left", "\033[1;1R", 1},
        {"row and column", "\033[12;40R", 12},
        {"bottom of 80x24", "\033[24;80R", 24},
        {"largest row", "\033[32767;1R", 32767},
        {"leading zeros", "\033[007;01R", 7},
        {"row past 16 bits", "\033[32768;1R", 0},
        {"row zero", "\033[0;5R", 0},
        {"column zero", "\033[5;0R", 0},
        {"no column", "\033[12R", 0},
        {"empty row", "\033[;1R", 0},
        {"empty column", "\033[12;R", 0},
        {"three numbers", "\033[12;1;5R", 0},
        {"key typed ahead", "x\033[12;1R", 0},
        {"text after the reply", "\033[12;1Rx", 0},
        {"cut short", "\033[12;1", 0},
        {"nothing", "", 0},
        {"escape alone", "\033", 0},
        {"wrong final letter", "\033[12;1r", 0},
        {"wrong introducer", "\033O12;1R", 0},
        {"letter in the row", "\033[1a;1R", 0},
        {"blank in the row", "\033[ 12;1R", 0},
        {"zero byte inside", std::string("\033[1\0;1R", 7), 0},
    };
    // The length is passed along, so the reply with a zero byte inside is seen whole.
    for (const ReplyRow& r : rows)
        EXPECT_EQ(console_parse_position(r.reply.data(), r.reply.size()), r.row) << r.name;
}

} // namespace
