#include <cstdio>

#include "platform/fpenv.hpp"

int main()
{
    fp_setup();
    fputs("raiz: a busca de raízes ainda não está montada.\n", stderr);
    return 1;
}
