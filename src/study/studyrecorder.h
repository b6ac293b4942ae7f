#pragma once
// CStudyRecorder: the study plan as the program and taldoru-tool use it. It
// opens the study store when first needed, schedules each answer with FSRS
// under the stored settings, records it, and answers for the day's study
// (due cards, the counts shown, the statistics).
//
// Nothing stops the drill: when the store cannot be used (locked by another
// process beyond the busy timeout, not writable, of a newer schema) answers
// are no longer recorded for the rest of the run, and the learner is told
// once; a damaged store is renamed aside and a new one started (told once).
// TakeMessages() hands those texts out, each once.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "study/reviewrecorder.h"
#include "study/studysettings.h"
#include "study/studystatistics.h"
#include "study/studystore.h"

// Where the study plan is and how it behaves; the clock and the local time
// come from the Environment.
struct StudyPlanOptions {
    // The database file; StudyStorePath() by default.
    std::string storePath;
    // Uniform numbers in [0, 1) for the fuzz; a generator seeded from the
    // system by default.
    std::function<double()> uniform;
    int busyTimeoutMs = CStudyStore::kDefaultBusyTimeoutMs;
};

class CStudyRecorder : public IReviewRecorder {
  public:
    // `environment` (borrowed; it must outlive the recorder) gives the time
    // of each answer and the local time of the study day.
    explicit CStudyRecorder(const Environment& environment = ProcessEnvironment(),
                            StudyPlanOptions options = {});
    ~CStudyRecorder() override;

    std::int64_t NowMs() override;
    double DrawFuzz() override;
    void LessonOpened(const std::string& path, LessonType type, const CLesson& lesson, int first,
                      int count) override;
    std::optional<SchedulePreview> Preview(const CardKey& key, double fuzz) override;
    std::optional<RecordedReview> Record(const ReviewRequest& request) override;
    void TakeBack(const RecordedReview& review) override;
    std::optional<DayCounts> CountsToday() override;

    // The store, opened on first use; null when it cannot be used.
    CStudyStore* Store();
    const std::string& StorePath() const { return options_.storePath; }

    // The settings in force (the stored ones, or the defaults).
    const StudySettings& Settings();
    // Stores new settings; they apply at once.
    Status SaveSettings(const StudySettings& settings);

    // The study day now.
    int Today();
    // The day's cards (see CStudyStore::DueCards), within what the day's
    // limits leave; only of `lessons` when given.
    Result<std::vector<DueCard>> DueCards(const std::vector<std::string>& lessons = {});
    Result<StudyStatistics> Statistics();

    // The texts the learner has not been shown yet, each once.
    std::vector<std::string> TakeMessages();

  private:
    // Notes a failure: the learner hears of it once; kBusy and write
    // failures stop the recording for the rest of the run.
    void Fail(const Status& status);
    // The record an answer gives and its log entry.
    struct Outcome {
        CardRecord after;
        ReviewLogEntry log;
    };
    Outcome Schedule(const std::optional<CardRecord>& before, Rating rating, double fuzz,
                     std::int64_t nowMs);

    const Environment* environment_;
    StudyPlanOptions options_;
    bool opened_ = false;
    bool disabled_ = false;
    std::unique_ptr<CStudyStore> store_;
    std::optional<StudySettings> settings_;
    std::unique_ptr<CFsrs> fsrs_;
    std::vector<std::string> messages_;
};

// A lesson path as the store keeps it: absolute, without "." and "..".
std::string StudyLessonPath(const std::string& path);

// The summary as the learner reads it: "Due today: N, new: M".
std::string FormatStudySummary(const DayCounts& counts);
