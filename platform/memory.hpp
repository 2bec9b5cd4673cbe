#pragma once

// Tunes the allocator for the root finders' pattern: work arrays of up to
// 1 MiB obtained and released several times in every pass. Called once at
// the start, beside fp_setup.
void memory_setup();
