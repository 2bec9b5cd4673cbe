#pragma once

// When the Windows console waits for Enter before the program ends.

// Whether a program waits for Enter before it ends, from the number of
// processes attached to its console and whether its three standard streams
// are all that console: only alone in a console window that it did not
// inherit, as a double click starts it. Started from a console, others are
// attached too; with a stream redirected, nobody may be there to answer.
bool console_started_alone(unsigned long processes, bool streams_on_console);
