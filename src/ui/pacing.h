// Timers that only pace what the user sees (a progress bar filling, a notice closing itself) tick at the interval
// they were designed with; test runs may shorten them all at once, since no rule depends on their speed.
#pragma once

namespace vartash::ui {

// The interval a pacing timer uses: `designedMs`, or the shorter interval the environment variable
// VARTASH_PACE_MS asks for (the test programs set it).
int paceMs(int designedMs);

} // namespace vartash::ui
