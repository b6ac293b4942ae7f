#pragma once
// The study day: the calendar day of local time that a moment belongs to,
// where a day starts at 04:00 rather than at midnight (an evening's work that
// runs past midnight still counts as that evening's day). Days are numbered
// from 1970-01-01 (day 0) in the local calendar, so that day arithmetic is
// whole numbers whatever the daylight-saving changes.
//
// Moments are Unix times in milliseconds (UTC). Local time is the
// environment's: its offset from UTC at each moment (Environment::utcOffset,
// the system's time zone by default).

#include <cstdint>
#include <string>
#include <string_view>

#include "common/environment.h"
#include "common/status.h"

// The hour at which a study day begins.
constexpr int kStudyDayStartHour = 4;

// The study day of a moment.
int StudyDayOf(std::int64_t unixMs, const Environment& environment = ProcessEnvironment());

// The day's date as "YYYY-MM-DD".
std::string FormatStudyDay(int day);

// The Unix time (ms) at which the study day begins: 04:00 local time on its
// date.
std::int64_t StudyDayStartMs(int day, const Environment& environment = ProcessEnvironment());

// A local time written in ISO 8601 as "YYYY-MM-DDTHH:MM", with optional
// ":SS" (a space may stand for the "T"), or a date alone "YYYY-MM-DD" (noon
// of that date), as a Unix time in ms. An error (kInvalid) names the text
// when it is not such a time.
Result<std::int64_t> ParseLocalTime(std::string_view text,
                                    const Environment& environment = ProcessEnvironment());

// The environment's clock now, as a Unix time in ms.
std::int64_t NowMs(const Environment& environment = ProcessEnvironment());

// A Unix time in ms as the clock's time point, and back.
std::chrono::system_clock::time_point TimePointOfMs(std::int64_t unixMs);
std::int64_t MsOfTimePoint(std::chrono::system_clock::time_point at);
