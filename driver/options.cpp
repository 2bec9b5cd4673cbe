#include "driver/options.hpp"

#include <getopt.h>

#include "platform/console.hpp"
#include "platform/messages.hpp"

namespace {

// The codes getopt_long gives back for the long-only options, beyond every
// character a short option can be.
constexpr int option_version = 256;

constexpr option long_options[] = {
    {"help", no_argument, nullptr, 'h'},
    {"lote", no_argument, nullptr, 'l'},
    {"todas", no_argument, nullptr, 't'},
    {"version", no_argument, nullptr, option_version},
    {nullptr, 0, nullptr, 0},
};

// "+": the first argument that is not an option ends them, whatever
// POSIXLY_CORRECT says; ":" leaves every message to the program.
constexpr char short_options[] = "+:hlt";

RunMode usage_error(const char* start, const char* what, const char* end)
{
    console_write(stderr, start);
    console_write(stderr, what);
    console_write(stderr, end);
    console_write(stderr, text_usage_hint);
    return RunMode::usage_error;
}

const char* long_name(int code)
{
    for (const option* o = long_options; o->name; o++)
        if (o->val == code)
            return o->name;
    return nullptr;
}

// getopt_long said '?': optopt is the code of a known option given an
// argument it does not take, a short option it does not know, or 0 for a
// long option it does not know (argv[optind - 1], as typed).
RunMode refused_option(char* argv[])
{
    if (const char* name = long_name(optopt))
        return usage_error(text_usage_no_argument, name, text_usage_no_argument_end);
    if (optopt != 0) {
        const char shown[] = {'-', static_cast<char>(optopt), '\0'};
        return usage_error(text_usage_unknown_option, shown, text_usage_quote_end);
    }
    return usage_error(text_usage_unknown_option, argv[optind - 1], text_usage_quote_end);
}

} // namespace

RunMode options_read(int argc, char* argv[])
{
    // --help and --version are answered whatever way of running is asked
    // for beside them; the first of the two is the one answered.
    RunMode mode = RunMode::dialogue;
    RunMode answer = RunMode::dialogue;
    // 0 starts the scan afresh, also when the options are read again.
    optind = 0;
    opterr = 0;
    for (int code; (code = getopt_long(argc, argv, short_options, long_options, nullptr)) != -1;) {
        switch (code) {
        case 'h':
            if (answer == RunMode::dialogue)
                answer = RunMode::help;
            break;
        case option_version:
            if (answer == RunMode::dialogue)
                answer = RunMode::version;
            break;
        case 'l':
        case 't': {
            RunMode asked = code == 'l' ? RunMode::lote : RunMode::all_roots;
            if (mode != RunMode::dialogue && mode != asked)
                return usage_error(text_usage_two_modes, "", "");
            mode = asked;
            break;
        }
        default:
            return refused_option(argv);
        }
    }
    if (optind < argc)
        return usage_error(text_usage_unexpected_argument, argv[optind], text_usage_quote_end);
    return answer != RunMode::dialogue ? answer : mode;
}
