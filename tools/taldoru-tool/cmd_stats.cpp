// taldoru-tool stats: the figures of the statistics window from the study
// plan: the 30-day forecast, reviews per day, true retention, cards by state
// and the lessons drilled.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "command.h"
#include "common/environment.h"
#include "common/optionparser.h"
#include "study/studyday.h"
#include "toolsupport.h"

namespace {

// Statistics come from the study recorder and are printed either as readable text or as one JSON
// object ending in a newline. --now is applied to the environment before the recorder is made, so
// the recorder's Today and its figures follow it. When no study store file exists, the output is
// an empty StudyStatistics with only today set, and the exit status is still 0. Exit status is 2
// for bad options or leftover arguments and 1 when the statistics cannot be read.
constexpr const char* kUsage = "[--now TIME] [--json]";
constexpr const char* kRatingNames[] = {"again", "hard", "good", "easy"};

// Joins n values with commas and no spaces: {3, 0, 5} gives "3,0,5", and n = 0 gives "".
std::string Numbers(const int* values, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += (i > 0 ? "," : "") + std::to_string(values[i]);
    }
    return out;
}

// Keys are fixed literals, and every string value (dates and paths) goes through JsonString;
// numbers are written as decimal integers.
std::string Json(const StudyStatistics& s) {
    std::string out = "{\"today\":" + JsonString(FormatStudyDay(s.today));
    out += ",\"due_today\":" + std::to_string(s.dueToday);
    out += ",\"new_today\":" + std::to_string(s.newToday);
    out += ",\"forecast\":[" + Numbers(s.forecast.data(), s.forecast.size()) + "]";
    out += ",\"reviews_per_day\":[";
    for (std::size_t i = 0; i < s.reviewsPerDay.size(); ++i) {
        // Entries are counted back from today: index i is dated today - kReviewHistoryDays + 1 +
        // i, so the entry at index kReviewHistoryDays - 1 is today.
        const int day = s.today - kReviewHistoryDays + 1 + static_cast<int>(i);
        out += std::string(i > 0 ? "," : "") + "{\"date\":" + JsonString(FormatStudyDay(day));
        // The four counts of a day are named in kRatingNames order: again, hard, good, easy.
        for (std::size_t r = 0; r < 4; ++r) {
            out += ",\"" + std::string(kRatingNames[r]) +
                   "\":" + std::to_string(s.reviewsPerDay[i][r]);
        }
        out += "}";
    }
    out += "]";
    const std::optional<double> retention = s.TrueRetention();
    char buffer[32];
    // Formatted to four decimals (0.91234 gives "0.9123"); with no retention the buffer is ignored
    // and the value is null.
    std::snprintf(buffer, sizeof buffer, "%.4f", retention.value_or(0.0));
    out += std::string(",\"true_retention\":") + (retention ? buffer : "null");
    out += ",\"retention_passed\":" + std::to_string(s.retentionPassed);
    out += ",\"retention_answered\":" + std::to_string(s.retentionAnswered);
    out += ",\"cards\":{\"new\":" + std::to_string(s.newCards) +
           ",\"learning\":" + std::to_string(s.learning) + ",\"young\":" + std::to_string(s.young) +
           ",\"mature\":" + std::to_string(s.mature) + "}";
    out += ",\"lessons\":[";
    for (std::size_t i = 0; i < s.lessons.size(); ++i) {
        const StudyStatistics::Lesson& l = s.lessons[i];
        out += std::string(i > 0 ? "," : "") + "{\"path\":" + JsonString(l.path) +
               ",\"cards\":" + std::to_string(l.cards) + ",\"due\":" + std::to_string(l.due) +
               ",\"mature\":" + std::to_string(l.mature) + "}";
    }
    return out + "]}\n";
}

std::string Text(const StudyStatistics& s) {
    std::string out = "Study day: " + FormatStudyDay(s.today) + "\n";
    out += FormatStudySummary({s.dueToday, s.newToday}) + "\n";
    out += "Forecast, next 30 days (overdue in today's): " +
           Numbers(s.forecast.data(), s.forecast.size()) + "\n";
    // Sums each rating over all days, so the total is the sum of the four columns.
    std::array<int, 4> byRating{};
    for (const auto& day : s.reviewsPerDay) {
        for (std::size_t r = 0; r < 4; ++r) {
            byRating[r] += day[r];
        }
    }
    out += "Reviews, last 90 days: " +
           std::to_string(byRating[0] + byRating[1] + byRating[2] + byRating[3]) + " (again " +
           std::to_string(byRating[0]) + ", hard " + std::to_string(byRating[1]) + ", good " +
           std::to_string(byRating[2]) + ", easy " + std::to_string(byRating[3]) + ")\n";
    // Shown as a percentage with one decimal: 45 passed of 50 answered prints "90.0% (45 of 50)".
    if (const std::optional<double> retention = s.TrueRetention()) {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "True retention, last 30 days: %.1f%% (%d of %d)\n",
                      *retention * 100.0, s.retentionPassed, s.retentionAnswered);
        out += buffer;
    } else {
        out += "True retention, last 30 days: no reviews\n";
    }
    out += "Cards: new " + std::to_string(s.newCards) + ", learning " + std::to_string(s.learning) +
           ", young " + std::to_string(s.young) + ", mature " + std::to_string(s.mature) + "\n";
    for (const StudyStatistics::Lesson& l : s.lessons) {
        out += "Lesson " + l.path + ": cards " + std::to_string(l.cards) + ", due " +
               std::to_string(l.due) + ", mature " + std::to_string(l.mature) + "\n";
    }
    return out;
}

int RunStats(const std::vector<std::string>& arguments) {
    bool json = false;
    std::optional<std::string> nowText;
    COptionParser options;
    // Unknown arguments stay in the parsed list, so they reach the "unexpected" check below
    // instead of failing the parse.
    options.Flag("--json", &json).Value(kNowOption, &nowText, kNowProblem).KeepUnknown();
    const Result<std::vector<std::string>> parsed = options.Parse(arguments);
    if (!parsed) {
        std::fprintf(stderr, "taldoru-tool stats: %s\n", parsed.Message().c_str());
        return 2;
    }
    const std::vector<std::string>& args = *parsed;
    Environment environment;
    if (const Status now = NowOption(nowText, environment); !now) {
        std::fprintf(stderr, "taldoru-tool stats: %s\n", now.Message().c_str());
        return 2;
    }
    if (!args.empty()) {
        std::fprintf(stderr, "taldoru-tool stats: unexpected %s\nusage: taldoru-tool stats %s\n",
                     args[0].c_str(), kUsage);
        return 2;
    }
    std::unique_ptr<CStudyRecorder> recorder = MakeStudyRecorder(environment);
    StudyStatistics stats;
    stats.today = recorder->Today();
    // The store is only opened when its file exists, so a missing plan gives empty figures and not
    // an error.
    if (std::filesystem::exists(recorder->StorePath())) {
        Result<StudyStatistics> found = recorder->Statistics();
        // Recorder messages are printed before the result is checked, so they appear even when
        // Statistics fails.
        PrintStudyMessages(*recorder, "stats");
        if (!found) {
            std::fprintf(stderr, "taldoru-tool stats: %s\n", found.Message().c_str());
            return 1;
        }
        stats = *found;
    }
    const std::string out = json ? Json(stats) : Text(stats);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

}  // namespace

TALDORU_TOOL_COMMAND(stats, "stats", kUsage,
                     "print the study plan's figures: forecast, reviews per day, true retention, "
                     "cards by state, lessons",
                     RunStats);
