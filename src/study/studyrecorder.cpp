/*
 * Implements the review recorder on a CStudyStore. Store() opens the store on first use, and
 * Fail() disables it for the rest of the run; both queue texts for TakeMessages(). Once the store
 * is disabled, the calls that need it fall back to nothing, to defaults or to an error. Settings()
 * loads the settings once and builds the CFsrs scheduler from their weights; Schedule() calls
 * Settings() first and then uses that scheduler. Record() and Preview() find a card's record and
 * schedule an answer from it. Record() also stores the result with its log entry, and TakeBack()
 * undoes it with the record kept from before.
 */
#include "study/studyrecorder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <random>

#include "study/studyday.h"

namespace {

// The summed stroke counts of a card's characters.
CharacterStrokeCounts Sum(const std::vector<CharacterStrokeCounts>& strokes) {
    CharacterStrokeCounts total;
    for (const CharacterStrokeCounts& c : strokes) {
        total.strokes += c.strokes;
        total.black += c.black;
        total.blue += c.blue;
        total.red += c.red;
        total.missing += c.missing;
    }
    return total;
}

// Any answer but Again puts the card in review. Again sends a card in review or relearning to
// relearning, and a card in any other state to learning.
CardState StateAfter(CardState before, Rating rating) {
    if (rating != Rating::kAgain) {
        return CardState::kReview;
    }
    return before == CardState::kReview || before == CardState::kRelearning ? CardState::kRelearning
                                                                            : CardState::kLearning;
}

}  // namespace

std::string StudyLessonPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // When the absolute path cannot be made, the given path is normalized as it stands.
    return (error ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

std::string FormatStudySummary(const DayCounts& counts) {
    return "Due today: " + std::to_string(counts.due) + ", new: " + std::to_string(counts.newCards);
}

CStudyRecorder::CStudyRecorder(const Environment& environment, StudyPlanOptions options)
    : environment_(&environment), options_(std::move(options)) {
    if (options_.storePath.empty()) {
        options_.storePath = StudyStorePath();
    }
    if (!options_.uniform) {
        // The generator sits behind a shared_ptr because std::function needs a copyable callable,
        // and copies of the function then draw from one generator.
        auto generator = std::make_shared<std::mt19937_64>(std::random_device{}());
        options_.uniform = [generator] {
            return std::uniform_real_distribution<double>(0.0, 1.0)(*generator);
        };
    }
}

CStudyRecorder::~CStudyRecorder() = default;

std::int64_t CStudyRecorder::NowMs() {
    return ::NowMs(*environment_);
}

double CStudyRecorder::DrawFuzz() {
    return options_.uniform();
}

int CStudyRecorder::Today() {
    return StudyDayOf(NowMs(), *environment_);
}

void CStudyRecorder::Fail(const Status& status) {
    if (disabled_) {
        return;
    }
    // Only the first failure is reported. Whatever its kind, Store() returns null from then on for
    // the rest of the run.
    disabled_ = true;
    std::string text;
    if (status.Kind() == ErrorKind::kBusy) {
        text = "The study plan " + options_.storePath +
               " is in use by another program. Answers are not recorded in it until Taldoru "
               "starts again; the lessons' own progress is still saved.";
    } else {
        text = "The study plan cannot be used: " + status.Message() +
               ". Answers are not recorded in it until Taldoru starts again; the lessons' own "
               "progress is still saved.";
    }
    messages_.push_back(text);
}

CStudyStore* CStudyRecorder::Store() {
    if (disabled_) {
        return nullptr;
    }
    if (!opened_) {
        // Set before opening, so a failed open is not tried again on the next call.
        opened_ = true;
        Result<CStudyStore::Opened> opened =
            CStudyStore::Open(options_.storePath, *environment_, options_.busyTimeoutMs);
        if (!opened) {
            Fail(opened.GetStatus());
            return nullptr;
        }
        // A notice given on opening is passed on to the learner.
        if (!opened->notice.empty()) {
            messages_.push_back(opened->notice);
        }
        store_ = std::move(opened->store);
    }
    return store_.get();
}

const StudySettings& CStudyRecorder::Settings() {
    if (!settings_) {
        // Defaults come first, so they stay in force when the store is unusable or its settings
        // cannot be loaded.
        settings_ = StudySettings{};
        if (CStudyStore* store = Store()) {
            Result<StudySettings> loaded = store->LoadSettings();
            if (loaded) {
                settings_ = *loaded;
            } else {
                Fail(loaded.GetStatus());
            }
        }
        // The scheduler is built only here or in SaveSettings(), so Schedule() and DueCards() call
        // Settings() before using fsrs_.
        fsrs_ = std::make_unique<CFsrs>(settings_->weights);
    }
    return *settings_;
}

Status CStudyRecorder::SaveSettings(const StudySettings& settings) {
    // The settings are clamped and applied at once, even when the store then turns out to be
    // unusable and an error is returned.
    settings_ = Clamped(settings);
    fsrs_ = std::make_unique<CFsrs>(settings_->weights);
    CStudyStore* store = Store();
    if (store == nullptr) {
        return Status::Error(ErrorKind::kUnwritable, "the study plan cannot be used");
    }
    Status saved = store->SaveSettings(*settings_);
    if (!saved.Ok()) {
        Fail(saved);
    }
    return saved;
}

void CStudyRecorder::LessonOpened(const std::string& path, LessonType type, const CLesson& lesson,
                                  int first, int count) {
    CStudyStore* store = Store();
    struct stat info {};
    // Only regular files are listed; a missing path or a special file is skipped without a
    // message.
    if (store == nullptr || path.empty() || ::stat(path.c_str(), &info) != 0 ||
        !S_ISREG(info.st_mode)) {
        return;
    }
    LessonFile file;
    file.path = StudyLessonPath(path);
    file.type = type;
    file.size = static_cast<std::int64_t>(info.st_size);
    // The size and the modification time in nanoseconds go into the LessonFile that LessonIsListed
    // checks.
    file.modifiedNs =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    Result<bool> listed = store->LessonIsListed(file);
    if (!listed) {
        Fail(listed.GetStatus());
        return;
    }
    // A lesson already listed is only touched with the current time; otherwise it is listed with
    // its cards.
    const Status status =
        *listed ? store->TouchLesson(file.path, NowMs())
                : store->ListLesson(file, CardKeysOf(lesson, first, count, type), NowMs());
    if (!status.Ok()) {
        Fail(status);
    }
}

CStudyRecorder::Outcome CStudyRecorder::Schedule(const std::optional<CardRecord>& before,
                                                 Rating rating, double fuzz, std::int64_t nowMs) {
    const StudySettings& settings = Settings();
    const int today = StudyDayOf(nowMs, *environment_);
    const CardRecord previous = before.value_or(CardRecord{});
    // A card with no memory state has elapsed 0, and max stops the count from going negative if
    // the clock has moved back. For example, a last review on day 100 with today at 107 gives
    // elapsed 7.
    const int elapsed = previous.memory ? std::max(0, today - previous.lastReviewDay) : 0;
    const MemoryState memory = fsrs_->Step(previous.memory, elapsed, rating);
    const double interval = fsrs_->Interval(settings.desiredRetention, memory.stability);
    const int days = settings.fuzz ? FuzzedDays(interval, elapsed, settings.maximumInterval, fuzz)
                                   : ScheduledDays(interval, settings.maximumInterval);

    Outcome outcome;
    CardRecord& after = outcome.after;
    after.state = StateAfter(previous.state, rating);
    after.memory = memory;
    after.dueDay = today + days;
    after.interval = days;
    after.lastReviewMs = nowMs;
    after.lastReviewDay = today;
    after.reviews = previous.reviews + 1;
    // A lapse is counted only for Again on a card in review. Again on day 107 for a review card
    // gives state relearning and lapses + 1, while Again on a learning card adds none.
    after.lapses = previous.lapses +
                   (rating == Rating::kAgain && previous.state == CardState::kReview ? 1 : 0);

    ReviewLogEntry& log = outcome.log;
    log.timeMs = nowMs;
    log.day = today;
    log.rating = rating;
    log.stateBefore = previous.state;
    log.elapsedDays = elapsed;
    log.interval = days;
    return outcome;
}

std::optional<SchedulePreview> CStudyRecorder::Preview(const CardKey& key, double fuzz) {
    CStudyStore* store = Store();
    if (store == nullptr) {
        return std::nullopt;
    }
    Result<std::optional<CardRecord>> before = store->FindCard(key);
    if (!before) {
        Fail(before.GetStatus());
        return std::nullopt;
    }
    const std::int64_t now = NowMs();
    SchedulePreview preview;
    // Each of the four ratings is scheduled with the same fuzz and time. Only the intervals are
    // kept, and nothing is stored.
    for (int g = 1; g <= 4; ++g) {
        preview.days[static_cast<std::size_t>(g - 1)] =
            Schedule(*before, *RatingFromNumber(g), fuzz, now).after.interval;
    }
    return preview;
}

std::optional<RecordedReview> CStudyRecorder::Record(const ReviewRequest& request) {
    CStudyStore* store = Store();
    if (store == nullptr) {
        return std::nullopt;
    }
    Result<std::optional<CardRecord>> before = store->FindCard(request.key);
    if (!before) {
        Fail(before.GetStatus());
        return std::nullopt;
    }
    const std::int64_t now = NowMs();
    Outcome outcome = Schedule(*before, request.rating, request.fuzz, now);
    const CharacterStrokeCounts strokes = Sum(request.strokes);
    outcome.log.strokes = strokes;
    outcome.log.mode = request.mode;
    outcome.log.lesson = StudyLessonPath(request.lessonPath);
    // The duration is never negative, even if the card's shown time lies after now.
    outcome.log.durationMs = std::max<std::int64_t>(0, now - request.shownAtMs);
    Result<std::int64_t> id = store->RecordReview(request.key, outcome.after, outcome.log);
    if (!id) {
        Fail(id.GetStatus());
        return std::nullopt;
    }
    // The record from before the answer is returned so that TakeBack() can restore it.
    return RecordedReview{*id, request.key, *before};
}

void CStudyRecorder::TakeBack(const RecordedReview& review) {
    if (CStudyStore* store = Store()) {
        const Status status = store->TakeBackReview(review.reviewId, review.key, review.before);
        if (!status.Ok()) {
            Fail(status);
        }
    }
}

Result<std::vector<DueCard>> CStudyRecorder::DueCards(const std::vector<std::string>& lessons) {
    CStudyStore* store = Store();
    if (store == nullptr) {
        return Status::Error(ErrorKind::kUnwritable, "the study plan cannot be used");
    }
    const StudySettings& settings = Settings();
    const int today = Today();
    Result<DailyLimits> limits = store->LimitsLeft(today, settings);
    if (!limits) {
        // Errors here go back to the caller without disabling the recorder, as they do in
        // Statistics().
        return limits.GetStatus();
    }
    std::vector<std::string> paths;
    for (const std::string& lesson : lessons) {
        // These are normalized like the paths LessonOpened stores, so the filter compares paths of
        // the same form.
        paths.push_back(StudyLessonPath(lesson));
    }
    return store->DueCards(today, *limits, *fsrs_, paths);
}

std::optional<DayCounts> CStudyRecorder::CountsToday() {
    CStudyStore* store = Store();
    if (store == nullptr) {
        return std::nullopt;
    }
    const StudySettings& settings = Settings();
    Result<DayCounts> counts = store->CountsToday(Today(), settings);
    if (!counts) {
        Fail(counts.GetStatus());
        return std::nullopt;
    }
    return *counts;
}

Result<StudyStatistics> CStudyRecorder::Statistics() {
    CStudyStore* store = Store();
    if (store == nullptr) {
        return Status::Error(ErrorKind::kUnwritable, "the study plan cannot be used");
    }
    const StudySettings& settings = Settings();
    return store->Statistics(Today(), settings);
}

std::vector<std::string> CStudyRecorder::TakeMessages() {
    // Leaves the list empty, so each text is handed out once.
    return std::exchange(messages_, {});
}
