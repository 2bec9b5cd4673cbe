#include "driver/usage.hpp"

// The manual pages, in English and in Portuguese; man shows the accents of
// the Portuguese page only in a UTF-8 locale.
const char* usage_manual()
{
    return "Manual: man raiz (em inglês); em português, man -L pt_BR raiz, num\n"
           "terminal com locale UTF-8 (por exemplo, LANG=C.UTF-8 man -L pt_BR raiz).\n";
}
