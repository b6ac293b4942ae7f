/*
 * Serves the current UTC minute, second and millisecond from a replaceable function, which is kept
 * in a function-local static. An empty function falls back to the system clock.
 */
#include "common/clock.h"

#include <chrono>

namespace {

UtcClock& InstalledClock() {
    static UtcClock clock;
    return clock;
}

UtcTime SystemUtcTime() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    UtcTime t;
    // Only the parts within the hour are kept: 3,723,456 ms gives minute 2, second 3, millisecond
    // 456.
    t.milliseconds = static_cast<int>(ms % 1000);
    t.second = static_cast<int>((ms / 1000) % 60);
    t.minute = static_cast<int>((ms / 60000) % 60);
    return t;
}

}  // namespace

UtcTime GetUtcTime() {
    const UtcClock& clock = InstalledClock();
    return clock ? clock() : SystemUtcTime();
}

void SetUtcClock(UtcClock clock) {
    InstalledClock() = std::move(clock);
}
