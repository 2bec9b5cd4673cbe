#pragma once

// The coefficient lines of raiz --todas: read strictly, or refused with a
// message and asked for again.

#include "driver/dialogue.hpp"

// Lines of up to strict_line_max characters (and a carriage return that a
// line end of another system leaves), each read whole by the strict
// reader; any other is refused on standard error, saying where and why.
extern const CoefficientReading strict_reading;
