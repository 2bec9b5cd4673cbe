/*
 * Asks only the attribute list's length, with size 0; -1 gives false.
 */
#include "platform/fileattr.hpp"

#include <sys/xattr.h>

bool fd_has_attributes(int fd)
{
    return flistxattr(fd, nullptr, 0) > 0;
}

bool name_has_attributes(const char* name)
{
    return llistxattr(name, nullptr, 0) > 0;
}
