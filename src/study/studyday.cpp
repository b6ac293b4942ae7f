/*
 * Converts between Unix milliseconds, local times and study days. Calendar dates become day
 * numbers and back through DaysFromCivil and CivilFromDays. Local seconds become Unix seconds
 * through LocalToUnix, using the environment's UTC offset. A study day is found by shifting a
 * moment into local time, moving it back by kStudyDayStartHour, and dividing by a day with a
 * floor.
 */
#include "study/studyday.h"

#include <chrono>
#include <cstdio>

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's
// days_from_civil).
int DaysFromCivil(int y, unsigned m, unsigned d) {
    // Worked example: 1970-01-01 gives y = 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 *
    // 146097 + 135080 - 719468 = 0.
    y -= m <= 2 ? 1 : 0;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int>(doe) - 719468;
}

struct CivilDate {
    int year;
    unsigned month;
    unsigned day;
};

CivilDate CivilFromDays(int z) {
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int y = static_cast<int>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2 ? 1 : 0), m, d};
}

constexpr std::int64_t kSecondsPerDay = 86400;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // Rounds toward negative infinity, unlike built-in division. FloorDiv(-1, 1000) is 0 - 1 = -1,
    // so a moment just before 1970 falls in second -1 and day -1.
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

std::int64_t OffsetSeconds(const Environment& environment, std::int64_t unixSeconds) {
    return environment.utcOffset(TimePointOfMs(unixSeconds * 1000)).count();
}

// A local date and time (seconds since 1970-01-01 00:00 local) as a Unix
// time in seconds: the offset at the moment found is the offset used (twice
// refined, for a moment near a clock change).
std::int64_t LocalToUnix(const Environment& environment, std::int64_t localSeconds) {
    // The first guess subtracts the offset found when the local value is read as a Unix time; the
    // result uses the offset at that guess. With a constant offset of +3600, local 7200 gives
    // guess 3600 and result 3600.
    const std::int64_t guess = localSeconds - OffsetSeconds(environment, localSeconds);
    return localSeconds - OffsetSeconds(environment, guess);
}

// Reads exactly n decimal digits starting at `at` into value. It returns false when the text is
// too short or any of those characters is not a digit.
bool Digits(std::string_view text, std::size_t at, std::size_t n, int& value) {
    if (at + n > text.size()) {
        return false;
    }
    value = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

int StudyDayOf(std::int64_t unixMs, const Environment& environment) {
    const std::int64_t seconds = FloorDiv(unixMs, 1000);
    // Subtracting the start hour moves 00:00-03:59 local into the previous day. Local 1970-01-02
    // 03:00 is 97200 s; minus 14400 that is 82800, which floors to day 0.
    const std::int64_t local =
        seconds + OffsetSeconds(environment, seconds) - kStudyDayStartHour * 3600;
    return static_cast<int>(FloorDiv(local, kSecondsPerDay));
}

std::string FormatStudyDay(int day) {
    const CivilDate date = CivilFromDays(day);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", date.year, date.month, date.day);
    return buffer;
}

std::int64_t StudyDayStartMs(int day, const Environment& environment) {
    return LocalToUnix(environment, day * kSecondsPerDay + kStudyDayStartHour * 3600) * 1000;
}

Result<std::int64_t> ParseLocalTime(std::string_view text, const Environment& environment) {
    int year = 0;
    int month = 0;
    int day = 0;
    // A date alone keeps these defaults, so it means noon on that date.
    int hour = 12;
    int minute = 0;
    int second = 0;
    bool ok = text.size() >= 10 && Digits(text, 0, 4, year) && text[4] == '-' &&
              Digits(text, 5, 2, month) && text[7] == '-' && Digits(text, 8, 2, day);
    if (ok && text.size() > 10) {
        ok = (text[10] == 'T' || text[10] == ' ') && text.size() >= 16 &&
             Digits(text, 11, 2, hour) && text[13] == ':' && Digits(text, 14, 2, minute);
        if (ok && text.size() > 16) {
            ok = text.size() == 19 && text[16] == ':' && Digits(text, 17, 2, second);
        }
    }
    // Digits never yields a negative value, so only the upper bounds and the lower bounds of month
    // and day need checking here.
    ok = ok && month >= 1 && month <= 12 && day >= 1 && hour <= 23 && minute <= 59 && second <= 59;
    if (ok) {
        // The day must exist in its month: it survives the round trip.
        const int days =
            DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
        const CivilDate back = CivilFromDays(days);
        // A day past its month's end carries into the next month. For example, 2027-02-30 comes
        // back as 2027-03-02, whose month differs, so the text is rejected.
        ok = back.month == static_cast<unsigned>(month) && back.day == static_cast<unsigned>(day);
    }
    if (!ok) {
        return Status::Error(
            ErrorKind::kInvalid,
            "\"" + std::string(text) + "\" is not a local time such as 2027-03-01T10:00");
    }
    const std::int64_t local =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) *
            kSecondsPerDay +
        hour * 3600 + minute * 60 + second;
    return LocalToUnix(environment, local) * 1000;
}

std::int64_t NowMs(const Environment& environment) {
    return MsOfTimePoint(environment.Now());
}

std::chrono::system_clock::time_point TimePointOfMs(std::int64_t unixMs) {
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::milliseconds(unixMs)));
}

std::int64_t MsOfTimePoint(std::chrono::system_clock::time_point at) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
}
