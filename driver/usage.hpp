#pragma once

// The answers to the program's only arguments: the usage for --help and -h,
// the version for --version. Any other argument is ignored by the run.

// The text the argument asks for, or nullptr when it asks for none.
const char* usage_text(const char* argument);

// Writes the text to standard output; the exit status, 0, or the output
// stop when the text could not be written.
int usage_answer(const char* text);
