// The study store on SQLite: its schema and migration, a damaged, foreign,
// newer or locked file, and the recorder's scheduling, the day's cards, the
// statistics and the review log export.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "study/studyday.h"
#include "study/studyrecorder.h"
#include "study/studystore.h"
#include "support/tempdir.h"

namespace {

// An environment on the test's clock (Unix ms in *now), its local time UTC.
Environment ClockAt(const std::int64_t* now) {
    // The clock reads *now on each call, so a test moves the store's time by changing now_.
    Environment environment;
    environment.clock = [now] { return TimePointOfMs(*now); };
    // A zero UTC offset makes local time equal UTC, so study days and the times in the export
    // follow the UTC milliseconds directly.
    environment.utcOffset = [](std::chrono::system_clock::time_point) {
        return std::chrono::seconds(0);
    };
    return environment;
}

std::int64_t At(const char* text) {
    // Static, so the pointer the clock captures stays valid for the whole run; the parsed result
    // is dereferenced on the assumption that the text parses.
    static const std::int64_t never = 0;
    return *ParseLocalTime(text, ClockAt(&never));
}

// A fixed uniform draw of 0.5 makes any random choice repeatable; busyMs is how long a locked
// store is waited on, 2000 ms unless a test passes less.
StudyPlanOptions Options(const std::string& path, int busyMs = 2000) {
    StudyPlanOptions options;
    options.storePath = path;
    options.uniform = [] { return 0.5; };
    options.busyTimeoutMs = busyMs;
    return options;
}

// Runs SQL on a database file of its own connection (what another program,
// or an older Taldoru, would have done).
class RawDatabase {
  public:
    explicit RawDatabase(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~RawDatabase() { sqlite3_close(db_); }
    int Exec(const std::string& sql) {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    }
    // Returns -1 when the statement gives no row.
    std::int64_t Number(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr);
        std::int64_t value = -1;
        if (sqlite3_step(s) == SQLITE_ROW) {
            value = sqlite3_column_int64(s, 0);
        }
        sqlite3_finalize(s);
        return value;
    }

  private:
    sqlite3* db_ = nullptr;
};

class StudyStoreTest : public ::testing::Test {
  protected:
    // A failed open is reported as a test failure and gives nullptr; the notice is copied out only
    // when asked for.
    std::unique_ptr<CStudyStore> OpenStore(std::string* notice = nullptr) {
        Result<CStudyStore::Opened> opened = CStudyStore::Open(path_, env_);
        EXPECT_TRUE(opened.Ok()) << opened.Message();
        if (!opened) {
            return nullptr;
        }
        if (notice != nullptr) {
            *notice = opened->notice;
        }
        return std::move(opened->store);
    }

    // env_'s clock reads now_ through a pointer, so later changes to now_ are seen by every store
    // and recorder made from env_.
    std::int64_t now_ = At("2027-03-01T10:00");
    const Environment env_ = ClockAt(&now_);
    TempDir dir_;
    // The folders on this path do not exist yet, so opening the store must create them.
    const std::string path_ = dir_.File("data/taldoru-cht/study.sqlite");
};

TEST_F(StudyStoreTest, ANewStoreIsMadeWithItsFolderInWalMode) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->CheckIntegrity().Ok());
    // Closing the store first, so the raw connection sees the file as the store left it.
    store.reset();
    RawDatabase raw(path_);
    EXPECT_EQ(raw.Number("PRAGMA user_version"), CStudyStore::kSchemaVersion);
    EXPECT_EQ(raw.Number("PRAGMA application_id"), CStudyStore::kApplicationId);
    // WAL mode is kept in the file itself, so a new connection reports it.
    EXPECT_EQ(raw.Number("SELECT count(*) FROM pragma_journal_mode WHERE journal_mode = 'wal'"), 1);
}

// A file of schema 1, as the first version of the store wrote it.
TEST_F(StudyStoreTest, AnOlderSchemaIsBroughtUpToDateKeepingItsData) {
    // The folder is made here because sqlite3_open does not create folders.
    std::filesystem::create_directories(dir_.File("data/taldoru-cht"));
    {
        RawDatabase raw(path_);
        ASSERT_EQ(raw.Exec(R"sql(
CREATE TABLE cards(id INTEGER PRIMARY KEY, characters TEXT NOT NULL, reading TEXT NOT NULL,
    state INTEGER NOT NULL DEFAULT 0, stability REAL, difficulty REAL, due INTEGER,
    interval INTEGER NOT NULL DEFAULT 0, last_review INTEGER, last_day INTEGER,
    reviews INTEGER NOT NULL DEFAULT 0, lapses INTEGER NOT NULL DEFAULT 0,
    UNIQUE(characters, reading));
CREATE INDEX cards_by_due ON cards(due);
CREATE TABLE reviews(id INTEGER PRIMARY KEY, time INTEGER NOT NULL, day INTEGER NOT NULL,
    card INTEGER NOT NULL REFERENCES cards(id), rating INTEGER NOT NULL, state INTEGER NOT NULL,
    elapsed_days INTEGER NOT NULL, interval INTEGER NOT NULL, black INTEGER NOT NULL,
    blue INTEGER NOT NULL, red INTEGER NOT NULL, missing INTEGER NOT NULL, mode TEXT NOT NULL,
    lesson TEXT NOT NULL, duration INTEGER NOT NULL);
CREATE INDEX reviews_by_day ON reviews(day);
CREATE INDEX reviews_by_card ON reviews(card);
CREATE TABLE lessons(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, type INTEGER NOT NULL,
    last_opened INTEGER NOT NULL);
CREATE TABLE settings(name TEXT PRIMARY KEY, value TEXT NOT NULL);
INSERT INTO cards VALUES(1, '大', 'da4', 2, 2.3065, 2.118, 20000, 2, 1, 19998, 1, 0);
INSERT INTO reviews VALUES(1, 1, 19998, 1, 3, 0, 0, 2, 0, 0, 0, 0, 'normal', '/l.b5', 900);
INSERT INTO lessons VALUES(1, '/l.b5', 3003, 5);
INSERT INTO settings VALUES('new_cards_per_day', '7');
PRAGMA application_id = 1413695572;
PRAGMA user_version = 1;
)sql"),
                  SQLITE_OK);
    }
    std::string notice;
    auto store = OpenStore(&notice);
    ASSERT_TRUE(store);
    // Upgrading a file of this program gives no notice.
    EXPECT_EQ(notice, "");
    const Result<std::optional<CardRecord>> card = store->FindCard({"大", "da4"});
    ASSERT_TRUE(card.Ok() && card->has_value());
    // The stored due column of 20000 is read back as the due day, and state 2 as a review card.
    EXPECT_EQ((*card)->dueDay, 20000);
    EXPECT_EQ((*card)->state, CardState::kReview);
    EXPECT_EQ(store->LoadSettings()->newCardsPerDay, 7);
    // The new step's table is there and works.
    EXPECT_TRUE(
        store->ListLesson({"/l.b5", LessonType::kBig5, 10, 20}, {{"大", "da4"}, {"小", "xiao3"}}, 6)
            .Ok());
    EXPECT_TRUE(*store->LessonIsListed({"/l.b5", LessonType::kBig5, 10, 20}));
    store.reset();
    RawDatabase raw(path_);
    EXPECT_EQ(raw.Number("PRAGMA user_version"), CStudyStore::kSchemaVersion);
    // The schema 1 review row is still there after the upgrade.
    EXPECT_EQ(raw.Number("SELECT count(*) FROM reviews"), 1);
}

TEST_F(StudyStoreTest, DamagedOrForeignFilesAreRenamedAsideAndANewStoreIsMade) {
    struct Case {
        const char* what;
        std::function<void()> make;
        // Whether the left-over -wal file is renamed aside along with the database.
        bool walKept;
    };
    const Case cases[] = {
        {"not a database",
         [this] { dir_.Write("data/taldoru-cht/study.sqlite", std::string(5000, 'x')); }, true},
        {"another program's database",
         [this] {
             RawDatabase raw(path_);
             // A valid SQLite file, but without this store's application id or schema version.
             raw.Exec("CREATE TABLE notes(text); INSERT INTO notes VALUES('mine')");
         },
         false},
        {"a database whose pages are damaged",
         [this] {
             {
                 auto store = OpenStore();
                 // Two hundred listed lessons grow the file past three 4096-byte pages, as checked
                 // below.
                 for (int i = 0; i < 200; ++i) {
                     store->ListLesson({"/l" + std::to_string(i), LessonType::kBig5, 1, 1},
                                       {{std::to_string(i), "r"}}, i);
                 }
             }
             std::string bytes = ReadText(path_);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // The first page and the first bytes of the second are kept, so the file still starts
             // as a database, while the rest of the second and third pages is overwritten.
             for (std::size_t i = 4096 + 100; i < 3 * 4096; ++i) {
                 bytes[i] = static_cast<char>(i * 7);
             }
             dir_.Write("data/taldoru-cht/study.sqlite", bytes);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder, so earlier renamed files do not count.
        std::filesystem::remove_all(dir_.File("data"));
        std::filesystem::create_directories(dir_.File("data/taldoru-cht"));
        c.make();
        // A stray -wal beside each database, to see whether it is moved aside with it.
        dir_.Write("data/taldoru-cht/study.sqlite-wal", std::string("left over"));
        const std::string before = ReadText(path_);

        std::string notice;
        auto store = OpenStore(&notice);
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->CheckIntegrity().Ok());
        std::vector<std::string> aside;
        for (const auto& e : std::filesystem::directory_iterator(dir_.File("data/taldoru-cht"))) {
            const std::string name = e.path().filename().string();
            if (name.find(".damaged-") != std::string::npos) {
                aside.push_back(name);
            }
        }
        // After sorting, the renamed database comes first and its -wal, whose name is longer,
        // last.
        std::sort(aside.begin(), aside.end());
        // The database, with its -wal when SQLite did not open it: SQLite
        // drops a -wal without a valid header as a leftover of its own.
        ASSERT_FALSE(aside.empty());
        // The renamed name is the store's name with a stamp of the clock's local time.
        EXPECT_EQ(aside.front(), "study.sqlite.damaged-20270301-100000");
        if (c.walKept) {
            EXPECT_EQ(aside.back(), "study.sqlite.damaged-20270301-100000-wal");
        }
        // The renamed file is the damaged one, byte for byte.
        EXPECT_EQ(ReadText(dir_.File("data/taldoru-cht/" + aside[0])), before);
        EXPECT_EQ(notice, "The study plan " + path_ +
                              " could not be read: it is damaged or was not written by Taldoru. "
                              "It was renamed to " +
                              dir_.File("data/taldoru-cht/" + aside[0]) +
                              " and a new study plan was started.");
    }
}

// A file of this program with a newer schema version is refused as unsupported and left byte for
// byte as it was.
TEST_F(StudyStoreTest, ANewerSchemaIsLeftAlone) {
    std::filesystem::create_directories(dir_.File("data/taldoru-cht"));
    {
        RawDatabase raw(path_);
        raw.Exec(
            "CREATE TABLE future(x); PRAGMA application_id = 1413695572; "
            "PRAGMA user_version = 99");
    }
    const std::string before = ReadText(path_);
    const Result<CStudyStore::Opened> opened = CStudyStore::Open(path_, env_);
    ASSERT_FALSE(opened.Ok());
    EXPECT_EQ(opened.Kind(), ErrorKind::kUnsupported);
    EXPECT_EQ(ReadText(path_), before);
}

TEST_F(StudyStoreTest, ALockedStoreStopsTheRecordingWithOneMessage) {
    { ASSERT_TRUE(OpenStore()); }
    RawDatabase other(path_);
    // The other connection holds an exclusive lock until it commits.
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE; INSERT INTO settings VALUES('x', 'y')"), SQLITE_OK);

    // A 50 ms busy timeout makes the locked store fail quickly.
    CStudyRecorder recorder(env_, Options(path_, 50));
    ReviewRequest request;
    request.key = {"大", "da4"};
    request.rating = Rating::kGood;
    EXPECT_FALSE(recorder.Record(request));
    const std::vector<std::string> messages = recorder.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The study plan " + path_ +
                               " is in use by another program. Answers are not recorded in it "
                               "until Taldoru starts again; the lessons' own progress is still "
                               "saved.");
    // Releasing the lock does not bring recording back: after the first failure the recorder
    // records nothing more, and gives no second message.
    other.Exec("COMMIT");
    EXPECT_FALSE(recorder.Record(request));  // the run goes on without recording
    EXPECT_TRUE(recorder.TakeMessages().empty());
}

class RecorderTest : public StudyStoreTest {
  protected:
    // Built after the base fixture's members, so env_ and path_ are ready when the recorder opens
    // the store.
    CStudyRecorder recorder_{env_, Options(path_)};

    std::optional<RecordedReview> Answer(const CardKey& key, Rating rating) {
        ReviewRequest request;
        request.key = key;
        request.rating = rating;
        request.mode = "normal";
        request.lessonPath = "/cards/l.b5";
        // Shown 1500 ms before the answer, the duration the export reports for each review.
        request.shownAtMs = now_ - 1500;
        request.strokes = {{3, 2, 1, 0, 0}};
        request.fuzz = 0.5;
        return recorder_.Record(request);
    }
    // Assumes the card is found; it dereferences the result and then the optional.
    CardRecord Card(const CardKey& key) { return **recorder_.Store()->FindCard(key); }
    // With fuzz off the intervals are exact, so due days can be compared with fixed numbers.
    void NoFuzz() {
        StudySettings settings = recorder_.Settings();
        settings.fuzz = false;
        ASSERT_TRUE(recorder_.SaveSettings(settings).Ok());
    }
};

TEST_F(RecorderTest, AnswersAreScheduledAndCanBeTakenBack) {
    NoFuzz();
    const CardKey da{"大", "da4"};
    const int today = StudyDayOf(now_, env_);
    ASSERT_TRUE(Answer(da, Rating::kGood));
    CardRecord first = Card(da);
    EXPECT_EQ(first.state, CardState::kReview);
    // A first Good gives a stability of 2.3065 and a due day two days on.
    EXPECT_NEAR(first.memory->stability, 2.3065, 1e-9);
    EXPECT_EQ(first.dueDay, today + 2);
    EXPECT_EQ(first.reviews, 1);

    // Three days later: the preview shows what each answer gives, and Again
    // gives what the preview said.
    now_ += 3 * 86400000LL;
    const std::optional<SchedulePreview> preview = recorder_.Preview(da, 0.5);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->DaysFor(Rating::kGood), 14);
    const std::optional<RecordedReview> again = Answer(da, Rating::kAgain);
    ASSERT_TRUE(again);
    CardRecord lapsed = Card(da);
    EXPECT_EQ(lapsed.state, CardState::kRelearning);
    EXPECT_EQ(lapsed.lapses, 1);
    // The interval after Again is the one the preview gave for Again.
    EXPECT_EQ(lapsed.interval, preview->DaysFor(Rating::kAgain));

    recorder_.TakeBack(*again);
    EXPECT_EQ(Card(da), first);
    // Review 1 is the first Good; taking it back as well returns the card to a default record.
    recorder_.TakeBack(RecordedReview{1, da, std::nullopt});
    EXPECT_EQ(Card(da), CardRecord{});
    std::string csv;
    ASSERT_TRUE(recorder_.Store()
                    ->ExportReviews([&csv](std::string_view piece) {
                        csv += piece;
                        return true;
                    })
                    .Ok());
    // With both reviews taken back, only the header is left.
    EXPECT_EQ(csv, "card_id,review_time,review_rating,review_state,review_duration\n");
}

// Each row is the card id, numbered in the order cards were first answered, the review time in
// Unix ms, the rating as 1 for Again, 3 for Good and 4 for Easy, a state of 0 for each card's
// first answer and 1 for da's second, and the 1500 ms duration.
TEST_F(RecorderTest, TheReviewLogExportsForTheOptimizer) {
    const CardKey da{"大", "da4"}, xiao{"小", "xiao3"};
    Answer(da, Rating::kAgain);
    now_ += 60000;
    Answer(da, Rating::kGood);
    Answer(xiao, Rating::kEasy);
    std::string csv;
    ASSERT_TRUE(recorder_.Store()
                    ->ExportReviews([&csv](std::string_view piece) {
                        csv += piece;
                        return true;
                    })
                    .Ok());
    const std::string t0 = std::to_string(At("2027-03-01T10:00"));
    const std::string t1 = std::to_string(At("2027-03-01T10:01"));
    EXPECT_EQ(csv,
              "card_id,review_time,review_rating,review_state,review_duration\n"
              "1," +
                  t0 +
                  ",1,0,1500\n"
                  "1," +
                  t1 +
                  ",3,1,1500\n"
                  "2," +
                  t1 + ",4,0,1500\n");
}

TEST_F(RecorderTest, TheDaysCardsComeLowestRecallFirstThenNewCardsWithinTheLimits) {
    NoFuzz();
    CStudyStore& store = *recorder_.Store();
    const std::vector<CardKey> keys = {
        {"一", "yi1"}, {"二", "er4"}, {"三", "san1"}, {"四", "si4"}, {"五", "wu3"}};
    // b.b5 is opened 1 ms after a.b5, so it counts as opened last; keys[4] is in both lessons.
    ASSERT_TRUE(store.ListLesson({"/cards/a.b5", LessonType::kBig5, 1, 1}, keys, now_).Ok());
    ASSERT_TRUE(store
                    .ListLesson({"/cards/b.b5", LessonType::kBig5, 1, 1}, {keys[4], {"六", "liu4"}},
                                now_ + 1)
                    .Ok());
    Answer(keys[0], Rating::kEasy);  // 8 days
    Answer(keys[1], Rating::kGood);  // 2 days
    StudySettings settings = recorder_.Settings();
    settings.newCardsPerDay = 4;
    recorder_.SaveSettings(settings);

    // Today: 2 new cards introduced, 2 more may come; b.b5 was opened last.
    Result<std::vector<DueCard>> today = recorder_.DueCards();
    ASSERT_TRUE(today.Ok()) << today.Message();
    // Two of the four new cards of the day were already given, so two more are left, both from
    // b.b5, the lesson opened last.
    ASSERT_EQ(today->size(), 2u);
    EXPECT_EQ((*today)[0].key, keys[4]);
    EXPECT_EQ((*today)[0].lessonPath, "/cards/b.b5");
    EXPECT_EQ((*today)[0].position, 0);
    EXPECT_TRUE((*today)[0].isNew);
    EXPECT_EQ((*today)[1].key.characters, "六");
    // Neither answered card is due yet; the two new cards are the ones answered today.
    EXPECT_EQ(recorder_.CountsToday()->due, 0);
    EXPECT_EQ(recorder_.CountsToday()->newCards, 2);

    // Ten days on: both reviews are due, the one with the lower recall first.
    now_ += 10 * 86400000LL;
    // With a.b5 named, its new cards come after the two reviews: keys 2 to 4 in its order, and
    // keys[4] now with a.b5 as its lesson.
    today = recorder_.DueCards({"/cards/a.b5"});
    ASSERT_TRUE(today.Ok());
    ASSERT_EQ(today->size(), 5u);
    EXPECT_EQ((*today)[0].key, keys[1]);
    EXPECT_EQ((*today)[1].key, keys[0]);
    EXPECT_LT((*today)[0].retrievability, (*today)[1].retrievability);
    EXPECT_FALSE((*today)[1].isNew);
    EXPECT_EQ((*today)[2].key, keys[2]);
    EXPECT_EQ((*today)[4].key, keys[4]);
    EXPECT_EQ((*today)[4].lessonPath, "/cards/a.b5");

    // With one review a day, only keys[1], the one with the lower recall, comes, and new cards
    // follow it.
    settings.reviewsPerDay = 1;
    recorder_.SaveSettings(settings);
    today = recorder_.DueCards();
    ASSERT_TRUE(today.Ok());
    EXPECT_EQ((*today)[0].key, keys[1]);
    EXPECT_TRUE((*today)[1].isNew);
}

TEST_F(RecorderTest, Statistics) {
    NoFuzz();
    CStudyStore& store = *recorder_.Store();
    const std::vector<CardKey> keys = {{"一", "yi1"}, {"二", "er4"}, {"三", "san1"}};
    ASSERT_TRUE(store.ListLesson({"/cards/a.b5", LessonType::kBig5, 1, 1}, keys, now_).Ok());
    Answer(keys[0], Rating::kEasy);   // due in 8 days
    Answer(keys[1], Rating::kAgain);  // learning, due tomorrow
    now_ += 5 * 86400000LL;           // 5 days on: keys[1] overdue
    Answer(keys[0], Rating::kAgain);  // a review that failed: relearning, due tomorrow

    const Result<StudyStatistics> stats = recorder_.Statistics();
    ASSERT_TRUE(stats.Ok()) << stats.Message();
    // Index 0 is today, where the overdue keys[1] is counted; index 1 holds keys[0], due tomorrow
    // after its lapse.
    EXPECT_EQ(stats->forecast[0], 1);  // the overdue card in today's bar
    EXPECT_EQ(stats->forecast[1], 1);
    // Each day's counts are indexed by rating minus one: today has one Again, and five days ago
    // one Again and one Easy.
    const auto& lastDay = stats->reviewsPerDay[kReviewHistoryDays - 1];
    EXPECT_EQ(lastDay[0], 1);
    const auto& fiveDaysAgo = stats->reviewsPerDay[kReviewHistoryDays - 6];
    EXPECT_EQ(fiveDaysAgo[0], 1);
    EXPECT_EQ(fiveDaysAgo[3], 1);
    // keys[0]'s failed Again is the only answer counted for retention, so none passed.
    EXPECT_EQ(stats->retentionAnswered, 1);
    EXPECT_EQ(stats->retentionPassed, 0);
    EXPECT_EQ(stats->newCards, 1);
    // keys[1] is learning and keys[0] relearning; only keys[2] is still new.
    EXPECT_EQ(stats->learning, 2);
    ASSERT_EQ(stats->lessons.size(), 1u);
    EXPECT_EQ(stats->lessons[0].cards, 3);
    EXPECT_EQ(stats->lessons[0].due, 1);
    EXPECT_EQ(stats->dueToday, 1);
    EXPECT_EQ(stats->newToday, 1);
}

TEST_F(RecorderTest, SettingsAreKeptInTheStore) {
    StudySettings settings;
    settings.desiredRetention = 0.85;
    settings.maximumInterval = 365;
    settings.newCardsPerDay = 5;
    settings.reviewsPerDay = 50;
    settings.fuzz = false;
    settings.weights[0] = 0.5;
    ASSERT_TRUE(recorder_.SaveSettings(settings).Ok());
    // A second recorder on the same file reads the saved settings back.
    CStudyRecorder again(env_, Options(path_));
    EXPECT_EQ(again.Settings(), settings);
    settings.desiredRetention = 0.5;  // out of range: brought into it
    ASSERT_TRUE(again.SaveSettings(settings).Ok());
    // The saved value is raised to kMinDesiredRetention, and a new recorder reads that back.
    EXPECT_EQ(CStudyRecorder(env_, Options(path_)).Settings().desiredRetention,
              kMinDesiredRetention);
}

}  // namespace
