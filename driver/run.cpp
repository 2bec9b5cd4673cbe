#include "driver/run.hpp"

#include <cstdio>

#include "driver/all_roots.hpp"
#include "driver/dialogue.hpp"
#include "driver/echo.hpp"
#include "driver/search.hpp"
#include "driver/strict_entry.hpp"
#include "platform/console.hpp"
#include "platform/fatal.hpp"
#include "platform/memory.hpp"
#include "platform/messages.hpp"

namespace {

// At the first evaluation of the search the run holds four arrays of the
// coefficients at once: p, the report's reversed copy, Laguerre's own and
// the evaluation's work array (the listing's texts and the reversal's
// temporary come and go in the same place before them).
constexpr std::size_t arrays_held = 4;

void prepare_storage(int16_t degree)
{
    if (degree >= 0)
        memory_prepare(arrays_held * static_cast<std::size_t>(degree + 1) * sizeof(Complex));
}

// The dialogue, and the polynomial as entered saved and listed.
Polynomial enter_polynomial(ConsoleIn& in, const CoefficientReading& reading, bool prepared)
{
    Polynomial p = {dialogue_degree(in), nullptr};
    if (prepared)
        prepare_storage(p.degree);
    // A negative degree is refused here, with the memory message.
    poly_alloc(p);
    dialogue_coefficients(in, p, reading);
    echo_polynomial(p);
    return p;
}

} // namespace

int raiz_run()
{
    ConsoleIn in = console_in(stdin);
    Polynomial p = enter_polynomial(in, free_reading, true);
    Polynomial q = {0, nullptr};
    search_and_report(p, q);
    poly_free(q);
    poly_free(p);
    // A report that never reached its reader is no success; a stop on the
    // way keeps its own message and status.
    stop_if_output_lost();
    return 0;
}

int raiz_run_all_roots()
{
    ConsoleIn in = console_in(stdin);
    Polynomial p = enter_polynomial(in, strict_reading, false);
    all_roots_and_report(p);
    poly_free(p);
    stop_if_output_lost();
    return 0;
}

void stop_if_output_lost()
{
    if (!console_flush())
        fatal_stop(stderr, stop_output_lost.text);
}
