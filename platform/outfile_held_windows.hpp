#pragma once

// What Windows holds while ULTIMA.DAT is written: nothing, as it has no
// signals to hold; a console's Ctrl-C ends the program as it stands.

struct OutFileHeld {};
