/*
 * Obtains, copies, reverses and releases coefficient arrays; running out of memory ends the
 * program, so the callers here never check for null.
 */
#include "platform/storage.hpp"

#include <cstdlib>

#include "platform/fatal.hpp"
#include "platform/messages.hpp"
#include "poly/poly.hpp"

namespace {

[[noreturn]] void out_of_memory()
{
    fatal_stop(stderr, stop_no_memory.text);
}

} // namespace

void poly_alloc(Polynomial& poly)
{
    // Computed in int32: degree + 1 is 32768 at most, and the byte count
    // (32768 * 32) fits size_t with room to spare.
    int32_t count = int32_t{poly.degree} + 1;
    // Only a negative degree gets here, such as the -1 poly_divide gives a constant's quotient.
    if (count < 1)
        out_of_memory();
    poly.coef = static_cast<Complex*>(storage_obtain(static_cast<size_t>(count), sizeof(Complex)));
}

void poly_free(Polynomial& poly)
{
    free(poly.coef);
    // A repeated call then frees null, which does nothing; other copies of the struct keep the old
    // pointer.
    poly.coef = nullptr;
}

void poly_copy(Polynomial& dest, Polynomial src)
{
    dest.degree = src.degree;
    for (int32_t i = 0; i <= src.degree; i++)
        dest.coef[i] = src.coef[i];
}

void poly_reverse(Polynomial& poly)
{
    // Reversing goes through a second array, as a forward copy in place would overwrite elements
    // still to be read.
    Polynomial tmp = {poly.degree, nullptr};
    poly_alloc(tmp);
    int32_t n = poly.degree;
    for (int32_t k = 0; k <= n; k++)
        tmp.coef[k] = poly.coef[n - k];
    for (int32_t k = 0; k <= n; k++)
        poly.coef[k] = tmp.coef[k];
    poly_free(tmp);
}

Polynomial poly_reversed(Polynomial poly)
{
    Polynomial q = {poly.degree, nullptr};
    poly_alloc(q);
    poly_copy(q, poly);
    poly_reverse(q);
    return q;
}
