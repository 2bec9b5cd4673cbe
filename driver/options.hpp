#pragma once

// The command line: which of the program's ways of running it asks for.

// What the command line asks for. A usage error has already been written.
enum class RunMode {
    dialogue,
    lote,      // many polynomials from standard input, for scripts
    all_roots, // --todas (-t): the same dialogue, then every root
    help,
    version,
    usage_error,
};

// The exit status of a command line the program does not take.
inline constexpr int usage_error_status = 2;

// Reads the options the way command-line tools do (getopt_long): short and
// long forms, a long option shortened while it is unambiguous, `--` ending
// the options. An unknown option, an argument to an option that takes none,
// or any other argument is a usage error, written to standard error.
RunMode options_read(int argc, char* argv[]);
