#include "platform/filemode.hpp"

#include <sys/stat.h>

mode_t file_creation_mode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}
