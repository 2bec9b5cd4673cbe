#pragma once

// Whether a file carries an ACL or any other extended attribute, which a new
// file made in its place would not carry.

// Of the open file.
bool fd_has_attributes(int fd);

// Of the file the name holds, the name itself where it is a link; false
// when it has none or they cannot be listed.
bool name_has_attributes(const char* name);
