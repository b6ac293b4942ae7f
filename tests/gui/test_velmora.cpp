// The drill window: its children laid out to the pixel in the three
// arrangements, what the learner sees after each action (buttons, rows,
// status line, the welcome text), the down arrow, a mode change, feedback on
// the canvas with the generated stroke data, the save-failure message and
// `taldoru --layout`. The drill's own decisions are tested on CDrill.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/readingspeaker.h"
#include "app/velmora.h"
#include "common/searchpath.h"
#include "display/comboeditdisplay.h"
#include "display/combojpndisplay.h"
#include "display/flaggedjpndisplay.h"
#include "fonts/rowlayout.h"
#include "gui/animationfixture.h"
#include "gui/canvastestsupport.h"
#include "gui/guitestsupport.h"
#include "resources/stringtable.h"
#include "strokes/clearabledrawarea.h"
#include "strokes/strokeformat.h"
#include "support/tempdir.h"
#include "support/testpaths.h"
#include "window/custombutton.h"
#include "window/editcontrol.h"
#include "window/statusarea.h"
#include "window/windowfunctions.h"

namespace {

using canvastest::Line;
using canvastest::ScreenOf;
using guitest::CountPixels;
using guitest::PixelAt;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kOrange = RGB(255, 102, 0);
// The faces of the drill window's buttons.
constexpr COLORREF kShowFace = RGB(85, 85, 204);
constexpr COLORREF kRightFace = RGB(0, 170, 0);
constexpr COLORREF kWrongFace = RGB(170, 0, 0);
constexpr COLORREF kRestartFace = RGB(170, 0, 170);

// Two Big5 cards: 一 "yi1" "one", 二 "er4" "two".
const std::string kTwoCards = "\xA4\x40 [yi1]\r\none\r\n\xA4\x47 [er4]\r\ntwo\r\n";
// One card, 一.
const std::string kOneCard = "\xA4\x40 [yi1]\r\none\r\n";

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, so
// callers can poll for a file that does not exist yet, as the speech tests do with the pid file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Shown and enabled, as the learner finds each button.
struct ButtonSeen {
    bool shown;
    bool enabled;
    bool operator==(const ButtonSeen&) const = default;
};
// A button counts as enabled only when both its outer window and the inner push button are
// enabled; either one alone disabled makes it read as disabled.
ButtonSeen Seen(CCustomButton* button) {
    return {button->GetWindow()->isVisible(),
            button->GetWindow()->isEnabled() && button->GetButton()->isEnabled()};
}
// Everything the learner can see of the drill's controls in one comparable value, so each step is
// checked by a single EXPECT_EQ. restartItem is the enabled state of the menu's Restart item, and
// the three counts come from the status area.
struct Screen {
    ButtonSeen show, right, wrong, restart;
    bool restartItem;
    int right_, wrong_, total;
    bool operator==(const Screen&) const = default;
};

// Builds a CVelmora inside a plain top-level widget and menu bar, with every outside service
// replaced by a lambda that records what it was given. Settings written go into written_ and
// save-failure texts into messages_. The preferences dialog is whatever edit_ does.
class VelmoraTest : public ::testing::Test {
  protected:
    // The Restart item is tagged with IDM_RESTART; Now() reads its enabled state to see whether
    // the drill has turned it on.
    void SetUp() override {
        environment_ =
            animationtest::EnvironmentWithPath({ExecutableDir() + "/../share/taldoru-cht"});
        top_.resize(400, 520);
        restartItem_ =
            menuBar_.addMenu(QStringLiteral("&Options"))->addAction(QStringLiteral("&Restart"));
        restartItem_->setData(IDM_RESTART);
    }

    // Destroying the drill stores the settings and can report a save failure through the lambdas
    // that capture this, so it is done here while the fixture is still whole.
    void TearDown() override { drill_.reset(); }

    // The drill window with `settings`, at width x height of a shown window.
    CVelmora& Make(const Settings& settings = {}, int width = 372, int height = 496) {
        // Kept in a member because readSettings hands back settings_ each time the drill asks, not
        // a copy taken at construction.
        settings_ = settings;
        VelmoraServices services;
        services.environment = &environment_;
        services.readSettings = [this] { return settings_; };
        services.writeSettings = [this](const Settings& s) { written_.push_back(s); };
        // Returning false stands for Cancel. With no edit_, the drill gets no change, and the
        // tests check that nothing is then written.
        services.runPreferences = [this](QWidget*, Settings& s, bool) {
            if (!edit_) {
                return false;
            }
            edit_(s);
            return true;
        };
        services.runTips = [](QWidget*, Settings&) {};
        services.showSaveFailure = [this](QWidget*, const QString& text) {
            messages_.push_back(text);
        };
        // The study plan's side is tested in test_studyplan.cpp.
        services.makeStudyPlan = [] { return nullptr; };
        services.speech = speech_;
        drill_ = std::make_unique<CVelmora>(&top_, &menuBar_, services);
        // The size given is the drill window's own; the arrangement it is laid out in follows from
        // this width and height.
        MoveWindow(drill_->GetWindow(), 0, 0, width, height, true);
        top_.show();
        top_.activateWindow();
        // Waiting for activation matters because the drill window must hold the keyboard focus
        // before PressDown and the focus checks can pass.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&top_));
        QApplication::processEvents();
        return *drill_;
    }

    // Lessons are written into the temporary folder, so the progress file the drill keeps beside
    // each lesson (the lesson path plus ".st") lands there too.
    std::string Lesson(const std::string& name, const std::string& bytes) {
        return dir_.Write(name, bytes);
    }
    // Copies the deck from the source tree instead of opening it in place, so that saving progress
    // never writes into the sources.
    std::string BeginnerLesson() {
        return Lesson("beginner.b5",
                      ReadFile(std::string(testpaths::SourceDir()) + "/cards/beginner.b5"));
    }
    void Open(const std::string& path) { drill_->OpenLesson(QString::fromStdString(path)); }

    void Click(CCustomButton* button) {
        QTest::mouseClick(button->GetButton(), Qt::LeftButton);
        QApplication::processEvents();
    }
    // The ASSERT stops the test when the focus has moved off the drill window; otherwise the key
    // would go to some other widget and the drill would not step.
    void PressDown() {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_EQ(focus, drill_->GetWindow());
        QTest::keyClick(focus, Qt::Key_Down);
        QApplication::processEvents();
    }

    Screen Now() const {
        const CStatusArea* status = drill_->Status();
        return {Seen(drill_->ShowButton()),
                Seen(drill_->RightButton()),
                Seen(drill_->WrongButton()),
                Seen(drill_->RestartButton()),
                restartItem_->isEnabled(),
                status->right,
                status->wrong,
                status->total};
    }

    // What the three rows show: the meaning as its edit control holds it, and
    // the first character of the reading and hanzi rows when they show.
    struct Rows {
        QString meaning;
        std::optional<JpnChar> reading;
        std::optional<JpnChar> hanzi;
        bool operator==(const Rows&) const = default;
    };
    Rows RowsNow() const {
        // A row counts as showing a character only when the outer row, its inner display and at
        // least one cell are all present. A row hidden for the question therefore compares equal
        // to std::nullopt.
        const auto first = [](const CComboJpnDisplay* row) -> std::optional<JpnChar> {
            const CFlaggedJpnDisplay* inner = row->InnerDisplay();
            if (!row->IsShowing() || !inner->IsShowing() || inner->GetCells().IsEmpty()) {
                return std::nullopt;
            }
            return inner->GetCells()[0];
        };
        return {drill_->MeaningDisplay()->EditControl()->Text(), first(drill_->ReadingDisplay()),
                first(drill_->HanziDisplay())};
    }

    // Declared before speech_, whose initializer calls dir_.File. Members are built in declaration
    // order, so the folder exists by then.
    TempDir dir_;
    Environment environment_;  // the drill window's
    QWidget top_;
    QMenuBar menuBar_;
    QAction* restartItem_ = nullptr;
    Settings settings_;
    std::vector<Settings> written_;
    // Empty means the preferences dialog is cancelled; see runPreferences in Make.
    std::function<void(Settings&)> edit_;
    std::vector<QString> messages_;
    // espeak-ng along PATH, writing what it says to a file: no test plays
    // a sound.
    SpeechEnvironment speech_{"", qEnvironmentVariable("PATH").toStdString(),
                              dir_.File("said.wav")};
    // Declared last, so even without TearDown it would be destroyed before every member its
    // services reach.
    std::unique_ptr<CVelmora> drill_;
};

// The four button states the tests use. kHiddenEnabled is how Restart stands while a card is
// asked: hidden behind Show, yet enabled.
constexpr ButtonSeen kHidden{false, false};
constexpr ButtonSeen kHiddenEnabled{false, true};
constexpr ButtonSeen kLive{true, true};
constexpr ButtonSeen kShownDisabled{true, false};

// ---------------------------------------------------------------------------
// Layout

struct LayoutCase {
    const char* what;
    int width;
    int height;
    bool showCanvas;
    QRect meaning, reading, hanzi, show, right, wrong;
    // The canvas rectangle is left out when the arrangement has no canvas.
    std::optional<QRect> canvas;  // none: hidden
    QRect status;
    // The alignment the hanzi row's inner display should report for this case.
    int hanziAlignment;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.what;
}

class VelmoraLayoutTest : public VelmoraTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(VelmoraLayoutTest, ChildrenStandWhereTheArrangementPutsThem) {
    const LayoutCase& c = GetParam();
    Settings settings;
    // Settings stores the switch as an integer, 1 for on and 0 for off.
    settings.showCanvas = c.showCanvas ? 1 : 0;
    CVelmora& drill = Make(settings, c.width, c.height);

    EXPECT_EQ(drill.MeaningDisplay()->GetWindow()->geometry(), c.meaning);
    EXPECT_EQ(drill.ReadingDisplay()->GetWindow()->geometry(), c.reading);
    EXPECT_EQ(drill.HanziDisplay()->GetWindow()->geometry(), c.hanzi);
    EXPECT_EQ(drill.ShowButton()->GetWindow()->geometry(), c.show);
    // Restart takes the same rectangle as Show, as the two take turns at that spot.
    EXPECT_EQ(drill.RestartButton()->GetWindow()->geometry(), c.show);
    EXPECT_EQ(drill.RightButton()->GetWindow()->geometry(), c.right);
    EXPECT_EQ(drill.WrongButton()->GetWindow()->geometry(), c.wrong);
    EXPECT_EQ(drill.Status()->GetWindow()->geometry(), c.status);
    QWidget* canvas = drill.Canvas()->GetWindow();
    EXPECT_EQ(canvas->isVisible(), c.canvas.has_value());
    if (c.canvas) {
        EXPECT_EQ(canvas->geometry(), *c.canvas);
    }
    // The hanzi row: marks 7R/16 = 12 high; left-aligned under a tall canvas,
    // centred beside a wide one, and as it was without one.
    const CFlaggedJpnDisplay* hanzi = drill.HanziDisplay()->InnerDisplay();
    EXPECT_EQ(hanzi->GetMarkHeight(), 12);
    EXPECT_EQ(hanzi->GetAlignment(), c.hanziAlignment);
    EXPECT_EQ(drill.ReadingDisplay()->InnerDisplay()->GetMarkHeight(), 3);
    // The inner system buttons fill their outer windows.
    EXPECT_EQ(drill.RightButton()->GetButton()->geometry(), QRect(QPoint(0, 0), c.right.size()));
}

// The examples with u = 16, fx = fy = 3 (R = 28, B = 24, M = 12, H7 = 49).
const LayoutCase kLayoutExamples[] = {
    // clang-format off
    {"tall", 372, 496, true,
     {3, 3, 366, 28}, {3, 34, 366, 28}, {3, 65, 366, 61},
     {3, 129, 366, 24}, {3, 129, 181, 24}, {187, 129, 181, 24},
     QRect(3, 156, 366, 310), {3, 469, 366, 24}, kAlignLeft},
    {"wide", 800, 500, true,
     {3, 3, 395, 28}, {3, 34, 395, 28}, {3, 65, 395, 378},
     {3, 446, 395, 24}, {3, 446, 196, 24}, {202, 446, 196, 24},
     QRect(401, 3, 395, 467), {3, 473, 794, 24}, kAlignCentre},
    // The hanzi row keeps the alignment it was made with.
    {"no canvas", 372, 496, false,
     {3, 3, 366, 28}, {3, 34, 366, 28}, {3, 65, 366, 371},
     {3, 439, 366, 24}, {3, 439, 181, 24}, {187, 439, 181, 24},
     std::nullopt, {3, 466, 366, 24}, kAlignCentre},
    // clang-format on
};

// gtest test names may hold only letters, digits and underscores, so the spaces in "no canvas"
// become underscores.
INSTANTIATE_TEST_SUITE_P(Examples, VelmoraLayoutTest, ::testing::ValuesIn(kLayoutExamples),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             std::string name = info.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(VelmoraTest, TheCanvasMovesBesideTheRowsWhenTheWindowIsWideEnough) {
    // Inner width 500: wide up to an inner height of 470, tall from 471.
    CVelmora& drill = Make({}, 506, 476);
    QWidget* canvas = drill.Canvas()->GetWindow();
    EXPECT_EQ(drill.Layout().arrangement, DrillArrangement::kWide);
    EXPECT_EQ(canvas->geometry(), QRect(254, 3, 248, 443));

    // One pixel more in height turns the same width to the tall arrangement, which puts the canvas
    // back under the rows at the full inner width of 500.
    MoveWindow(drill.GetWindow(), 0, 0, 506, 477, true);
    EXPECT_EQ(drill.Layout().arrangement, DrillArrangement::kTall);
    EXPECT_EQ(canvas->geometry().topLeft(), QPoint(3, 156));
    EXPECT_EQ(canvas->width(), 500);
}

TEST_F(VelmoraTest, SwitchingTheCanvasOffInPreferencesLaysTheWindowOutAgain) {
    CVelmora& drill = Make({}, 800, 500);
    edit_ = [](Settings& s) { s.showCanvas = 0; };
    // The command goes through runPreferences and edit_. An accepted dialog lays the window out
    // again and writes the settings exactly once.
    SendMessage(drill.GetWindow(), WM_COMMAND, IDM_PREFERENCES, 0);
    EXPECT_FALSE(drill.Canvas()->GetWindow()->isVisible());
    // With no canvas in the wide window, the status line still spans the full inner width of 794,
    // only higher up.
    EXPECT_EQ(drill.Status()->GetWindow()->geometry(), QRect(3, 470, 794, 24));
    ASSERT_EQ(written_.size(), 1u);
    EXPECT_EQ(written_.back().showCanvas, 0);
}

// ---------------------------------------------------------------------------
// The drill as the learner sees it

TEST_F(VelmoraTest, BeforeALessonTheCanvasWelcomesAndOnlyADisabledRestartShows) {
    ChangeDir here(dir_.path());  // no lessons here nor along the search path
    CVelmora& drill = Make();
    // With no lesson, only Restart is shown and it is disabled, the menu item is off too, and all
    // counts are zero.
    EXPECT_EQ(Now(), (Screen{kHidden, kHidden, kHidden, kShownDisabled, false, 0, 0, 0}));
    EXPECT_EQ(drill.Canvas()->GetSurface().GetText(), LoadString(StringId::kWelcome));
    // The text is drawn in black at the top of the canvas.
    QWidget* surface = drill.Canvas()->GetSurface().GetWindow();
    // A strip 40 high near the top of the canvas, 20 in from each side. More than 50 black pixels
    // there is taken to mean the welcome text was painted.
    const QRect textArea(20, 15, surface->width() - 40, 40);
    EXPECT_GT(CountPixels(guitest::Grab(surface), kBlack, textArea), 50);

    // Opening a lesson removes the text altogether, so GetText() gives no value and the strip
    // holds no black at all.
    Open(Lesson("two.b5", kTwoCards));
    EXPECT_FALSE(drill.Canvas()->GetSurface().GetText().has_value());
    EXPECT_EQ(CountPixels(guitest::Grab(surface), kBlack, textArea), 0);
}

// The welcome names the folder File > Open starts in, as a line of its own.
TEST_F(VelmoraTest, TheWelcomeSaysWhereTheLessonsAre) {
    TempDir data;
    std::filesystem::create_directory(data.File("cards"));
    ChangeDir here(dir_.path());
    // "." comes first in the search path; only the second entry has a cards folder here, so that
    // is the folder the welcome names.
    environment_.searchPath = {".", data.path()};
    const QString folder = QString::fromStdString(data.File("cards"));
    CVelmora& drill = Make();
    EXPECT_EQ(drill.Canvas()->GetSurface().GetText(),
              LoadString(StringId::kWelcome) + QStringLiteral("\nThe lessons are in ") + folder);
    // The line is drawn: the welcome alone has fewer black pixels.
    QWidget* surface = drill.Canvas()->GetSurface().GetWindow();
    const QRect textArea(0, 0, surface->width(), surface->height() / 2);
    const int withFolder = CountPixels(guitest::Grab(surface), kBlack, textArea);
    // Painting the welcome alone in place of the longer text must drop the black count by more
    // than 50, proving the folder line is really drawn and not just stored.
    drill.Canvas()->GetSurface().SetText(LoadString(StringId::kWelcome));
    drill.Canvas()->GetSurface().Repaint();
    EXPECT_GT(withFolder, CountPixels(guitest::Grab(surface), kBlack, textArea) + 50);
    // Dropping the drill lets the next Make build a new one, which looks for the folder again now
    // that one exists here.
    drill_.reset();

    // A folder cards here comes first, as the dialogs take it.
    std::filesystem::create_directory(dir_.File("cards"));
    EXPECT_TRUE(Make().Canvas()->GetSurface().GetText()->endsWith(
        QString::fromStdString(dir_.File("cards"))));
}

TEST_F(VelmoraTest, EachActionShowsItsButtonsRowsAndCounts) {
    // y and e are the single-byte first characters of the readings "yi1" and "er4"; yi and er are
    // the double-byte hanzi cells of the first two cards.
    const JpnChar y = JpnChar::Single('y');
    const JpnChar e = JpnChar::Single('e');
    const JpnChar yi = JpnChar::Double(0xA4, 0x40);
    const JpnChar er = JpnChar::Double(0xA4, 0x47);
    Settings settings;
    settings.randomOrder = 0;  // the cards in file order: 一, 二, 三, ...
    CVelmora& drill = Make(settings);
    Open(BeginnerLesson());
    EXPECT_EQ(drill.Status()->lessonName, QStringLiteral("beginner"));
    // In a question, Show is live and Right and Wrong are hidden; Restart is hidden but enabled;
    // the hanzi row is empty. The status total of 40 is the number of cards in the beginner
    // lesson.
    EXPECT_EQ(Now(), (Screen{kLive, kHidden, kHidden, kHiddenEnabled, true, 0, 0, 40}));
    EXPECT_EQ(RowsNow(), (Rows{QStringLiteral("one"), y, std::nullopt}));
    // Clicking a button must leave the focus on the drill window, so the down arrow keeps working
    // between clicks.
    EXPECT_EQ(QApplication::focusWidget(), drill.GetWindow());

    Click(drill.ShowButton());
    EXPECT_EQ(Now(), (Screen{kHidden, kLive, kLive, kHidden, true, 0, 0, 40}));
    EXPECT_EQ(RowsNow(), (Rows{QStringLiteral("one"), y, yi}));
    EXPECT_EQ(QApplication::focusWidget(), drill.GetWindow());

    Click(drill.RightButton());
    EXPECT_EQ(Now(), (Screen{kLive, kHidden, kHidden, kHiddenEnabled, true, 1, 0, 40}));
    EXPECT_EQ(RowsNow(), (Rows{QStringLiteral("two"), e, std::nullopt}));
    Click(drill.ShowButton());
    EXPECT_EQ(RowsNow(), (Rows{QStringLiteral("two"), e, er}));
    Click(drill.WrongButton());
    EXPECT_EQ(Now(), (Screen{kLive, kHidden, kHidden, kHiddenEnabled, true, 1, 1, 40}));
    // Each number is padded to three places: 1 right out of 2 answered is 50%, with the lesson's
    // 40 cards in parentheses.
    EXPECT_EQ(drill.Status()->ScoreText(), QStringLiteral("  1 /   2 =  50% ( 40)"));

    // The menu's Restart starts the drill again.
    SendMessage(drill.GetWindow(), WM_COMMAND, IDM_RESTART, 0);
    // Restart zeroes the right and wrong counts but keeps the lesson, so the total stays at 40.
    EXPECT_EQ(Now(), (Screen{kLive, kHidden, kHidden, kHiddenEnabled, true, 0, 0, 40}));
}

TEST_F(VelmoraTest, AnsweringEveryCardRightCompletesTheDrillAndRestartBeginsIt) {
    CVelmora& drill = Make();
    Open(Lesson("two.b5", kTwoCards));
    for (int card = 0; card < 2; ++card) {
        Click(drill.ShowButton());
        Click(drill.RightButton());
    }
    EXPECT_EQ(drill.Drill().State(), DrillState::kComplete);
    // When the drill is complete, Show, Right and Wrong all hide and Restart alone is live; the
    // counts stay at 2 right of 2 until it is pressed.
    EXPECT_EQ(Now(), (Screen{kHidden, kHidden, kHidden, kLive, true, 2, 0, 2}));
    EXPECT_EQ(RowsNow(), (Rows{}));

    Click(drill.RestartButton());
    EXPECT_EQ(Now(), (Screen{kLive, kHidden, kHidden, kHiddenEnabled, true, 0, 0, 2}));
}

TEST_F(VelmoraTest, TheViewSettingsChooseTheRowsOfAQuestion) {
    Settings settings;
    settings.showMeaning = 0;
    settings.showReading = 0;
    settings.showHanzi = 1;
    Make(settings);
    Open(Lesson("one.b5", kOneCard));
    // With meaning off, the question leaves the meaning's edit control empty and the reading row
    // hidden, and shows only the hanzi.
    EXPECT_EQ(RowsNow(), (Rows{QString(), std::nullopt, JpnChar::Double(0xA4, 0x40)}));
    Click(drill_->ShowButton());
    // Showing the answer fills every row, whatever the view settings hid in the question.
    EXPECT_EQ(RowsNow(),
              (Rows{QStringLiteral("one"), JpnChar::Single('y'), JpnChar::Double(0xA4, 0x40)}));
}

TEST_F(VelmoraTest, TheDownArrowWalksTheDrillAndRestartsItAtTheEnd) {
    CVelmora& drill = Make();
    Open(Lesson("two.b5", kTwoCards));
    // The down arrow takes the place of each button in turn. It acts as Show and then Right on
    // each card, which is why the count goes to 1 and then 2. When the drill is complete it acts
    // as Restart, which zeroes the counts.
    const DrillState walk[] = {DrillState::kAnswer, DrillState::kQuestion, DrillState::kAnswer,
                               DrillState::kComplete, DrillState::kQuestion};
    const Screen seen[] = {
        {kHidden, kLive, kLive, kHidden, true, 0, 0, 2},
        {kLive, kHidden, kHidden, kHiddenEnabled, true, 1, 0, 2},
        {kHidden, kLive, kLive, kHidden, true, 1, 0, 2},
        {kHidden, kHidden, kHidden, kLive, true, 2, 0, 2},
        {kLive, kHidden, kHidden, kHiddenEnabled, true, 0, 0, 2},
    };
    for (int press = 0; press < 5; ++press) {
        SCOPED_TRACE(press + 1);
        PressDown();
        EXPECT_EQ(drill.Drill().State(), walk[press]);
        EXPECT_EQ(Now(), seen[press]);
    }
}

TEST_F(VelmoraTest, AModeChangeRestartsTheLessonAndOtherChangesDoNot) {
    CVelmora& drill = Make();
    Open(BeginnerLesson());
    Click(drill.ShowButton());
    Click(drill.RightButton());

    // A change of order alone keeps the drill where it was, at 1 right of 40.
    edit_ = [](Settings& s) { s.randomOrder = 0; };
    SendMessage(drill.GetWindow(), WM_COMMAND, IDM_PREFERENCES, 0);
    EXPECT_EQ(Now(), (Screen{kLive, kHidden, kHidden, kHiddenEnabled, true, 1, 0, 40}));

    // A change of mode restarts the lesson: the counts return to zero and the total becomes the 25
    // cards of the quiz.
    edit_ = [](Settings& s) { s.mode = DrillMode::kQuiz25; };
    SendMessage(drill.GetWindow(), WM_COMMAND, IDM_PREFERENCES, 0);
    EXPECT_EQ(Now(), (Screen{kLive, kHidden, kHidden, kHiddenEnabled, true, 0, 0, 25}));
    EXPECT_EQ(drill.GetSettings().mode, DrillMode::kQuiz25);
    ASSERT_EQ(written_.size(), 2u);
    EXPECT_EQ(written_.back().mode, DrillMode::kQuiz25);
    // The second write still carries randomOrder 0, so each accepted dialog builds on the settings
    // as the previous one left them.
    EXPECT_EQ(written_.back().randomOrder, 0);

    // Cancel changes nothing and stores nothing.
    edit_ = nullptr;
    SendMessage(drill.GetWindow(), WM_COMMAND, IDM_PREFERENCES, 0);
    EXPECT_EQ(written_.size(), 2u);
}

TEST_F(VelmoraTest, ANewCardClearsTheCanvas) {
    CVelmora& drill = Make();
    Open(Lesson("two.b5", kTwoCards));
    CDrawAreaWithText& surface = drill.Canvas()->GetSurface();
    canvastest::Drag(surface.GetWindow(), Line({40, 100}, {10, 0}, 10));
    ASSERT_EQ(surface.GetStrokeCount(), 1);
    Click(drill.ShowButton());
    // Strokes are cleared only when a new card comes up, not when the answer is shown.
    EXPECT_EQ(surface.GetStrokeCount(), 1);  // the answer keeps the strokes
    Click(drill.RightButton());
    EXPECT_EQ(surface.GetStrokeCount(), 0);
}

TEST_F(VelmoraTest, RowsTooLongForTheWindowPaintWithTheWindow) {
    // 30 characters, a long reading and a long meaning: every row shows its
    // "..." button.
    std::string characters;
    for (int i = 0; i < 30; ++i) {
        characters += "\xA4\x40";
    }
    std::string reading;
    std::string meaning;
    for (int i = 0; i < 20; ++i) {
        reading += "yi1 ";
        meaning += "one ";
    }
    Settings settings;
    settings.showHanzi = 1;
    CVelmora& drill = Make(settings);
    Open(Lesson("long.b5", characters + " [" + reading + "]\r\n" + meaning + "\r\n"));
    ASSERT_FALSE(drill.HanziDisplay()->Fits());
    ASSERT_FALSE(drill.ReadingDisplay()->Fits());

    // Static because the handler must be a captureless lambda to convert to the QtMessageHandler
    // function pointer, and such a lambda can reach only static storage.
    static std::vector<QString> warnings;
    warnings.clear();
    const QtMessageHandler former =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            warnings.push_back(text);
        });
    drill.Repaint();
    QApplication::processEvents();
    // The former handler is put back before any expectation, so a failure below cannot leave the
    // capture in place for later tests.
    qInstallMessageHandler(former);
    // gtest evaluates the streamed message only when the check fails, so front() is read only when
    // warnings holds at least one entry.
    EXPECT_TRUE(warnings.empty()) << warnings.front().toStdString();
    EXPECT_TRUE(drill.HanziDisplay()->Button()->isVisible());
    guitest::SaveSnapshot(guitest::Grab(drill.GetWindow()), QStringLiteral("drill-long-rows"));
}

// ---------------------------------------------------------------------------
// Feedback on the canvas

TEST_F(VelmoraTest, StrokesOfTheCardTurnTheColourOfTheirGrade) {
    const std::string data = ExecutableDir() + "/../share/taldoru-cht";
    // The grading needs the generated feedback index from the build's share folder; without it the
    // test is skipped instead of failing.
    if (!std::filesystem::exists(data + "/" +
                                 strokeformat::IndexFileName(strokeformat::kFeedbackBaseName))) {
        GTEST_SKIP() << "no generated feedback data in " << data;
    }
    CVelmora& drill = Make();
    Open(Lesson("one.b5", kOneCard));
    CDrawAreaWithText& surface = drill.Canvas()->GetSurface();
    QWidget* window = surface.GetWindow();

    struct Case {
        const char* what;
        std::vector<QPoint> points;
        COLORREF color;
    };
    const Case cases[] = {
        {"一 left to right", Line({40, 100}, {14, 0}, 20), kBlack},
        {"一 right to left", Line({310, 100}, {-14, 0}, 20), kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, c.points.front());
        for (std::size_t i = 1; i < c.points.size(); ++i) {
            QTest::mouseMove(window, c.points[i]);
        }
        const QPoint middle = c.points[c.points.size() / 2];
        // While the button is still down, the stroke being drawn shows in orange; its grade comes
        // only on release.
        EXPECT_EQ(PixelAt(ScreenOf(window), middle.x(), middle.y()), kOrange);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, c.points.back());
        QApplication::processEvents();
        // Drawn left to right the stroke is graded black, and drawn right to left it is graded
        // red. The screen pixel at the stroke's middle turns the same colour.
        EXPECT_EQ(surface.GetStrokeColor(0), c.color);
        EXPECT_EQ(PixelAt(ScreenOf(window), middle.x(), middle.y()), c.color);
        // Clearing the canvas makes the next case's stroke index 0 again.
        SendMessage(drill.Canvas()->GetWindow(), WM_COMMAND, IDC_CLEAR, 0);
    }
}

TEST_F(VelmoraTest, WithFeedbackOffStrokesStayBlack) {
    Settings settings;
    settings.feedback = 0;
    CVelmora& drill = Make(settings);
    Open(Lesson("one.b5", kOneCard));
    CDrawAreaWithText& surface = drill.Canvas()->GetSurface();
    canvastest::Drag(surface.GetWindow(), Line({310, 100}, {-14, 0}, 20));
    // With feedback off, the pen never changes from the default, and even the backwards stroke is
    // stored black.
    EXPECT_EQ(surface.GetCurrentPen().color(), surface.GetDefaultPen().color());
    EXPECT_EQ(surface.GetStrokeColor(0), kBlack);
}

TEST_F(VelmoraTest, TappingAShownCharacterPlaysItsStrokeOrder) {
    if (!animationtest::GeneratedDataDir()) {
        GTEST_SKIP() << "no generated fonts and stroke data";
    }
    CVelmora& drill = Make({}, 800, 500);
    Open(Lesson("one.b5", kOneCard));
    CFlaggedJpnDisplay* hanzi = drill.HanziDisplay()->InnerDisplay();
    QWidget* window = hanzi->GetWindow();
    // The tap goes to the centre of the first cell, worked out by the display's own CellRect from
    // the same box and alignment it uses when painting.
    const Rect box{0, 0, window->width(), window->height() - hanzi->GetMarkHeight() + 3};
    const Rect cell = hanzi->CellRect(0, box, hanzi->GetAlignment());
    const QPoint centre((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);

    // Records each wait the stroke-order animation asks for instead of sleeping. During each wait
    // the callback notes whether a popup is visible.
    animationtest::CRecordedTime time(environment_);
    bool popup = false;
    time.during = [&](std::uint32_t) { popup = popup || animationtest::VisiblePopup() != nullptr; };
    const auto tap = [&] {
        guitest::SendMouse(window, QEvent::MouseButtonPress, centre, Qt::LeftButton,
                           Qt::LeftButton);
        guitest::SendMouse(window, QEvent::MouseButtonRelease, centre, Qt::LeftButton,
                           Qt::NoButton);
    };
    // Hidden in the question: the learner cannot peek.
    tap();
    // No recorded waits means no animation started.
    EXPECT_TRUE(time.waits.empty());

    Click(drill.ShowButton());
    tap();
    EXPECT_FALSE(time.waits.empty());
    EXPECT_TRUE(popup);  // "Large Strokes" is on
}

// ---------------------------------------------------------------------------
// Saving progress

TEST_F(VelmoraTest, AProgressFileThatCannotBeWrittenIsNamedToTheLearner) {
    // A folder where the progress file should be: no rename can replace it,
    // whoever runs the test.
    const std::string blocked = Lesson("blocked.b5", kTwoCards);
    // The progress file for blocked.b5 would be blocked.b5.st; a folder by that name cannot be
    // replaced by a file.
    std::filesystem::create_directory(blocked + ".st");
    const std::string other = Lesson("other.b5", kTwoCards);

    CVelmora& drill = Make();
    Open(blocked);
    // Named at the first answer that cannot be saved, and only then.
    Click(drill.ShowButton());
    Click(drill.RightButton());
    // Exactly one message after the first failed save. The wrong answer that follows and the
    // switch to another lesson add none, though each of them also tries to save.
    ASSERT_EQ(messages_.size(), 1u);
    Click(drill.ShowButton());
    Click(drill.WrongButton());
    Open(other);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].contains(QString::fromStdString(blocked + ".st")));
    // The new lesson is open all the same.
    EXPECT_EQ(drill.Status()->lessonName, QStringLiteral("other"));
    EXPECT_TRUE(std::filesystem::is_directory(blocked + ".st"));

    // Closing the window saves "other" without a word; the blocked one again
    // when it is the open lesson.
    Open(blocked);
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_regular_file(other + ".st"));
    drill_.reset();
    // Destroying the drill while the blocked lesson is open fails once more and names the same
    // path again.
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_TRUE(messages_[1].contains(QString::fromStdString(blocked + ".st")));
}

TEST_F(VelmoraTest, ClosingTheWindowSavesTheLessonAndTheSettings) {
    Settings settings;
    settings.tipNumber = 3;
    Make(settings);
    const std::string lesson = Lesson("two.b5", kTwoCards);
    Open(lesson);
    Click(drill_->ShowButton());
    Click(drill_->WrongButton());
    // Destroying the window saves the lesson's progress and returns the drill to having no lesson,
    // but the settings are not written until the object itself goes away.
    DestroyWindow(drill_->GetWindow());
    EXPECT_TRUE(std::filesystem::is_regular_file(lesson + ".st"));
    EXPECT_EQ(drill_->Drill().State(), DrillState::kNoLesson);
    EXPECT_TRUE(written_.empty());
    drill_.reset();
    ASSERT_EQ(written_.size(), 1u);
    // The tip number read at start is written back as it was.
    EXPECT_EQ(written_[0].tipNumber, 3u);
    EXPECT_TRUE(messages_.empty());
}

// ---------------------------------------------------------------------------
// taldoru --layout

struct ProgramRun {
    // exitCode is -1 when the program timed out or did not end normally.
    int exitCode;
    std::string out;
    std::string err;
};

ProgramRun RunProgram(const QStringList& arguments, const QString& configHome) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No platform named: the option must choose one that needs no display.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The program's configuration goes into the temporary folder, so the test can check afterwards
    // that nothing was written there.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    process.setProcessEnvironment(env);
    process.start(QString::fromLocal8Bit(testpaths::Program()), arguments);
    // After 30 seconds without an end, the run counts as failed and its output is dropped.
    if (!process.waitForFinished(30000)) {
        return {-1, {}, {}};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

TEST_F(VelmoraTest, LayoutOptionPrintsTheLayoutOfTheGivenSize) {
    const QString config = QString::fromStdString(dir_.File("config"));
    const std::string lesson = BeginnerLesson();
    // buttons is the set of buttons the program should report as shown: none with no lesson, and
    // one flag set when a lesson is given on the command line.
    struct Case {
        QStringList arguments;
        int width;
        int height;
        bool showCanvas;
        DrillButtonsShown buttons;
    };
    const Case cases[] = {
        {{"--layout", "372x496"}, 372, 496, true, {}},
        {{"--layout", "800x500", "--no-canvas"}, 800, 500, false, {}},
        {{"--layout", "800x500", QString::fromStdString(lesson)},
         800,
         500,
         true,
         {true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ProgramRun run = RunProgram(c.arguments, config);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The metrics come from the program's own font; the rest follows.
        DrillLayoutMetrics metrics;
        // The first line gives the program's font unit and frame sizes. Parsing it and feeding the
        // same numbers to ComputeDrillLayout and FormatDrillLayout gives the exact text the
        // program must print, whatever font it found.
        ASSERT_EQ(std::sscanf(run.out.c_str(), "u %d fx %d fy %d", &metrics.unit, &metrics.frameX,
                              &metrics.frameY),
                  3);
        EXPECT_EQ(
            run.out,
            FormatDrillLayout(metrics, ComputeDrillLayout(c.width, c.height, metrics, c.showCanvas),
                              c.buttons));
    }
    // Nothing written: no settings, no progress.
    EXPECT_FALSE(std::filesystem::exists(dir_.File("config")));
    EXPECT_FALSE(std::filesystem::exists(lesson + ".st"));
}

TEST_F(VelmoraTest, LayoutOptionRefusesWhatItCannotUse) {
    const QString config = QString::fromStdString(dir_.File("config"));
    // In turn: no size, an upper-case X, a zero width, an unknown option, and two lessons where
    // one at most is taken.
    const QStringList wrong[] = {
        {"--layout"},
        {"--layout", "372X496"},
        {"--layout", "0x496"},
        {"--layout", "372x496", "--wide"},
        {"--layout", "372x496", "a.b5", "b.b5"},
    };
    for (const QStringList& arguments : wrong) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ProgramRun run = RunProgram(arguments, config);
        // Each refusal exits with 2, prints nothing on standard output and a usage line on
        // standard error.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.empty());
        EXPECT_NE(run.err.find("usage: taldoru"), std::string::npos);
    }
    const ProgramRun missing =
        RunProgram({"--layout", "372x496", QString::fromStdString(dir_.File("none.b5"))}, config);
    // A lesson that cannot be read also exits with 2, with its own message instead of the usage.
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Pictures to look at (saved with TALDORU_SNAPSHOT_DIR set): the welcome,
// the question, the answer and the complete drill, tall and wide, with 中 written on the
// canvas.

// Writes 中 in its stroke order in the middle of the canvas.
void Write中(QWidget* surface) {
    // The character fills three fifths of the canvas's shorter side, centred. On a canvas 300 high
    // and wider than that, size is 180 and origin.y is (300 - 180) / 2 = 60.
    const int size = std::min(surface->width(), surface->height()) * 3 / 5;
    const QPoint origin((surface->width() - size) / 2, (surface->height() - size) / 2);
    const auto at = [&](double x, double y) {
        return origin + QPoint(static_cast<int>(x * size), static_cast<int>(y * size));
    };
    const auto line = [&](std::vector<QPoint>& points, QPoint from, QPoint to) {
        // Thirteen points from one end to the other, both ends included.
        for (int i = 0; i <= 12; ++i) {
            points.push_back(from + (to - from) * i / 12);
        }
    };
    std::vector<QPoint> strokes[4];
    line(strokes[0], at(0.15, 0.25), at(0.15, 0.68));
    line(strokes[1], at(0.15, 0.25), at(0.85, 0.25));
    // The second stroke turns the corner: its second segment starts where the first ended, so that
    // point appears twice.
    line(strokes[1], at(0.85, 0.25), at(0.85, 0.68));
    line(strokes[2], at(0.15, 0.64), at(0.85, 0.64));
    line(strokes[3], at(0.5, 0.02), at(0.5, 0.98));
    // Each of the four strokes is one drag, in the order they were built.
    for (const std::vector<QPoint>& points : strokes) {
        canvastest::Drag(surface, points);
    }
    QApplication::processEvents();
}

// The drill in both arrangements, in each of its states, as the pictures in
// docs/images show it (scripts/pictures.sh saves them from here): which
// button faces, which rows and what on the canvas can be seen.
TEST_F(VelmoraTest, EachStateShowsItsButtonsRowsAndCanvasInBothArrangements) {
    struct Arrangement {
        const char* name;
        int width;
        int height;
    };
    const Arrangement arrangements[] = {{"tall", 372, 496}, {"wide", 720, 450}};
    // What can be seen: the faces of Show, Right and Wrong, Restart;
    // text or glyphs in the meaning, reading and hanzi rows; ink on the canvas.
    struct Seen {
        bool show, rightAndWrong, restart;
        bool meaning, reading, hanzi;
        bool canvas;
        bool operator==(const Seen&) const = default;
    };
    const auto print = [](const Seen& s) {
        return std::string(s.show ? "Show " : "") + (s.rightAndWrong ? "Right+Wrong " : "") +
               (s.restart ? "Restart " : "") + "| " + (s.meaning ? "meaning " : "") +
               (s.reading ? "reading " : "") + (s.hanzi ? "hanzi " : "") + "| " +
               (s.canvas ? "ink" : "no ink");
    };
    const std::string lesson = BeginnerLesson();
    // The welcome names the lessons found here.
    std::filesystem::create_directory(dir_.File("cards"));
    ChangeDir here(dir_.path());
    for (const Arrangement& a : arrangements) {
        SCOPED_TRACE(a.name);
        Settings settings;
        settings.randomOrder = 0;
        CVelmora& drill = Make(settings, a.width, a.height);
        // The top-level widget is resized to match, so the grabbed window is not cut off by a
        // smaller parent.
        top_.resize(a.width, a.height);
        const QString name = QStringLiteral("drill-%1-").arg(QLatin1String(a.name));
        const auto look = [&drill, &name](const QString& state) {
            const QImage image = guitest::Grab(drill.GetWindow());
            guitest::SaveSnapshot(image, name + state);
            const DrillLayout& layout = drill.Layout();
            // Inside the frames; the canvas without its Clear and Undo buttons.
            const auto inside = [](const LayoutRect& r, int cut = 0) {
                // Shrinks the rectangle by 3 on every side; cut takes a further strip off the
                // bottom.
                return QRect(r.x + 3, r.y + 3, r.width - 6, r.height - 6 - cut);
            };
            const auto face = [&image](const LayoutRect& r, COLORREF colour) {
                // A button's face counts as seen when more than half of its rectangle is in that
                // face's colour.
                return CountPixels(image, colour, QRect(r.x, r.y, r.width, r.height)) >
                       r.width * r.height / 2;
            };
            const auto ink = [&image](const QRect& area, int least) {
                return CountPixels(image, kBlack, area) >= least;
            };
            return Seen{
                face(layout.showButton, kShowFace),
                face(layout.rightButton, kRightFace) && face(layout.wrongButton, kWrongFace),
                face(layout.restartButton, kRestartFace),
                ink(inside(layout.meaningDisplay), 20),
                ink(inside(layout.readingDisplay), 20),
                ink(inside(layout.hanziDisplay), 200),
                ink(inside(*layout.canvas, 40), 100)};
        };
        // The welcome shows Restart and ink on the canvas, which is the welcome text; all the rows
        // are empty.
        EXPECT_EQ(print(look(QStringLiteral("welcome"))),
                  print({false, false, true, false, false, false, true}));
        Open(lesson);
        // On to 中國, the fourteenth card, and 中 written on the canvas.
        for (int card = 1; card < 14; ++card) {
            // Stepping through the calls directly, without clicks, reaches the card quickly.
            drill.ShowAnswer();
            drill.AnswerRight();
        }
        QWidget* surface = drill.Canvas()->GetSurface().GetWindow();
        Write中(surface);
        // The question shows Show, the meaning and reading rows, and the strokes just written, but
        // no hanzi.
        EXPECT_EQ(print(look(QStringLiteral("question"))),
                  print({true, false, false, true, true, false, true}));
        Click(drill.ShowButton());
        EXPECT_EQ(print(look(QStringLiteral("answer"))),
                  print({false, true, false, true, true, true, true}));
        while (drill.Drill().State() != DrillState::kComplete) {
            drill.ShowAnswer();
            drill.AnswerRight();
        }
        // The last right answer brought up a new state and cleared the canvas, so 中 is written
        // again for the complete picture.
        Write中(surface);
        EXPECT_EQ(print(look(QStringLiteral("complete"))),
                  print({false, false, true, false, false, false, true}));
        // Every one of the 40 cards was answered right, since the loop above answered right until
        // the drill was complete.
        EXPECT_EQ(drill.Status()->ScoreText(), QStringLiteral(" 40 /  40 = 100% ( 40)"));
        // Destroyed before the next arrangement builds its own drill from the same lesson.
        drill_.reset();
    }
}

// ---------------------------------------------------------------------------
// Hearing the reading (espeak-ng writes to a file here, see speech_)

bool HaveEspeak() {
    // Looks at this process's own environment, not at speech_, which some tests point at a PATH
    // without espeak-ng.
    return FindSpeechProgram(SpeechEnvironment::FromProcess()).Ok();
}

TEST_F(VelmoraTest, SayTheReadingRunsEspeakWithTheCommandTheToolRuns) {
    if (!HaveEspeak()) {
        GTEST_SKIP() << "espeak-ng is not installed";
    }
    CVelmora& drill = Make();
    ASSERT_TRUE(drill.Speaker().Available());
    drill.SayReading();  // no card: nothing
    EXPECT_TRUE(drill.Speaker().LastCommand().empty());

    Open(Lesson("one.b5", kOneCard));
    drill.SayReading();
    const std::string program = *FindSpeechProgram(speech_);
    // The expected command is built by the same SpeechCommandLine from the program found along
    // speech_'s PATH, the Mandarin voice, the reading "yi1", and the WAV file as output.
    EXPECT_EQ(drill.Speaker().LastCommand(),
              SpeechCommandLine(program, {kMandarinVoice, "yi1"},
                                {SpeechOutput::kWavFile, speech_.outputFile}));
    ASSERT_TRUE(drill.Speaker().WaitForFinished(10000));
    const std::string wav = ReadFile(speech_.outputFile);
    // A WAV file starts with "RIFF"; more than 4000 bytes means real sound was written, not just a
    // header.
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_GT(wav.size(), 4000U);
}

TEST_F(VelmoraTest, ANewRequestStopsTheOneStillSpeakingAndNeverWaits) {
    // A "speaker" that notes its process id and speaks for half a minute.
    const std::string pids = dir_.File("pids");
    // exec replaces the shell with sleep under the same process id, so the id written to the file
    // is the process that keeps running.
    const std::string slow =
        dir_.Write("slow-espeak", "#!/bin/sh\necho $$ >>" + pids + "\nexec sleep 30\n");
    ::chmod(slow.c_str(), 0755);
    // The program is named directly, so PATH and output file are left empty.
    speech_ = {slow, "", ""};
    CVelmora& drill = Make();
    Open(Lesson("one.b5", kOneCard));
    QElapsedTimer timer;
    timer.start();
    drill.SayReading();
    ASSERT_TRUE(drill.Speaker().Speaking());
    // The first speaker must have started and written its id before the second request, so the
    // file is sure to hold the ids in order.
    ASSERT_TRUE(guitest::ProcessEventsUntil([&] { return ReadFile(pids).size() > 1; }));
    drill.SayReading();
    // The second request must return at once; waiting for the first speaker to end would take its
    // full 30 seconds.
    EXPECT_LT(timer.elapsed(), 1000) << "the window waited for the speech";
    EXPECT_TRUE(drill.Speaker().Speaking());
    ASSERT_TRUE(guitest::ProcessEventsUntil([&] {
        const std::string text = ReadFile(pids);
        return std::count(text.begin(), text.end(), '\n') == 2;
    }));
    // The first one is stopped (and reaped), the second one speaks on.
    std::istringstream lines(ReadFile(pids));
    pid_t first = 0;
    pid_t second = 0;
    lines >> first >> second;
    // kill with signal 0 only asks whether the id still exists. An unreaped child still answers,
    // so this passes only once the first one is stopped and reaped.
    EXPECT_TRUE(guitest::ProcessEventsUntil([&] { return ::kill(first, 0) != 0; }));
    EXPECT_EQ(::kill(second, 0), 0);
    // Destroying the drill ends the speaker that is still running.
    drill_.reset();  // stops it
    EXPECT_TRUE(guitest::ProcessEventsUntil([&] { return ::kill(second, 0) != 0; }));
}

TEST_F(VelmoraTest, WithTheSettingTheReadingIsSaidWhenTheAnswerShows) {
    if (!HaveEspeak()) {
        GTEST_SKIP() << "espeak-ng is not installed";
    }
    for (const int sayReading : {0, 1}) {
        SCOPED_TRACE(sayReading);
        drill_.reset();
        Settings settings;
        settings.sayReading = sayReading;
        CVelmora& drill = Make(settings);
        Open(Lesson("two.b5", kTwoCards));
        EXPECT_TRUE(drill.Speaker().LastCommand().empty()) << "not with the question";
        PressDown();  // Show
        // Only with the setting on does showing the answer start the speaker.
        EXPECT_EQ(drill.Speaker().LastCommand().empty(), sayReading == 0);
        // Letting the speech end before the next pass, which destroys this drill.
        drill.Speaker().WaitForFinished(10000);
    }
}

TEST_F(VelmoraTest, ATapBesideTheReadingsGlyphsSaysIt) {
    if (!animationtest::GeneratedDataDir()) {
        GTEST_SKIP() << "no generated fonts";
    }
    CVelmora& drill = Make({}, 800, 500);
    Open(Lesson("one.b5", kOneCard));
    QWidget* reading = drill.ReadingDisplay()->InnerDisplay()->GetWindow();
    // Ten pixels in from the right edge, past the short reading's glyphs but still inside the row.
    const QPoint beside(reading->width() - 10, reading->height() / 2);
    guitest::SendMouse(reading, QEvent::MouseButtonPress, beside, Qt::LeftButton, Qt::LeftButton);
    guitest::SendMouse(reading, QEvent::MouseButtonRelease, beside, Qt::LeftButton, Qt::NoButton);
    ASSERT_FALSE(drill.Speaker().LastCommand().empty());
    // The reading is the last argument of the speech command.
    EXPECT_EQ(drill.Speaker().LastCommand().back(), "yi1");
}

TEST_F(VelmoraTest, WithoutEspeakNothingIsSaid) {
    // PATH is the temporary folder alone, where no espeak-ng can be found.
    speech_ = {"", dir_.path(), ""};  // a PATH without espeak-ng
    CVelmora& drill = Make();
    Open(Lesson("one.b5", kOneCard));
    EXPECT_FALSE(drill.Speaker().Available());
    // The speaker's problem text tells the learner which package to install.
    EXPECT_NE(drill.Speaker().Problem().find("install the package espeak-ng"), std::string::npos);
    drill.SayReading();
    EXPECT_TRUE(drill.Speaker().LastCommand().empty());
    EXPECT_FALSE(drill.Speaker().Speaking());
}

TEST_F(VelmoraTest, SayTheReadingIsAMenuCommandGreyedWithoutEspeak) {
    for (const bool installed : {false, true}) {
        SCOPED_TRACE(installed);
        if (installed && !HaveEspeak()) {
            GTEST_SKIP() << "espeak-ng is not installed";
        }
        drill_.reset();
        speech_ = {"", installed ? qEnvironmentVariable("PATH").toStdString() : dir_.path(),
                   dir_.File("said.wav")};
        // The bar is cleared to be built again from the program's command list, and restartItem_
        // is set to null since the cleared bar no longer holds it.
        menuBar_.clear();
        restartItem_ = nullptr;
        CVelmora& drill = Make();
        BuildMenuBar(&menuBar_, ProgramCommands(), drill.GetWindow());
        // Restarting makes the drill set the enabled state of its commands, so the menu items
        // reflect it.
        drill_->RestartLesson();  // shows the commands' states
        QAction* say = FindMenuCommand(&menuBar_, IDM_SAY_READING);
        ASSERT_NE(say, nullptr);
        EXPECT_EQ(say->text(), QStringLiteral("&Say the reading"));
        EXPECT_EQ(say->shortcut(), QKeySequence(Qt::Key_F5));
        // The item is greyed exactly when espeak-ng is missing, and then its tooltip says what to
        // install.
        EXPECT_EQ(say->isEnabled(), installed);
        EXPECT_EQ(say->toolTip().contains(QStringLiteral("install the package espeak-ng")),
                  !installed)
            << say->toolTip().toStdString();
        QAction* hint = FindMenuCommand(&menuBar_, IDM_SHOW_NEXT_STROKE);
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->shortcut(), QKeySequence(Qt::Key_F6));
        EXPECT_TRUE(hint->isEnabled());

        Open(Lesson("one.b5", kOneCard));
        // Triggering the menu item speaks only when the item is enabled.
        say->trigger();
        EXPECT_EQ(drill.Speaker().LastCommand().empty(), !installed);
        drill.Speaker().WaitForFinished(10000);
    }
}

TEST_F(VelmoraTest, WithoutSoundTheStatusLineSaysSoOnceAndTheTerminalNothing) {
    // What espeak-ng does on a machine without a sound device: complain on
    // its error stream.
    const std::string mute = dir_.Write(
        "mute-espeak", "#!/bin/sh\necho 'ALSA lib pcm.c: Unknown PCM default' >&2\nexit 0\n");
    ::chmod(mute.c_str(), 0755);
    speech_ = {mute, "", ""};
    CVelmora& drill = Make();
    Open(Lesson("two.b5", kTwoCards));
    const QString name = drill.Status()->lessonName;

    // This process's error stream, caught for the while.
    std::fflush(stderr);
    // Standard error is flushed first, so nothing buffered earlier ends up in the file. The saved
    // copy lets it be put back by dup2 after the two requests.
    const int savedErr = ::dup(STDERR_FILENO);
    const std::string caught = dir_.File("stderr");
    const int file = ::open(caught.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, STDERR_FILENO);
    drill.SayReading();
    ASSERT_TRUE(drill.Speaker().WaitForFinished(5000));
    QApplication::processEvents();
    // Read right after the first request, before the next card can replace the note.
    const QString note = drill.Status()->note;
    drill.ShowAnswer();
    drill.AnswerRight();  // the next card: the note has had its time
    drill.SayReading();
    ASSERT_TRUE(drill.Speaker().WaitForFinished(5000));
    QApplication::processEvents();
    std::fflush(stderr);
    ::dup2(savedErr, STDERR_FILENO);
    ::close(savedErr);
    ::close(file);

    // The note is shown after the first complaint; after the second request on the next card, none
    // is shown. Nothing from the speaker reaches this process's error stream.
    EXPECT_EQ(note, QStringLiteral("No sound device: the reading cannot be played"));
    EXPECT_EQ(drill.Status()->note, QString()) << "said once only";
    EXPECT_EQ(ReadFile(caught), "");
    // The note stood where the lesson's name stands.
    EXPECT_EQ(drill.Status()->lessonName, name);
}

// ---------------------------------------------------------------------------
// The hint after misses

// Pixels of the hint's pale grey on the canvas.
int HintPixels(QWidget* surface) {
    // The hint is drawn in RGB(200, 200, 200); the count is taken from what is on screen.
    const QImage image = ScreenOf(surface);
    return CountPixels(image, RGB(200, 200, 200), image.rect());
}

TEST_F(VelmoraTest, ThreeRedStrokesForOneStrokeShowItsOutlineUntilItIsDrawn) {
    const std::string data = ExecutableDir() + "/../share/taldoru-cht";
    if (!std::filesystem::exists(data + "/" +
                                 strokeformat::IndexFileName(strokeformat::kLargeStrokeBaseName))) {
        GTEST_SKIP() << "no generated stroke data in " << data;
    }
    // Three misses show the hint; with hintAfter at 0, no number of misses does.
    for (const int hintAfter : {3, 0}) {
        SCOPED_TRACE(hintAfter);
        drill_.reset();
        Settings settings;
        settings.hintAfter = hintAfter;
        CVelmora& drill = Make(settings);
        Open(Lesson("one.b5", kOneCard));
        CDrawAreaWithText& surface = drill.Canvas()->GetSurface();
        QWidget* window = surface.GetWindow();
        // 一 written right to left, red, three times (undone in between).
        for (int i = 0; i < 3; ++i) {
            // Undo removes the red stroke, so each attempt is again stroke 0 of the same card.
            if (i > 0) {
                SendMessage(drill.Canvas()->GetWindow(), WM_COMMAND, IDC_UNDO, 0);
            }
            // No hint pixels before each red stroke, including the third, so the hint comes only
            // after the third miss.
            EXPECT_EQ(HintPixels(window), 0) << "before red stroke " << i + 1;
            canvastest::Drag(window, Line({310, 60}, {-14, 0}, 20));
            QApplication::processEvents();
            ASSERT_EQ(surface.GetStrokeColor(0), kRed);
        }
        if (hintAfter == 0) {
            EXPECT_EQ(HintPixels(window), 0);
            EXPECT_FALSE(surface.GetHint().has_value());
            EXPECT_FALSE(drill.Drill().HintShownForCard());
            continue;
        }
        // The outline of 一's stroke, faint, across the middle of the canvas.
        ASSERT_TRUE(surface.GetHint().has_value());
        EXPECT_TRUE(drill.Drill().HintShownForCard());
        const std::vector<QRect> cells = surface.HintCells();
        ASSERT_FALSE(cells.empty());
        EXPECT_GT(HintPixels(window), 200);
        for (const QRect& cell : cells) {
            // The centre of every hint cell is in the hint's grey.
            EXPECT_EQ(PixelAt(ScreenOf(window), cell.center().x(), cell.center().y()),
                      RGB(200, 200, 200));
        }
        guitest::SaveSnapshot(ScreenOf(drill.GetWindow()), QStringLiteral("drill-stroke-hint"));

        // Undone and drawn again, left to right: black, and the hint is gone.
        SendMessage(drill.Canvas()->GetWindow(), WM_COMMAND, IDC_UNDO, 0);
        // Undoing the last red stroke leaves the hint on the canvas.
        EXPECT_GT(HintPixels(window), 200) << "the hint stays until the stroke is drawn";
        canvastest::Drag(window, Line({40, 60}, {14, 0}, 20));
        QApplication::processEvents();
        EXPECT_EQ(surface.GetStrokeColor(0), kBlack);
        EXPECT_EQ(HintPixels(window), 0);
        // Drawing the stroke right removes the hint from the canvas, but the card stays marked as
        // one whose hint was shown.
        EXPECT_TRUE(drill.Drill().HintShownForCard());
    }
}

TEST_F(VelmoraTest, ShowTheNextStrokeShowsItsOutlineAtOnce) {
    const std::string data = ExecutableDir() + "/../share/taldoru-cht";
    if (!std::filesystem::exists(data + "/" +
                                 strokeformat::IndexFileName(strokeformat::kLargeStrokeBaseName))) {
        GTEST_SKIP() << "no generated stroke data in " << data;
    }
    Settings settings;
    settings.hintAfter = 0;
    CVelmora& drill = Make(settings);
    Open(Lesson("two.b5", kTwoCards));  // 一, then 二
    QWidget* window = drill.Canvas()->GetSurface().GetWindow();
    // Asking for the next stroke shows its outline at once, even with hints after misses switched
    // off.
    drill.ShowNextStroke();
    QApplication::processEvents();
    EXPECT_GT(HintPixels(window), 200);
    // The next card has none.
    drill.ShowAnswer();
    drill.AnswerRight();
    QApplication::processEvents();
    // Moving to the next card removes the outline and resets the hint mark for that card.
    EXPECT_EQ(HintPixels(window), 0);
    EXPECT_FALSE(drill.Drill().HintShownForCard());
}

}  // namespace
