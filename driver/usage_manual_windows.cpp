#include "driver/usage.hpp"

// The zip's own manual, beside raiz.exe: there is no man on Windows.
const char* usage_manual()
{
    return "Manual: LEIAME.txt (em português) e README.txt (em inglês), na pasta\n"
           "do raiz.exe.\n";
}
