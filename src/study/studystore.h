#pragma once
// CStudyStore: the learner's study plan in one SQLite database, by default
// $XDG_DATA_HOME/taldoru-cht/study.sqlite (StudyStorePath).
//
// Tables: `cards` (a card by its key, CardKey, with its memory: state,
// stability, difficulty, due day, interval, last review, reviews, lapses),
// `reviews` (every answer: time, study day, card, rating, the card's state
// before it, days elapsed, interval given, strokes black/blue/red/missing,
// mode, lesson path, duration), `lessons` (path, type, last opened, and the
// file's size and time when its cards were listed), `lesson_cards` (which
// card stands at which position of which lesson) and `settings` (the
// StudySettings). PRAGMA user_version is the schema's version; an older file
// is brought up to date step by step when opened; PRAGMA application_id marks
// the file as ours.
//
// Every write is one transaction committed before the call returns, in WAL
// mode: a process killed at any moment leaves the answers committed before
// it and a database that passes its integrity check. Every statement binds
// its values as parameters.
//
// Opening: a file that is damaged or not ours is renamed aside (never
// deleted, with its -wal and -shm files) and a new store is made; the notice
// says so. A file locked by another process waits up to the busy timeout,
// then fails with kBusy. A file of a newer schema is left alone (kUnsupported).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/environment.h"
#include "common/status.h"
#include "lesson/lessontype.h"
#include "strokes/grading.h"
#include "study/cardkey.h"
#include "study/fsrs.h"
#include "study/sqlitedatabase.h"
#include "study/sqlitestatement.h"
#include "study/studysettings.h"
#include "study/studystatistics.h"

// Where a card stands: never answered; learning (its last answer was Again
// before it ever passed); in review; relearning (Again after it passed).
enum class CardState { kNew = 0, kLearning = 1, kReview = 2, kRelearning = 3 };

// The FSRS optimizer's name for a state ("New", "Learning", ...).
const char* CardStateName(CardState state);

// A card's memory as stored.
struct CardRecord {
    CardState state = CardState::kNew;
    std::optional<MemoryState> memory;  // none before the first answer
    int dueDay = 0;                     // study day; only with memory
    int interval = 0;                   // days given at the last answer
    std::int64_t lastReviewMs = 0;
    int lastReviewDay = 0;
    int reviews = 0;
    int lapses = 0;

    bool operator==(const CardRecord&) const = default;
};

// One answer as the review log keeps it.
struct ReviewLogEntry {
    std::int64_t timeMs = 0;
    int day = 0;
    Rating rating = Rating::kGood;
    CardState stateBefore = CardState::kNew;
    int elapsedDays = 0;
    int interval = 0;
    CharacterStrokeCounts strokes;  // summed over the card's characters
    std::string mode;               // "normal", "quiz25", "quiz50", "review", "study"
    std::string lesson;             // the lesson file's path
    std::int64_t durationMs = 0;    // from the card shown to the answer
};

// A lesson file as it stood when its cards were listed.
struct LessonFile {
    std::string path;
    LessonType type = LessonType::kNone;  // stored as its code
    std::int64_t size = -1;
    std::int64_t modifiedNs = -1;
};

// A card the day's study shows: a review due (lowest recall first) or a new
// card, with the lesson file it is taken from (the one opened last when it
// stands in several) and its position there.
struct DueCard {
    CardKey key;
    bool isNew = false;
    int dueDay = 0;
    double retrievability = 1.0;  // at today's elapsed days; 1 for new cards
    std::string lessonPath;
    LessonType lessonType = LessonType::kNone;
    int position = 0;
};

// How many cards the day may still bring.
struct DailyLimits {
    int reviews = kDefaultReviewsPerDay;
    int newCards = kDefaultNewCardsPerDay;
};

// What "Study due cards" would show today: reviews (within the day's limit)
// and new cards (within theirs).
struct DayCounts {
    int due = 0;
    int newCards = 0;

    bool operator==(const DayCounts&) const = default;
};

class CStudyStore {
  public:
    static constexpr int kSchemaVersion = 2;
    static constexpr std::int32_t kApplicationId = 0x54434854;  // "TCHT"
    static constexpr int kDefaultBusyTimeoutMs = 2000;

    struct Opened {
        std::unique_ptr<CStudyStore> store;
        // Set when a damaged or foreign file was renamed aside: the message
        // for the learner, naming both paths.
        std::string notice;
    };
    // Opens the store at `path`, making its folder and a new file when
    // missing. A file renamed aside is named after the environment's local
    // time now.
    static Result<Opened> Open(const std::string& path, const Environment& environment,
                               int busyTimeoutMs = kDefaultBusyTimeoutMs);

    ~CStudyStore();
    CStudyStore(const CStudyStore&) = delete;
    CStudyStore& operator=(const CStudyStore&) = delete;

    const std::string& Path() const { return database_.Path(); }

    // The card's record; nullopt for a card the store does not know.
    Result<std::optional<CardRecord>> FindCard(const CardKey& key);

    // Stores the card's new record and logs the answer, in one transaction.
    // The review's id (for TakeBackReview).
    Result<std::int64_t> RecordReview(const CardKey& key, const CardRecord& after,
                                      const ReviewLogEntry& review);
    // Removes review `reviewId` and gives the card the record it had before
    // (a card that had none becomes new again), in one transaction.
    Status TakeBackReview(std::int64_t reviewId, const CardKey& key,
                          const std::optional<CardRecord>& before);

    // Whether the lesson's cards are listed as the file stands now (same
    // path, size and time).
    Result<bool> LessonIsListed(const LessonFile& file);
    // Lists the lesson's cards (their keys in file order), replacing any
    // earlier list, and marks it opened at `nowMs`.
    Status ListLesson(const LessonFile& file, const std::vector<CardKey>& keys, std::int64_t nowMs);
    // Marks a listed lesson opened at `nowMs`.
    Status TouchLesson(const std::string& path, std::int64_t nowMs);
    // The paths of the lessons drilled, the one opened last first.
    Result<std::vector<std::string>> LessonPaths();

    // What study day `today` may still bring, given the settings' limits
    // and the answers given today already.
    Result<DailyLimits> LimitsLeft(int today, const StudySettings& settings);

    // How many cards the day's study would show now.
    Result<DayCounts> CountsToday(int today, const StudySettings& settings);

    // The day's cards: the reviews due on or before `today` (lowest recall
    // first, at most limits.reviews), then new cards (lesson by lesson, the
    // one opened last first, in file order; at most limits.newCards). With
    // `lessons`, only cards of those lesson paths.
    Result<std::vector<DueCard>> DueCards(int today, const DailyLimits& limits, const CFsrs& fsrs,
                                          const std::vector<std::string>& lessons = {});

    // The figures of progress for `today`.
    Result<StudyStatistics> Statistics(int today, const StudySettings& settings);

    // The review log as CSV for the FSRS optimizer: a header, then one line
    // per review, oldest first: card_id, review_time (Unix ms),
    // review_rating (1-4), review_state (0 new, 1 learning, 2 review,
    // 3 relearning), review_duration (ms). `write` takes each piece; false
    // from it stops the export (kUnwritable).
    Status ExportReviews(const std::function<bool(std::string_view)>& write);

    // The settings stored (defaults for those missing or unreadable).
    Result<StudySettings> LoadSettings();
    Status SaveSettings(const StudySettings& settings);

    // PRAGMA integrity_check: ok, or kMalformed with what it found.
    Status CheckIntegrity();

  private:
    explicit CStudyStore(CSqliteDatabase database);

    // Brings the schema from `version` up to kSchemaVersion.
    Status Migrate(int version);
    Status Begin();
    Status Commit();
    void Rollback();
    // The id of the card, inserting it as new when missing.
    Result<std::int64_t> CardId(const CardKey& key);
    Result<CSqliteStatement*> Cached(std::unique_ptr<CSqliteStatement>& slot, std::string_view sql);

    CSqliteDatabase database_;
    std::unique_ptr<CSqliteStatement> findCard_;
    std::unique_ptr<CSqliteStatement> insertCard_;
    std::unique_ptr<CSqliteStatement> cardId_;
    std::unique_ptr<CSqliteStatement> updateCard_;
    std::unique_ptr<CSqliteStatement> insertReview_;
};

// $XDG_DATA_HOME/taldoru-cht/study.sqlite, or ~/.local/share/... when
// XDG_DATA_HOME is unset or not absolute; "" without either.
std::string StudyStorePath();
