#include "driver/run.hpp"
#include "platform/console.hpp"
#include "platform/fatal.hpp"

#include <cstdio>

int raiz_run()
{
    Polynomial p = {dialogue_degree(), nullptr};
    // A negative degree is refused here, with the memory message.
    poly_alloc(p);
    dialogue_coefficients(p);
    echo_polynomial(p);
    Polynomial q = {0, nullptr};
    search_and_report(p, q);
    poly_free(q);
    poly_free(p);
    // A report that never reached its reader is no success; a stop on the
    // way keeps its own message and status.
    if (!console_flush())
        fatal_stop(stderr, "\n\n\aERRO: Nâo foi possível escrever a saída.\n");
    return 0;
}
