#pragma once
// IReviewRecorder: what a drill tells the study plan, and asks of it. CDrill
// is given one (or none, and records nothing); CStudyRecorder is the real one
// over the study store, tests give their own.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lesson/lesson.h"
#include "strokes/grading.h"
#include "study/cardkey.h"
#include "study/fsrs.h"
#include "study/studystore.h"

// The days each rating would give the card now: [0] Again ... [3] Easy.
struct SchedulePreview {
    std::array<int, 4> days{};

    int DaysFor(Rating rating) const {
        return days[static_cast<std::size_t>(RatingNumber(rating) - 1)];
    }
    bool operator==(const SchedulePreview&) const = default;
};

// One answer to record.
struct ReviewRequest {
    CardKey key;
    Rating rating = Rating::kGood;
    std::vector<CharacterStrokeCounts> strokes;  // per character (CountCardStrokes)
    std::string mode;                            // "normal", ..., "study"
    std::string lessonPath;                      // the card's lesson file
    std::int64_t shownAtMs = 0;                  // when the card was shown
    double fuzz = 0.0;                           // the card's draw in [0, 1)
};

// An answer recorded, with what it takes to take it back.
struct RecordedReview {
    std::int64_t reviewId = 0;
    CardKey key;
    std::optional<CardRecord> before;  // none: the store did not know the card
};

class IReviewRecorder {
  public:
    virtual ~IReviewRecorder() = default;

    // The time now (Unix ms).
    virtual std::int64_t NowMs() = 0;
    // A number in [0, 1) for the fuzz of the card about to be shown.
    virtual double DrawFuzz() = 0;
    // Cards first .. first + count - 1 of `lesson` came from the lesson file
    // `path` of type `type`, just opened.
    virtual void LessonOpened(const std::string& path, LessonType type, const CLesson& lesson,
                              int first, int count) = 0;
    // What each rating would give the card now with the draw `fuzz`; none
    // when nothing can be recorded.
    virtual std::optional<SchedulePreview> Preview(const CardKey& key, double fuzz) = 0;
    // Records the answer (committed when this returns); none when it could
    // not be recorded.
    virtual std::optional<RecordedReview> Record(const ReviewRequest& request) = 0;
    // Takes a recorded answer back: the review is removed and the card has
    // its schedule from before.
    virtual void TakeBack(const RecordedReview& review) = 0;
    // What the day's study would show now; none when nothing is recorded.
    virtual std::optional<DayCounts> CountsToday() = 0;
};
