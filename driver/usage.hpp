#pragma once

// The answers to --help (-h) and --version.

const char* usage_help();
const char* usage_version();

// Writes the text to standard output; the exit status, 0, or the output
// stop when the text could not be written.
int usage_answer(const char* text);
