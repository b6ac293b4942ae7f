// The study plan in the drill window: its commands in the menu (with keys of
// their own), keys 1-4, what each answer would schedule on the status line,
// strokes that make a Right answer Hard, taking an answer back, Practise
// only, "Study due cards" after a restart and with a lesson gone, each card
// of a Multi lesson in its own lesson's fonts, the study plan's part of
// Preferences, and the statistics window (its figures, its picture).

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/preferencesdialog.h"
#include "app/statisticswindow.h"
#include "app/velmora.h"
#include "common/environment.h"
#include "common/searchpath.h"
#include "display/combojpndisplay.h"
#include "gui/canvastestsupport.h"
#include "gui/guitestsupport.h"
#include "resources/dialogtemplates.h"
#include "strokes/clearabledrawarea.h"
#include "strokes/strokeformat.h"
#include "study/studyday.h"
#include "support/tempdir.h"
#include "support/testpaths.h"
#include "window/custombutton.h"
#include "window/statusarea.h"
#include "window/windowfunctions.h"

namespace {

using canvastest::Line;

// Two Big5 cards: 一 "yi1" "one", 二 "er4" "two".
const std::string kTwoCards = "\xA4\x40 [yi1]\r\none\r\n\xA4\x47 [er4]\r\ntwo\r\n";
// Two GB2312 cards: 中 "zhong1", 人 "ren2".
const std::string kGbCards = "\xD6\xD0 [zhong1]\r\nmiddle\r\n\xC8\xCB [ren2]\r\nperson\r\n";

// 24 x 60 x 60 x 1000; adding it to now_ moves the plan's clock to the same time on the next day.
constexpr std::int64_t kDayMs = 86400000;

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class StudyPlanTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The window and the plan get separate environments: the window's has only the share
        // folder on its search path, and the plan's has the clock below.
        windowEnvironment_ = ProcessEnvironment();
        windowEnvironment_.searchPath = {ExecutableDir() + "/../share/taldoru-cht"};
        // The plan's clock is the test's, its local time UTC.
        planEnvironment_.clock = [this] { return TimePointOfMs(now_); };
        planEnvironment_.utcOffset = [](std::chrono::system_clock::time_point) {
            return std::chrono::seconds(0);
        };
        top_.resize(400, 520);
        // The drill window made by Make is given this menu bar, and tests look its commands up
        // here.
        BuildMenuBar(&menuBar_, ProgramCommands(), &top_);
        // Fuzz off: every interval as the formulas give it.
        StudySettings settings;
        settings.fuzz = false;
        // This is saved through a recorder on the store file, so each recorder Plan() opens later
        // starts with fuzz off unless a test turns it back on.
        Plan()->SaveSettings(settings);
    }

    // The drill is dropped here, before the fixture's other members.
    void TearDown() override { drill_.reset(); }

    // A study plan of the test's own, on the test's clock.
    std::unique_ptr<CStudyRecorder> Plan() {
        StudyPlanOptions options;
        // Every call opens a new recorder over the same file, so the recorders made for checks
        // read what the window's recorder stored.
        options.storePath = dir_.File("data/study.sqlite");
        // Any uniform random draw the plan asks for gets this fixed value.
        options.uniform = [] { return 0.5; };
        return std::make_unique<CStudyRecorder>(planEnvironment_, options);
    }

    // Each outside service is injected: settings come from the given copy and are never written,
    // tips are skipped, notices and statistics go into vectors, and Preferences is answered by
    // edit_.
    CVelmora& Make(const Settings& settings = {}) {
        VelmoraServices services;
        services.environment = &windowEnvironment_;
        services.readSettings = [settings] { return settings; };
        services.writeSettings = [](const Settings&) {};
        services.runTips = [](QWidget*, Settings&) {};
        // The window's plan shares the store file and the test's clock.
        services.makeStudyPlan = [this] { return Plan(); };
        services.showNotice = [this](QWidget*, const QString& text) { notices_.push_back(text); };
        services.showStatistics = [this](QWidget*, CStudyRecorder& plan) {
            statistics_.push_back(*plan.Statistics());
        };
        // Without edit_, Preferences counts as cancelled; with it, edit_ changes the settings and
        // Preferences counts as accepted.
        services.runPreferences = [this](QWidget*, Settings& s, bool) {
            if (!edit_) {
                return false;
            }
            edit_(s);
            return true;
        };
        // Calling Make again replaces drill_, which destroys the earlier window.
        drill_ = std::make_unique<CVelmora>(&top_, &menuBar_, services);
        MoveWindow(drill_->GetWindow(), 0, 0, 372, 496, true);
        top_.show();
        QApplication::processEvents();
        return *drill_;
    }

    // Writes the bytes to a file of that name in the temporary folder and returns its path.
    std::string Lesson(const std::string& name, const std::string& bytes) {
        return dir_.Write(name, bytes);
    }
    void Open(const std::string& path) { drill_->OpenLesson(QString::fromStdString(path)); }
    // A menu command as the window receives it: the id in the low word and no source.
    void Command(unsigned id) { drill_->OnCommand(MAKEWPARAM(id, 0), 0); }
    // virtualKey is a key code; 0x31 to 0x34 are the keys 1 to 4.
    void Key(unsigned virtualKey) { drill_->OnKeyDown(virtualKey, 0); }
    QString StudyText() const { return drill_->Status()->studyText; }
    // The card's record in the plan.
    std::optional<CardRecord> Card(const char* characters, const char* reading) {
        // Looked up through a fresh recorder, so it shows what has been stored so far.
        return *Plan()->Store()->FindCard({characters, reading});
    }
    std::string ReviewLog() {
        std::string csv;
        // The export callback appends each piece and returns true to go on.
        Plan()->Store()->ExportReviews([&csv](std::string_view piece) {
            csv += piece;
            return true;
        });
        return csv;
    }
    // Same check that makes the stroke feedback suite skip.
    bool HasFeedbackData() const {
        return std::filesystem::exists(
            ExecutableDir() + "/../share/taldoru-cht/" +
            strokeformat::IndexFileName(strokeformat::kFeedbackBaseName));
    }

    TempDir dir_;
    std::int64_t now_ = 1803895200000;  // 2027-03-01 10:00 UTC
    Environment planEnvironment_;
    Environment windowEnvironment_;
    QWidget top_;
    QMenuBar menuBar_;
    // Filled in by the injected services.
    std::vector<QString> notices_;
    std::vector<StudyStatistics> statistics_;
    // Set by a test before it sends IDM_PREFERENCES.
    std::function<void(Settings&)> edit_;
    std::unique_ptr<CVelmora> drill_;
};

TEST_F(StudyPlanTest, TheCommandsAreInTheMenuWithKeysOfTheirOwn) {
    CVelmora& drill = Make();
    QAction* study = FindMenuCommand(&menuBar_, IDM_STUDY_DUE);
    QAction* takeBack = FindMenuCommand(&menuBar_, IDM_TAKE_BACK);
    QAction* practise = FindMenuCommand(&menuBar_, IDM_PRACTISE);
    QAction* statistics = FindMenuCommand(&menuBar_, IDM_STATISTICS);
    // All four commands must exist before their texts and keys are checked.
    ASSERT_TRUE(study && takeBack && practise && statistics);
    EXPECT_EQ(study->text(), QStringLiteral("Study &due cards"));
    EXPECT_EQ(study->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    EXPECT_EQ(takeBack->text(), QStringLiteral("&Take back the last answer"));
    // Not the canvas's Undo of a stroke.
    EXPECT_EQ(takeBack->shortcut(), QKeySequence(QStringLiteral("Ctrl+Backspace")));
    // The take-back key must clash with neither the canvas's undo button nor the standard Undo
    // key.
    EXPECT_NE(takeBack->shortcut(), drill.Canvas()->GetUndoButton()->shortcut());
    EXPECT_NE(takeBack->shortcut(), QKeySequence(QKeySequence::Undo));
    EXPECT_TRUE(practise->isCheckable());
    EXPECT_EQ(statistics->text(), QStringLiteral("S&tatistics"));

    // Disabled until an answer has been given.
    EXPECT_FALSE(takeBack->isEnabled());
    Open(Lesson("two.b5", kTwoCards));
    drill.ShowAnswer();
    drill.AnswerRight();
    EXPECT_TRUE(takeBack->isEnabled());
    EXPECT_FALSE(practise->isChecked());
    Command(IDM_PRACTISE);
    EXPECT_TRUE(practise->isChecked());
    Command(IDM_STATISTICS);
    ASSERT_EQ(statistics_.size(), 1u);
    // After one Right answer on a new card, that one card counts as learning or young.
    EXPECT_EQ(statistics_[0].learning + statistics_[0].young, 1);
}

TEST_F(StudyPlanTest, KeysOneToFourAnswerAndTheStatusLineShowsWhatAnswersSchedule) {
    Settings settings;
    // With randomOrder 0 the cards come in file order, so 一 is asked first.
    settings.randomOrder = 0;
    CVelmora& drill = Make(settings);
    EXPECT_TRUE(
        drill.Canvas()->GetSurface().GetText()->endsWith(QStringLiteral("\nDue today: 0, new: 0")));
    Open(Lesson("two.b5", kTwoCards));
    EXPECT_EQ(StudyText(), QStringLiteral("Due today: 0, new: 2"));
    drill.ShowAnswer();
    // A new card: Good gives 2 days, Again 1; the buttons keep their labels.
    EXPECT_EQ(StudyText(), QStringLiteral("Right: 2 d \u00b7 Wrong: 1 d"));
    EXPECT_EQ(drill.RightButton()->GetButton()->text(), QStringLiteral("Right"));
    // Grabbed to check that the schedule text is really drawn in the middle third of the status
    // bar.
    const QImage status = guitest::Grab(drill.Status()->GetWindow());
    guitest::SaveSnapshot(guitest::Grab(drill.GetWindow()),
                          QStringLiteral("drill-schedule-preview"));
    // More than 30 black pixels in the middle third count as drawn text.
    EXPECT_GT(
        guitest::CountPixels(status, RGB(0, 0, 0),
                             QRect(status.width() / 3, 0, status.width() / 3, status.height())),
        30);

    // Easy on the first card moves on to the second; with fuzz off the stored interval is 8 days.
    Key(0x34);  // 4: Easy
    EXPECT_EQ(drill.Drill().CardIndex(), 1);
    EXPECT_EQ(StudyText(), QStringLiteral("Due today: 0, new: 1"));
    ASSERT_TRUE(Card("一", "yi1"));
    EXPECT_EQ(Card("一", "yi1")->interval, 8);
    Key(0x31);  // 1 in the question state: nothing
    EXPECT_EQ(drill.Drill().State(), DrillState::kQuestion);
    drill.ShowAnswer();
    Key(0x31);  // 1: Again, and the card comes back as for Wrong
    // The Again answer counts in the window's wrong tally, and the second card goes to learning.
    EXPECT_EQ(drill.Status()->wrong, 1);
    EXPECT_EQ(Card("二", "er4")->state, CardState::kLearning);
}

TEST_F(StudyPlanTest, AStrokeGradedRedMakesARightAnswerHard) {
    if (!HasFeedbackData()) {
        GTEST_SKIP() << "no generated feedback data";
    }
    CVelmora& drill = Make();
    Open(Lesson("two.b5", kTwoCards));
    QWidget* surface = drill.Canvas()->GetSurface().GetWindow();
    // 20 points stepping 14 to the left from x = 310.
    const std::vector<QPoint> backwards = Line({310, 100}, {-14, 0}, 20);  // 一 right to left
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, backwards.front());
    for (const QPoint& p : backwards) {
        QTest::mouseMove(surface, p);
    }
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, backwards.back());
    drill.ShowAnswer();
    // Hard on a new card: 1 day.
    EXPECT_EQ(StudyText(), QStringLiteral("Right: 1 d \u00b7 Wrong: 1 d"));
    // The window still counts a Right, while the plan stores the answer downgraded to Hard.
    drill.AnswerRight();
    // On failure the whole review log is printed.
    EXPECT_NE(ReviewLog().find(",2,0,"), std::string::npos) << ReviewLog();
    EXPECT_EQ(drill.Status()->right, 1);
}

TEST_F(StudyPlanTest, TakingBackTheLastAnswerReturnsTheCardAndItsSchedule) {
    Settings settings;
    settings.randomOrder = 0;
    CVelmora& drill = Make(settings);
    Open(Lesson("two.b5", kTwoCards));
    drill.ShowAnswer();
    // One Wrong answer stores one review for the card.
    drill.AnswerWrong();
    EXPECT_EQ(Card("一", "yi1")->reviews, 1);
    // Taking back returns to the first card's question, clears the wrong tally and removes the
    // stored review, then disables the command again.
    Command(IDM_TAKE_BACK);
    EXPECT_EQ(drill.Drill().CardIndex(), 0);
    EXPECT_EQ(drill.Drill().State(), DrillState::kQuestion);
    EXPECT_EQ(drill.Status()->wrong, 0);
    EXPECT_EQ(Card("一", "yi1")->reviews, 0);
    EXPECT_FALSE(FindMenuCommand(&menuBar_, IDM_TAKE_BACK)->isEnabled());
}

TEST_F(StudyPlanTest, PractiseOnlyRecordsNothing) {
    CVelmora& drill = Make();
    Open(Lesson("two.b5", kTwoCards));
    // In practise mode the status line shows only the mode, even after ShowAnswer, and answers
    // leave the review count at 0.
    Command(IDM_PRACTISE);
    EXPECT_EQ(StudyText(), QStringLiteral("Practise only"));
    drill.ShowAnswer();
    EXPECT_EQ(StudyText(), QStringLiteral("Practise only"));
    drill.AnswerRight();
    EXPECT_EQ(Card("一", "yi1")->reviews, 0);
}

TEST_F(StudyPlanTest, StudyDueCardsAfterARestartShowsTheDaysCards) {
    // The lesson is copied into the temporary folder so it can be deleted later.
    const std::string lesson =
        Lesson("beginner.b5", ReadFile(std::string(testpaths::SourceDir()) + "/cards/beginner.b5"));
    Settings settings;
    settings.randomOrder = 0;
    {
        CVelmora& drill = Make(settings);
        Open(lesson);
        // Wrong, Right, Wrong on the first three cards; the rest not seen.
        for (bool right : {false, true, false}) {
            drill.ShowAnswer();
            right ? drill.AnswerRight() : drill.AnswerWrong();
        }
        // Dropping the window ends this session before the clock moves on.
        drill_.reset();
    }
    now_ += kDayMs;  // the next day
    CVelmora& drill = Make(settings);
    // The next day the two Wrong cards are due, and with 20 new cards the study session holds 22.
    EXPECT_TRUE(drill.Canvas()->GetSurface().GetText()->endsWith(
        QStringLiteral("\nDue today: 2, new: 20")));
    Command(IDM_STUDY_DUE);
    EXPECT_TRUE(notices_.empty());
    EXPECT_EQ(drill.Status()->lessonName, QStringLiteral("Study"));
    EXPECT_EQ(drill.Status()->total, 22);
    // The two answered Wrong first, then new cards from the fourth on.
    std::vector<int> shown;
    for (int i = 0; i < 3; ++i) {
        shown.push_back(drill.Drill().CardIndex());
        drill.ShowAnswer();
        drill.AnswerRight();
    }
    // Cards 0 and 2 were answered Wrong; card 1, answered Right, is not due yet, and card 3 is the
    // first unseen.
    EXPECT_EQ(shown, (std::vector<int>{0, 2, 3}));

    // A lesson that has gone is named, once, and nothing is left to study.
    drill_.reset();
    // With the lesson file removed, its cards can no longer be loaded.
    std::filesystem::remove(lesson);
    now_ += kDayMs;
    Make(settings);
    Command(IDM_STUDY_DUE);
    // Exactly two notices: one naming the missing lesson, one saying nothing is due.
    ASSERT_EQ(notices_.size(), 2u);
    EXPECT_EQ(notices_[0], QStringLiteral("These lessons have moved or been deleted; their cards "
                                          "were left out:\n\n") +
                               QString::fromStdString(lesson));
    EXPECT_TRUE(notices_[1].startsWith(QStringLiteral("Nothing is due today")));
}

TEST_F(StudyPlanTest, EachCardOfAMultiLessonIsDrawnInItsOwnLessonsFonts) {
    Settings settings;
    settings.randomOrder = 0;
    CVelmora& drill = Make(settings);
    const std::string gb = Lesson("words.gb", kGbCards);
    const std::string big5 = Lesson("two.b5", kTwoCards);
    // The GB lesson comes first, so cards 0 and 1 are GB and cards 2 and 3 are Big5.
    drill.OpenLessons({QString::fromStdString(gb), QString::fromStdString(big5)});
    std::vector<const CHBFTouchableFont*> fonts;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(drill.Drill().CardIndex(), i);
        // The font pointers are compared by identity below.
        fonts.push_back(drill.HanziDisplay()->GetFont());
        drill.ShowAnswer();
        // The characters are drawn: ink in the hanzi row.
        const QImage row = guitest::Grab(drill.HanziDisplay()->GetWindow());
        EXPECT_GT(guitest::CountPixels(row, RGB(0, 0, 0), row.rect()), 20) << i;
        drill.AnswerRight();
    }
    // The same font within a lesson, a different one between lessons.
    ASSERT_NE(fonts[0], nullptr);
    EXPECT_EQ(fonts[0], fonts[1]);  // the GB lesson's
    EXPECT_EQ(fonts[2], fonts[3]);  // the Big5 lesson's
    EXPECT_NE(fonts[0], fonts[2]);
}

TEST_F(StudyPlanTest, PreferencesEditTheStudyPlan) {
    Settings settings;
    settings.study.desiredRetention = 0.85;
    settings.study.newCardsPerDay = 7;
    // The dialog edits settings in place and is used here without the drill window.
    CPreferencesDialog dialog(settings, true, nullptr);
    auto* retention = dialog.ControlAs<QDoubleSpinBox>(IDC_RETENTION);
    EXPECT_DOUBLE_EQ(retention->value(), 0.85);
    EXPECT_DOUBLE_EQ(retention->minimum(), 0.80);
    EXPECT_DOUBLE_EQ(retention->maximum(), 0.97);
    EXPECT_EQ(dialog.ControlAs<QSpinBox>(IDC_NEW_PER_DAY)->value(), 7);
    // Fields the test did not set show their defaults.
    EXPECT_EQ(dialog.ControlAs<QSpinBox>(IDC_REVIEWS_PER_DAY)->value(), 200);
    EXPECT_EQ(dialog.ControlAs<QSpinBox>(IDC_MAX_INTERVAL)->value(), 36500);
    auto* weights = dialog.ControlAs<QLineEdit>(IDC_WEIGHTS);
    EXPECT_TRUE(weights->text().startsWith(QStringLiteral("0.212, 1.2931, 2.3065")));

    // Weights that cannot be used: said, and the dialog stays open.
    weights->setText(QStringLiteral("1, 2, 3"));
    QString said;
    // The timer fires inside the message box's own event loop, reads its text and closes it, so
    // click() can return.
    QTimer::singleShot(0, [&said] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            said = box->text();
            box->accept();
        }
    });
    dialog.ControlAs<QPushButton>(IDOK)->click();
    EXPECT_EQ(said, QStringLiteral(
                        "The weights cannot be used: the weights are 21 numbers (FSRS-6) or 19 "
                        "(FSRS-5), not 3."));
    // Rejected weights leave the settings untouched.
    EXPECT_EQ(settings.study.newCardsPerDay, 7);

    dialog.ControlAs<QSpinBox>(IDC_REVIEWS_PER_DAY)->setValue(50);
    dialog.ControlAs<QCheckBox>(IDC_FUZZ)->setChecked(false);
    // Nineteen weights separated by spaces are accepted.
    weights->setText(
        QStringLiteral("0.40255 1.18385 3.173 15.69105 7.1949 0.5345 1.4604 0.0046 "
                       "1.54575 0.1192 1.01925 1.9395 0.11 0.29605 2.2698 0.2315 "
                       "2.9898 0.51655 0.6621"));
    dialog.ControlAs<QPushButton>(IDOK)->click();
    EXPECT_EQ(settings.study.reviewsPerDay, 50);
    EXPECT_FALSE(settings.study.fuzz);
    EXPECT_EQ(settings.study.weights[20], 0.5);  // FSRS-5: w20 taken as 0.5

    // Through the drill window: the plan keeps them.
    Make();
    // edit_ lets the injected Preferences change the settings without a dialog.
    edit_ = [](Settings& s) { s.study.newCardsPerDay = 3; };
    Command(IDM_PREFERENCES);
    // Read back through a fresh recorder, so the value reached the store.
    EXPECT_EQ(Plan()->Settings().newCardsPerDay, 3);
}

// Sixty days of study over copies of three sample lessons in `folder`,
// answers drawn at random (most Good), so that every figure has something to
// show.
void StudySixtyDays(CStudyRecorder& plan, std::int64_t& now, const TempDir& folder) {
    // A fixed seed gives the same answers on every run.
    std::mt19937 random(30);
    CDrill drill;
    // A drill with no window, recording each answer into plan.
    drill.SetSaveEachAnswer(false);
    drill.SetRecorder(&plan);
    const std::string cards = std::string(testpaths::SourceDir()) + "/cards/";
    for (const char* name : {"beginner.b5", "numbers-time.b5", "family-people.b5"}) {
        // Each lesson is copied into folder and opened, which brings its cards into the plan, with
        // a minute between lessons.
        drill.OpenLesson(folder.Write(name, ReadFile(cards + name)));
        now += 60000;
    }
    for (int day = 0; day < 60; ++day) {
        // Each day only the due cards are studied; a day with none, or with an error, is skipped.
        Result<std::vector<DueCard>> due = plan.DueCards();
        if (due && !due->empty()) {
            drill.OpenStudy(*due);
            // Answers continue until the study session has no card left.
            while (drill.Card() != nullptr) {
                // draw runs from 0 to 99: below 10 is Again, 10 to 17 Hard, 18 to 92 Good and 93
                // up Easy, so about 75% of answers are Good.
                const int draw = static_cast<int>(random() % 100);
                drill.ShowAnswer();
                drill.GiveAnswer(Answer::Key(draw < 10   ? Rating::kAgain
                                             : draw < 18 ? Rating::kHard
                                             : draw < 93 ? Rating::kGood
                                                         : Rating::kEasy));
                // Twenty seconds pass per answer.
                now += 20000;
            }
        }
        now += kDayMs;
    }
    // The lesson is closed at the end.
    drill.DiscardLesson();
}

TEST_F(StudyPlanTest, TheStatisticsWindowShowsTheFiguresAndSavesItsPicture) {
    std::unique_ptr<CStudyRecorder> plan = Plan();
    StudySettings settings = plan->Settings();
    // Fuzz is on here, unlike the fixture's default.
    settings.fuzz = true;
    plan->SaveSettings(settings);
    StudySixtyDays(*plan, now_, dir_);
    const Result<StudyStatistics> statistics = plan->Statistics();
    ASSERT_TRUE(statistics.Ok()) << statistics.Message();
    EXPECT_GT(statistics->mature + statistics->young, 0);
    // The window needs a true-retention figure to show.
    ASSERT_TRUE(statistics->TrueRetention());

    CStatisticsWindow window(*statistics, nullptr);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Taldoru Statistics"));
    // Four charts in the window.
    EXPECT_EQ(window.findChildren<QChartView*>().size(), 4);
    QTableWidget* table = window.LessonTable();
    // One row for each of the three lessons studied.
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->horizontalHeaderItem(2)->text(), QStringLiteral("Due"));
    for (int row = 0; row < 3; ++row) {
        const StudyStatistics::Lesson& lesson = statistics->lessons[static_cast<std::size_t>(row)];
        // Column 0 shows the end of the path with the full path as its tooltip; columns 1 to 3
        // hold the cards, due and mature counts.
        EXPECT_EQ(table->item(row, 0)->toolTip(), QString::fromStdString(lesson.path));
        EXPECT_TRUE(QString::fromStdString(lesson.path).endsWith(table->item(row, 0)->text()));
        EXPECT_EQ(table->item(row, 1)->text().toInt(), lesson.cards);
        EXPECT_EQ(table->item(row, 2)->text().toInt(), lesson.due);
        EXPECT_EQ(table->item(row, 3)->text().toInt(), lesson.mature);
    }

    const std::string png = dir_.File("statistics.png");
    ASSERT_TRUE(window.SavePicture(QString::fromStdString(png)));
    const QImage picture(QString::fromStdString(png));
    // The saved picture has the window's own size.
    EXPECT_EQ(picture.size(), window.size());
    // The bars are drawn: the ratings' green and the forecast's blue.
    EXPECT_GT(guitest::CountPixels(picture, RGB(60, 160, 60), picture.rect()), 200);
    EXPECT_GT(guitest::CountPixels(picture, RGB(60, 110, 200), picture.rect()), 200);
    guitest::SaveSnapshot(picture, QStringLiteral("statistics"));
}

}  // namespace
