#pragma once
// Environment: what the program's objects take from the world around them,
// handed to them instead of reached through process-wide state: where the
// data files are, the clocks, the seed of the lesson engine's generator, the
// blocking wait, the tick count and the diagnostic channel.
//
// A default-made Environment behaves as the program does on its own (the
// search path of BuildSearchPath(nullopt), the system clocks and time zone,
// seeds from the clock, a plain sleep, diagnostics on standard error when
// TALDORU_DEBUG=1). Tests make their own and change what they need; the
// objects that use it borrow it (it must outlive them) and take
// ProcessEnvironment() when given none.
//
// Everything is Qt-free: the desktop program puts the GUI's wait (which keeps
// painting, platform/timing.h) into `sleep` and its message box into
// `hbfOutOfMemory` before it installs its environment, once, at the start.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "common/searchpath.h"

// Minute, second and millisecond of a UTC time: what the generator is seeded
// from.
struct UtcTime {
    int minute = 0;        // 0-59
    int second = 0;        // 0-59
    int milliseconds = 0;  // 0-999
};

// A moment with the local time's offset from UTC at that moment (summer time
// included), so that "today" and "04:00 local time" can be told.
struct LocalTime {
    std::chrono::system_clock::time_point utc;
    std::chrono::seconds utcOffset{0};  // local time minus UTC

    // The local wall-clock time (utc + utcOffset).
    std::chrono::local_time<std::chrono::system_clock::duration> Local() const {
        return std::chrono::local_time<std::chrono::system_clock::duration>(utc.time_since_epoch() +
                                                                            utcOffset);
    }
};

struct Environment {
    // The data directories along which fonts, stroke data, the dictionary,
    // the help book and the lessons' folder are found.
    SearchPath searchPath = BuildSearchPath(std::nullopt);
    // Now, as the system clock tells it (UTC).
    std::function<std::chrono::system_clock::time_point()> clock = SystemNow;
    // The local time's offset from UTC at a moment. Default: the system's time
    // zone (TZ and /etc/localtime).
    std::function<std::chrono::seconds(std::chrono::system_clock::time_point)> utcOffset =
        SystemUtcOffset;
    // When set, every seeding of the lesson engine's generator takes this
    // instead of the clock: the same cards for the same seed.
    std::optional<std::uint32_t> fixedSeed;
    // Blocks the caller for the milliseconds given. Default: a plain sleep.
    std::function<void(std::uint32_t milliseconds)> sleep = PlainSleep;
    // Milliseconds since an arbitrary start, wrapping at 2^32. Default: the
    // steady clock.
    std::function<std::uint32_t()> tickCount = SteadyTickCount;
    // Receives every diagnostic text (UTF-8), unchanged. Default: standard
    // error when the environment variable TALDORU_DEBUG is 1, else nowhere.
    std::function<void(std::string_view text)> diagnostics = DebugDiagnostics;
    // Called when the HBF reader cannot allocate a bitmap file entry. Default:
    // the diagnostic "out of memory"; the program shows a message box.
    std::function<void()> hbfOutOfMemory;

    // The members above, each through its function.
    std::chrono::system_clock::time_point Now() const { return clock(); }
    LocalTime LocalNow() const;
    UtcTime Utc() const;
    // minute * 2000 + second * 1000 + milliseconds of Utc(), or the fixed seed.
    std::uint32_t Seed() const;
    void Sleep(std::uint32_t milliseconds) const { sleep(milliseconds); }
    std::uint32_t GetTickCount() const { return tickCount(); }
    void OutputDiagnostic(std::string_view text) const { diagnostics(text); }
    void OutputDiagnostic(std::u16string_view text) const;
    void HbfOutOfMemory() const;

    // Today's behaviour, for the defaults above.
    static std::chrono::system_clock::time_point SystemNow();
    static std::chrono::seconds SystemUtcOffset(std::chrono::system_clock::time_point at);
    static void PlainSleep(std::uint32_t milliseconds);
    static std::uint32_t SteadyTickCount();
    static void DebugDiagnostics(std::string_view text);
};

// The environment of objects given none: a default Environment until the
// program installs its own, once, at the start, before it makes any object
// that uses it. Tests make their own Environment and hand it over instead.
const Environment& ProcessEnvironment();
void InstallProcessEnvironment(Environment environment);
