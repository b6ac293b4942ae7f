#pragma once
// StudyStatistics: the figures of the learner's progress, as the statistics
// window draws them and `taldoru-tool stats` prints them. Made by
// CStudyStore::Statistics for one study day ("today").

#include <array>
#include <optional>
#include <string>
#include <vector>

constexpr int kForecastDays = 30;
constexpr int kReviewHistoryDays = 90;
constexpr int kRetentionDays = 30;
// A card in review whose interval is this long or longer is mature.
constexpr int kMatureInterval = 21;

struct StudyStatistics {
    int today = 0;  // the study day the figures are for

    // Cards due on today + i; overdue cards count in today's bar (i = 0).
    std::array<int, kForecastDays> forecast{};

    // Reviews on each of the last days, oldest first (the last is today), by
    // rating: [0] Again, [1] Hard, [2] Good, [3] Easy.
    std::array<std::array<int, 4>, kReviewHistoryDays> reviewsPerDay{};

    // Of the answers to cards in review over the last 30 days, how many were
    // not Again; the retention is passed / answered (none without answers).
    int retentionPassed = 0;
    int retentionAnswered = 0;
    std::optional<double> TrueRetention() const {
        if (retentionAnswered == 0) {
            return std::nullopt;
        }
        return static_cast<double>(retentionPassed) / retentionAnswered;
    }

    // Cards by state: never answered, learning (last answer Again), young
    // (interval under 21 days) and mature.
    int newCards = 0;
    int learning = 0;
    int young = 0;
    int mature = 0;

    // Per lesson drilled: its cards, those due today (overdue included) and
    // the mature ones.
    struct Lesson {
        std::string path;
        int cards = 0;
        int due = 0;
        int mature = 0;
    };
    std::vector<Lesson> lessons;

    // What "Study due cards" would show today: reviews (within the day's
    // limit) and new cards (within theirs).
    int dueToday = 0;
    int newToday = 0;
};
