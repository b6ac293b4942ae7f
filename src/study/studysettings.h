#pragma once
// StudySettings: the learner's choices for the schedule. They are kept in the
// study store itself (CStudyStore::LoadSettings), so that the program and
// taldoru-tool schedule alike.

#include <string>

#include "study/fsrs.h"

constexpr int kDefaultNewCardsPerDay = 20;
constexpr int kDefaultReviewsPerDay = 200;
constexpr int kMaxCardsPerDay = 9999;

struct StudySettings {
    // The recall probability at which a card comes back, 0.80 to 0.97.
    double desiredRetention = kDefaultDesiredRetention;
    // The longest interval given, 1 to 36500 days.
    int maximumInterval = kLongestInterval;
    // New cards a study day brings at most, and reviews it shows at most.
    int newCardsPerDay = kDefaultNewCardsPerDay;
    int reviewsPerDay = kDefaultReviewsPerDay;
    // Intervals of 3 days and more are spread by a few days (fuzz).
    bool fuzz = true;
    FsrsWeights weights = kDefaultFsrsWeights;

    bool operator==(const StudySettings&) const = default;
};

// Each value brought into its range (retention 0.80-0.97, maximum interval
// 1-36500, cards per day 0-9999).
StudySettings Clamped(const StudySettings& settings);
