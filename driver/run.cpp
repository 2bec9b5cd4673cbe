#include "driver/run.hpp"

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
    return 0;
}
