// Linked into the sanitized builds only. SIGFPE belongs to the program's own
// trap handler (fp_setup), so the sanitizers must not claim it. A sanitizer
// finding exits with its own status (70), never with the 1 of a defined stop,
// so no test can take a memory error for one of the program's stops.

// The sanitizer runtimes look these up by name; no header declares them.
extern "C" const char* __asan_default_options();
extern "C" const char* __ubsan_default_options();

extern "C" const char* __asan_default_options()
{
    return "handle_sigfpe=0:exitcode=70";
}

extern "C" const char* __ubsan_default_options()
{
    return "handle_sigfpe=0:exitcode=70:halt_on_error=1:print_stacktrace=1";
}
