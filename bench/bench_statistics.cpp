// The statistics window over a study plan of 100,000 reviews (2,000 cards in
// 20 lessons, answered over the last 90 days): the figures read from the
// store, the window built with its four charts and its table, shown and
// painted once (a grab), against an empty dialog of the same size shown and
// painted the same way. Offscreen unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <filesystem>
#include <memory>
#include <string>

#include "app/statisticswindow.h"
#include "study/studyday.h"
#include "study/studyrecorder.h"

namespace {

// The SQL below spreads reviews over card ids 1 + i % 2000, which lines up with these 20 × 100 =
// 2,000 cards.
constexpr int kLessons = 20;
constexpr int kCardsPerLesson = 100;
constexpr int kReviews = 100000;
constexpr std::int64_t kNow = 1803895200000;  // 2027-03-01 10:00 UTC

// Built once and shared: a store with every lesson listed, then filled by raw SQL with the reviews
// and card states the statistics read.
struct Fixture {
    std::string dir;
    Environment environment;
    std::unique_ptr<CStudyRecorder> plan;

    Fixture() {
        char pattern[] = "/tmp/taldoru-bench-statistics-XXXXXX";
        dir = ::mkdtemp(pattern);
        // A fixed clock keeps the day number computed below and the days the plan works with the
        // same.
        environment.clock = [] { return TimePointOfMs(kNow); };
        StudyPlanOptions options;
        options.storePath = dir + "/study.sqlite";
        plan = std::make_unique<CStudyRecorder>(environment, options);
        CStudyStore& store = *plan->Store();
        for (int l = 0; l < kLessons; ++l) {
            std::vector<CardKey> keys;
            for (int c = 0; c < kCardsPerLesson; ++c) {
                keys.push_back({"字" + std::to_string(l * kCardsPerLesson + c), "zi"});
            }
            // Each lesson gets its own listing time, kNow + l.
            store.ListLesson({dir + "/lesson" + std::to_string(l) + ".b5", LessonType::kBig5, 1, 1},
                             keys, kNow + l);
        }
        // The reviews, spread over the last 90 days, and each card's memory.
        const int today = StudyDayOf(kNow, environment);
        // Writes straight into the store's file next to the plan's own connection.
        sqlite3* db = nullptr;
        sqlite3_open(options.storePath.c_str(), &db);
        // The recursive CTE yields i = 0 to 99,999; days run from today − 89 (i = 0) to today (i =
        // 89), and ratings cycle 1, 4, 3, 2 for i = 0 to 3. Every card is set due between today −
        // 5 and today + 34.
        const std::string sql =
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kReviews - 1) +
            ") INSERT INTO reviews(time, day, card, rating, state, elapsed_days, interval, black, "
            "blue, red, missing, mode, lesson, duration) SELECT 0, " +
            std::to_string(today - 89) +
            " + i % 90, 1 + i % 2000, 1 + (i * 7) % 4, CASE WHEN i < 2000 THEN 0 ELSE 2 END, 3, 5, "
            "3, 0, 0, 0, 'normal', 'x', 5000 FROM n; "
            "UPDATE cards SET state = 2, stability = 1 + id % 60, difficulty = 5, due = " +
            std::to_string(today - 5) +
            " + id % 40, interval = 1 + id % 60, last_review = 0, "
            "last_day = " +
            std::to_string(today - 10) + ", reviews = 50;";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // The plan goes first, so its store is released before its directory is removed.
    ~Fixture() {
        plan.reset();
        std::filesystem::remove_all(dir);
    }
};

// A function-local static, so the costly fill runs once, on first use, for every benchmark.
Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

// QApplication keeps references to argc and argv, so both are static; the platform is set before
// the application is built and only when the caller has not chosen one.
QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_statistics";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication app(argc, argv);
    return app;
}

// grab() renders the widget into a pixmap, forcing the one paint each iteration measures.
void EmptyDialog(benchmark::State& state) {
    App();
    for (auto _ : state) {
        QDialog dialog;
        dialog.resize(780, 600);
        dialog.show();
        benchmark::DoNotOptimize(dialog.grab());
    }
}
BENCHMARK(EmptyDialog)->Unit(benchmark::kMillisecond);

void ReadStatistics(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.plan->Statistics());
    }
}
BENCHMARK(ReadStatistics)->Unit(benchmark::kMillisecond);

// The read runs inside the loop, so this time includes what ReadStatistics measures.
void OpenStatisticsWindow(benchmark::State& state) {
    App();
    Fixture& f = Data();
    for (auto _ : state) {
        const Result<StudyStatistics> statistics = f.plan->Statistics();
        CStatisticsWindow window(*statistics, nullptr);
        window.show();
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(OpenStatisticsWindow)->Unit(benchmark::kMillisecond);

}  // namespace
