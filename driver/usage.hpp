#pragma once

// The answers to --help (-h) and --version.

const char* usage_help();
const char* usage_version();
// The help's last lines, which name the manual as this system has it: one
// file a system, usage_manual_<system>.cpp.
const char* usage_manual();

// Writes the text and then the tail to standard output; the exit status, 0,
// or the output stop when they could not be written.
int usage_answer(const char* text, const char* tail = "");
