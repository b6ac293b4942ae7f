/*
 * Supplies Environment's default hooks from the system clock, the time zone, sleep and an
 * environment variable, and derives local time, UTC fields and the seed from whichever hooks are
 * set. The process environment is one function-local static that InstallProcessEnvironment
 * overwrites by move assignment, so references taken from ProcessEnvironment keep pointing at it.
 */
#include "common/environment.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "common/codepage.h"

std::chrono::system_clock::time_point Environment::SystemNow() {
    return std::chrono::system_clock::now();
}

std::chrono::seconds Environment::SystemUtcOffset(std::chrono::system_clock::time_point at) {
    const std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    // A moment that localtime_r cannot convert is treated as UTC, with offset zero.
    if (::localtime_r(&t, &local) == nullptr) {
        return std::chrono::seconds(0);
    }
    return std::chrono::seconds(local.tm_gmtoff);
}

void Environment::PlainSleep(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::uint32_t Environment::SteadyTickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Truncating the millisecond count to 32 bits makes the tick wrap about every 49.7 days.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void Environment::DebugDiagnostics(std::string_view text) {
    // The variable is read once, at the first diagnostic; later changes to it have no effect.
    static const bool enabled = [] {
        const char* v = std::getenv("TALDORU_DEBUG");
        return v != nullptr && std::strcmp(v, "1") == 0;
    }();
    if (enabled) {
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
}

LocalTime Environment::LocalNow() const {
    // One reading of the clock feeds both fields, so the offset belongs to the same moment.
    const std::chrono::system_clock::time_point now = Now();
    return LocalTime{now, utcOffset(now)};
}

UtcTime Environment::Utc() const {
    using namespace std::chrono;
    const system_clock::time_point now = Now();
    const hh_mm_ss time(floor<milliseconds>(now - floor<days>(now)));
    UtcTime t;
    t.minute = static_cast<int>(time.minutes().count());
    t.second = static_cast<int>(time.seconds().count());
    t.milliseconds = static_cast<int>(time.subseconds().count());
    return t;
}

std::uint32_t Environment::Seed() const {
    if (fixedSeed) {
        return *fixedSeed;
    }
    const UtcTime t = Utc();
    // For 12:34.567 this gives 12*2000 + 34*1000 + 567 = 58567; results run from 0 to 177999.
    return static_cast<std::uint32_t>(t.minute * 2000 + t.second * 1000 + t.milliseconds);
}

void Environment::OutputDiagnostic(std::u16string_view text) const {
    OutputDiagnostic(std::string_view(Utf16ToUtf8(text)));
}

void Environment::HbfOutOfMemory() const {
    if (hbfOutOfMemory) {
        hbfOutOfMemory();
    } else {
        OutputDiagnostic(std::string_view("out of memory"));
    }
}

namespace {

Environment& Installed() {
    static Environment environment;
    return environment;
}

}  // namespace

const Environment& ProcessEnvironment() {
    return Installed();
}

void InstallProcessEnvironment(Environment environment) {
    Installed() = std::move(environment);
}
