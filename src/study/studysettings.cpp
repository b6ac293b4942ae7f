/*
 * Clamps each setting into its range and leaves the weights as they are.
 */
#include "study/studysettings.h"

#include <algorithm>
#include <cmath>

StudySettings Clamped(const StudySettings& settings) {
    StudySettings s = settings;
    // std::clamp would pass a NaN through unchanged, so a NaN or infinite retention takes the
    // default instead.
    s.desiredRetention =
        std::isfinite(s.desiredRetention)
            ? std::clamp(s.desiredRetention, kMinDesiredRetention, kMaxDesiredRetention)
            : kDefaultDesiredRetention;
    s.maximumInterval = std::clamp(s.maximumInterval, 1, kLongestInterval);
    s.newCardsPerDay = std::clamp(s.newCardsPerDay, 0, kMaxCardsPerDay);
    s.reviewsPerDay = std::clamp(s.reviewsPerDay, 0, kMaxCardsPerDay);
    return s;
}
