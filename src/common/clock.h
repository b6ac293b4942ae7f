#pragma once
// The UTC wall clock, behind an injectable function so tests can fix the time.

#include <functional>

struct UtcTime {
    int minute = 0;        // 0-59
    int second = 0;        // 0-59
    int milliseconds = 0;  // 0-999
};

using UtcClock = std::function<UtcTime()>;

// The current UTC time from the installed clock (the system clock by default).
UtcTime GetUtcTime();

// Replaces the clock; an empty function restores the system clock.
void SetUtcClock(UtcClock clock);
