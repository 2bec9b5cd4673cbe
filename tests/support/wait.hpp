#pragma once

// Polling for what another process brings about, within a bound that only
// tells a slow machine from a hang.

#include <functional>

// True as soon as done() is; false when it is not within 20 seconds.
bool wait_until(const std::function<bool()>& done);
