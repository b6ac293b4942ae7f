// The drill without a screen: what the drill window shows after each action,
// the down-arrow walk, modes, the view settings, the meaning text, lesson
// names, opening one or several files, and when and how progress is saved.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/drill.h"
#include "common/atomicfile.h"
#include "common/environment.h"
#include "lesson/lessontype.h"
#include "memoryfixture.h"
#include "strokefixture.h"

using memoryfixture::Big5Lesson;
using memoryfixture::Bytes;
using memoryfixture::Progress;
using memoryfixture::ReadBytes;
using memoryfixture::WeightsOf;

namespace {

// A Big5 lesson whose card i has the character A4 40+i, the reading "ri" and
// the given meaning ("/" makes an empty one).
Bytes Big5Cards(const std::vector<std::string>& meanings) {
    Bytes out;
    for (std::size_t i = 0; i < meanings.size(); ++i) {
        const std::string card = std::string("\xA4") + static_cast<char>(0x40 + i) + " [r" +
                                 std::to_string(i) + "]\r\n" + meanings[i] + "\r\n";
        out.insert(out.end(), card.begin(), card.end());
    }
    return out;
}

// One line of what the window shows: state, buttons, rows, counters, card,
// menu, welcome text and deals. A shown button is named ("Show"; "Show-" when
// disabled); a hidden one only when enabled ("~Restart").
std::string Summary(const CDrill& drill) {
    const DrillView v = drill.View();
    static const char* const kStates[] = {"no-lesson", "question", "answer", "complete"};
    std::string out = kStates[static_cast<int>(v.state)];
    const std::pair<const char*, DrillButton> buttons[] = {{"Show", v.showButton},
                                                           {"Right", v.rightButton},
                                                           {"Wrong", v.wrongButton},
                                                           {"Restart", v.restartButton}};
    for (const auto& [name, button] : buttons) {
        if (button.shown) {
            out += std::string(" ") + name + (button.enabled ? "" : "-");
        } else if (button.enabled) {
            out += std::string(" ~") + name;
        }
    }
    out += std::string(" | ") + (v.meaningShowing ? "m" : "-") + (v.readingShowing ? " r" : " -") +
           (v.hanziShowing ? " h" : " -");
    out += " | " + std::to_string(v.right) + " " + std::to_string(v.wrong) + " " +
           std::to_string(v.total);
    out += drill.CardIndex() < 0 ? " | no card" : " | card " + std::to_string(drill.CardIndex());
    out += v.restartMenuEnabled ? " | menu" : " | no menu";
    if (v.welcomeShown) {
        out += " | welcome";
    }
    return out + " | deal " + std::to_string(v.deals);
}

DrillSettings FileOrder(int meaning = 1, int reading = 1, int hanzi = 0) {
    DrillSettings s;
    s.randomOrder = 0;
    s.showMeaning = meaning;
    s.showReading = reading;
    s.showHanzi = hanzi;
    return s;
}

struct FaultGuard {
    explicit FaultGuard(AtomicFileFault fault) { SetAtomicFileFault(fault); }
    ~FaultGuard() { SetAtomicFileFault(std::nullopt); }
};

// A temporary directory that is also the whole data search path of the
// drills' environment, so that stroke flags come only from what a test writes
// there.
class DrillTest : public ::testing::Test {
  protected:
    DrillTest() { environment_.searchPath = {dir_.path()}; }

    std::string Lesson(const std::string& name, const Bytes& bytes) {
        return dir_.Write(name, bytes);
    }

    strokefixture::DataDir dir_;
    Environment environment_;
};

}  // namespace

// --- the state after each action ---------------------------------------------------

TEST_F(DrillTest, BeforeALessonOnlyAGreyRestartAndTheWelcome) {
    CDrill drill(environment_);
    EXPECT_EQ(Summary(drill),
              "no-lesson Restart- | - - - | 0 0 0 | no card | no menu | welcome "
              "| deal 0");
    EXPECT_EQ(drill.Settings(), DrillSettings{});
    EXPECT_EQ(drill.LessonType(), LessonType::kNone);
    // Nothing acts without a lesson; the status line reads "Done".
    EXPECT_EQ(drill.OnKeyDown(kDrillKeyDown), DrillAction::kNone);
    drill.ShowAnswer();
    drill.AnswerRight();
    drill.AnswerWrong();
    drill.RestartLesson();
    drill.ApplyMode(DrillMode::kQuiz25);
    EXPECT_EQ(drill.Settings().mode, DrillMode::kNormal);
    EXPECT_EQ(Summary(drill),
              "no-lesson Restart- | - - - | 0 0 0 | no card | no menu | welcome "
              "| deal 0");
    EXPECT_EQ(DrillScoreText(0, 0, drill.View().total), "Done");
}

struct Step {
    const char* action;  // open, show, right, wrong, restart
    const char* expected;
};

TEST_F(DrillTest, EachActionLeavesTheWindowInItsState) {
    const std::string path = Lesson("unit.b5", Big5Lesson(2));
    CDrill drill(environment_);
    drill.SetSettings(FileOrder());
    const Step steps[] = {
        {"open", "question Show ~Restart | m r - | 0 0 2 | card 0 | menu | deal 1"},
        {"show", "answer Right Wrong | m r h | 0 0 2 | card 0 | menu | deal 1"},
        {"wrong", "question Show ~Restart | m r - | 0 1 2 | card 1 | menu | deal 2"},
        {"show", "answer Right Wrong | m r h | 0 1 2 | card 1 | menu | deal 2"},
        // The last card of a pass with a wrong answer: the missed card comes back.
        {"right", "question Show ~Restart | m r - | 1 1 2 | card 0 | menu | deal 3"},
        {"show", "answer Right Wrong | m r h | 1 1 2 | card 0 | menu | deal 3"},
        {"right", "complete Restart | - - - | 2 1 2 | no card | menu | deal 4"},
        // Show, Right and Wrong do nothing once the drill is complete.
        {"show", "complete Restart | - - - | 2 1 2 | no card | menu | deal 4"},
        {"right", "complete Restart | - - - | 2 1 2 | no card | menu | deal 4"},
        {"restart", "question Show ~Restart | m r - | 0 0 2 | card 0 | menu | deal 5"},
        // Restart from the menu also works in the middle of a question.
        {"restart", "question Show ~Restart | m r - | 0 0 2 | card 0 | menu | deal 6"},
    };
    for (const Step& step : steps) {
        const std::string action = step.action;
        if (action == "open") {
            EXPECT_TRUE(drill.OpenLesson(path));
        } else if (action == "show") {
            drill.ShowAnswer();
        } else if (action == "right") {
            drill.AnswerRight();
        } else if (action == "wrong") {
            drill.AnswerWrong();
        } else {
            drill.RestartLesson();
        }
        EXPECT_EQ(Summary(drill), step.expected) << "after " << action;
    }
    EXPECT_EQ(drill.View().lessonName, "unit");
    EXPECT_EQ(DrillScoreText(2, 1, 2), "  2 /   3 =  66% (  2)");
}

TEST_F(DrillTest, DownArrowShowsAnswersRightAndRestartsAtTheEnd) {
    const std::string path = Lesson("two.b5", Big5Lesson(2));
    CDrill drill(environment_);  // random order, as a fresh program has it
    drill.OpenLesson(path);
    const DrillAction expected[] = {DrillAction::kShow, DrillAction::kRight, DrillAction::kShow,
                                    DrillAction::kRight};
    std::vector<int> shown;
    for (const DrillAction action : expected) {
        if (action == DrillAction::kShow) {
            shown.push_back(drill.CardIndex());
        }
        EXPECT_EQ(drill.OnKeyDown(kDrillKeyDown), action);
    }
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_EQ(drill.State(), DrillState::kComplete);
    EXPECT_EQ(drill.View().right, 2);
    EXPECT_EQ(drill.View().wrong, 0);
    // Other keys do nothing.
    EXPECT_EQ(drill.OnKeyDown(0x26), DrillAction::kNone);
    EXPECT_EQ(drill.State(), DrillState::kComplete);
    EXPECT_EQ(drill.OnKeyDown(kDrillKeyDown), DrillAction::kRestart);
    EXPECT_EQ(drill.State(), DrillState::kQuestion);
    EXPECT_EQ(drill.View().right, 0);
    EXPECT_EQ(drill.View().total, 2);
}

// --- modes and settings ----------------------------------------------------------

TEST_F(DrillTest, AChangedModeRestartsTheLessonOtherChangesDoNot) {
    const std::string path = Lesson("unit.b5", Big5Lesson(30));
    CDrill drill(environment_);
    drill.SetSettings(FileOrder());
    drill.OpenLesson(path);
    drill.AnswerWrong();
    drill.ShowAnswer();
    ASSERT_EQ(Summary(drill), "answer Right Wrong | m r h | 0 1 30 | card 1 | menu | deal 2");

    // Order and view: the card on screen stays as it is.
    DrillSettings settings = drill.Settings();
    settings.randomOrder = 1;
    settings.showHanzi = 1;
    drill.ApplyPreferences(settings);
    EXPECT_EQ(Summary(drill), "answer Right Wrong | m r h | 0 1 30 | card 1 | menu | deal 2");

    // Quiz 25: a new selection of 25, counters back to 0, a new question.
    settings.mode = DrillMode::kQuiz25;
    settings.randomOrder = 0;
    drill.ApplyPreferences(settings);
    EXPECT_EQ(drill.Settings().mode, DrillMode::kQuiz25);
    EXPECT_EQ(Summary(drill), "question Show ~Restart | m r h | 0 0 25 | card " +
                                  std::to_string(drill.CardIndex()) + " | menu | deal 3");

    // Review and Normal draw from all cards again.
    for (const DrillMode mode : {DrillMode::kReview, DrillMode::kNormal}) {
        settings.mode = mode;
        drill.ApplyPreferences(settings);
        EXPECT_EQ(drill.View().total, 30) << static_cast<int>(mode);
        EXPECT_EQ(drill.State(), DrillState::kQuestion) << static_cast<int>(mode);
    }
    EXPECT_EQ(drill.CardIndex(), 0);

    // Without a lesson the mode is only kept, and the next lesson starts in it.
    CDrill idle;
    DrillSettings quiz = FileOrder();
    quiz.mode = DrillMode::kQuiz25;
    idle.ApplyPreferences(quiz);
    EXPECT_EQ(idle.State(), DrillState::kNoLesson);
    idle.OpenLesson(path);
    EXPECT_EQ(idle.View().total, 25);
}

struct ViewCase {
    const char* what;
    DrillSettings settings;
    const char* question;
};

void PrintTo(const ViewCase& c, std::ostream* os) {
    *os << c.what;
}

class DrillViewSettings : public DrillTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(DrillViewSettings, ChooseTheRowsOfAQuestionAndShowRevealsAll) {
    const ViewCase& c = GetParam();
    CDrill drill(environment_);
    drill.SetSettings(c.settings);
    drill.OpenLesson(Lesson("unit.b5", Big5Lesson(1)));
    EXPECT_EQ(Summary(drill), std::string("question Show ~Restart | ") + c.question +
                                  " | 0 0 1 | card 0 | menu | deal 1");
    drill.ShowAnswer();
    EXPECT_EQ(Summary(drill), "answer Right Wrong | m r h | 0 0 1 | card 0 | menu | deal 1");
    EXPECT_EQ(drill.View().meaningText, u"m0");
}

INSTANTIATE_TEST_SUITE_P(Cases, DrillViewSettings,
                         ::testing::Values(ViewCase{"all_off", FileOrder(0, 0, 0), "- - -"},
                                           ViewCase{"defaults", FileOrder(), "m r -"},
                                           ViewCase{"hanzi_only", FileOrder(0, 0, 1), "- - h"},
                                           ViewCase{"all_on", FileOrder(1, 1, 1), "m r h"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(DrillTest, ACardWithoutMeaningKeepsTheMeaningHiddenAndTheOldText) {
    CDrill drill(environment_);
    drill.SetSettings(FileOrder());
    drill.OpenLesson(Lesson("unit.b5", Big5Cards({"first", "/"})));
    EXPECT_TRUE(drill.View().meaningShowing);
    drill.AnswerRight();
    ASSERT_EQ(drill.CardIndex(), 1);
    ASSERT_TRUE(drill.Card()->meaning.empty());
    EXPECT_FALSE(drill.View().meaningShowing);
    drill.ShowAnswer();
    EXPECT_EQ(Summary(drill), "answer Right Wrong | - r h | 1 0 2 | card 1 | menu | deal 2");
    // The meaning display still holds the text it was given last.
    EXPECT_EQ(drill.View().meaningText, u"first");
}

TEST_F(DrillTest, TheMeaningIsCutAfter1023Units) {
    struct Case {
        std::size_t length;
        std::size_t shown;
    };
    for (const Case c : {Case{5, 5}, Case{1023, 1023}, Case{1024, 1023}, Case{1500, 1023}}) {
        std::string meaning(c.length, 'a');
        meaning[0] = 'b';  // the cut keeps the start
        CDrill drill(environment_);
        drill.OpenLesson(Lesson("long.b5", Big5Cards({meaning})));
        std::u16string expected(c.shown, u'a');
        expected[0] = u'b';
        EXPECT_EQ(drill.View().meaningText, expected) << c.length;
        EXPECT_EQ(drill.Card()->meaning.size(), c.length);
        drill.DiscardLesson();
    }
}

// --- opening lessons -----------------------------------------------------------------

TEST_F(DrillTest, AnEmptyOrUnreadableLessonIsCompleteAtOnce) {
    struct Case {
        const char* what;
        const char* name;
        Bytes bytes;
        bool write;
    };
    const Case cases[] = {
        {"empty file", "empty.b5", {}, true},
        {"no complete card", "broken.b5", {0xA4, 0x40, ' ', '[', 'x'}, true},
        {"unicode type", "unit.uc", Big5Lesson(2), true},
        {"missing file", "missing.b5", {}, false},
    };
    for (const Case& c : cases) {
        const std::string path = c.write ? Lesson(c.name, c.bytes) : dir_.File(c.name);
        CDrill drill(environment_);
        drill.OpenLesson(path);
        EXPECT_EQ(Summary(drill), "complete Restart | - - - | 0 0 0 | no card | menu | deal 1")
            << c.what;
        EXPECT_EQ(DrillScoreText(0, 0, drill.View().total), "Done");
        drill.RestartLesson();
        EXPECT_EQ(drill.State(), DrillState::kComplete) << c.what;
        EXPECT_EQ(drill.OnKeyDown(kDrillKeyDown), DrillAction::kRestart) << c.what;
        EXPECT_EQ(drill.State(), DrillState::kComplete) << c.what;
        // A file that was read still gets the header as its progress file; a
        // missing one gets none.
        EXPECT_TRUE(drill.CloseLesson()) << c.what;
        EXPECT_EQ(std::filesystem::exists(path + ".st"), c.write) << c.what;
        if (c.write) {
            EXPECT_EQ(ReadBytes(path + ".st"), Progress(6, 0, 1, 0, {})) << c.what;
        }
    }
}

TEST(LessonName, IsTheFileNameUpToItsFirstDot) {
    struct Case {
        const char* path;
        const char* name;
    };
    for (const Case c :
         {Case{"/home/ann/cards/unit1.kf", "unit1"}, Case{"unit1.kf", "unit1"},
          Case{"cards/unit1.b5.bak", "unit1"}, Case{"cards/noext", "noext"},
          Case{"cards/.b5", "b5"}, Case{"cards/..unit.b5", "unit"}, Case{"cards//unit.b5", "unit"},
          Case{"cards/unit/", "unit"}, Case{"/", ""}, Case{"cards/...", ""}, Case{"", ""}}) {
        EXPECT_EQ(LessonNameFromPath(c.path), c.name) << c.path;
    }
}

TEST_F(DrillTest, OpenedLessonsAreNamedAfterTheirFile) {
    const std::string path = Lesson("unit1.b5", Big5Lesson(1));
    CDrill drill(environment_);
    drill.OpenLesson(path);
    EXPECT_EQ(drill.View().lessonName, "unit1");

    // A bare file name, as a command line may give it, in the current folder.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    drill.OpenLesson("unit1.b5");
    EXPECT_EQ(drill.View().lessonName, "unit1");
    EXPECT_EQ(drill.View().total, 1);
    EXPECT_TRUE(drill.CloseLesson());  // beside the lesson, in the current folder
    std::filesystem::current_path(before);

    drill.OpenLessons({path});
    EXPECT_EQ(drill.View().lessonName, "Multi");
}

TEST_F(DrillTest, SeveralFilesMakeOneMultiLesson) {
    const std::string a = Lesson("a.b5", Big5Lesson(2));
    const std::string b =
        Lesson("b.gb", Bytes{0xB0, 0xA1, ' ', '[', 'x', ']', '\r', '\n', 'g', '\r', '\n'});
    CDrill drill(environment_);
    drill.SetSettings(FileOrder());
    drill.OpenLessons({a, b});
    EXPECT_EQ(Summary(drill), "question Show ~Restart | m r - | 0 0 3 | card 0 | menu | deal 1");
    EXPECT_EQ(drill.View().lessonName, "Multi");
    EXPECT_EQ(drill.LessonType(), LessonType::kGb);  // the last file chooses the fonts
    std::vector<LessonType> types;
    while (drill.Card()) {
        types.push_back(drill.CardType());
        drill.AnswerWrong();
        if (types.size() == 3) {
            break;
        }
    }
    EXPECT_EQ(types,
              (std::vector<LessonType>{LessonType::kBig5, LessonType::kBig5, LessonType::kGb}));
    EXPECT_TRUE(drill.CloseLesson());
    EXPECT_EQ(ReadBytes(a + ".st"), Progress(6, 24, 1, 2, {12, 12}));
    EXPECT_EQ(ReadBytes(b + ".st"), Progress(6, 12, 1, 1, {12}));

    // The files are taken up to the first empty name; an empty first changes nothing.
    drill.OpenLessons({a, "", b});
    EXPECT_EQ(drill.View().total, 2);
    EXPECT_EQ(drill.LessonType(), LessonType::kBig5);
    drill.OpenLessons({""});
    drill.OpenLesson("");
    EXPECT_EQ(drill.View().total, 2);
    EXPECT_EQ(drill.View().lessonName, "Multi");
}

TEST_F(DrillTest, OpeningMarksTheCharactersThatHaveStrokeData) {
    dir_.WriteDataSet("lgstrokescht", {{0xA441, {0}}});
    dir_.WriteDataSet("strokescht", {{0xA440, {0}}});
    dir_.WriteDataSet("feedbkcht", {{0xA440, {0}}});
    CDrill drill(environment_);
    drill.SetSettings(FileOrder());
    drill.OpenLesson(Lesson("unit.b5", Big5Lesson(3)));
    const CLessonWithMemory& lesson = *drill.Lesson();
    EXPECT_EQ(lesson.GetCard(0)->characterFlags.Items(), (std::vector<std::uint8_t>{3}));
    EXPECT_EQ(lesson.GetCard(1)->characterFlags.Items(), (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(lesson.GetCard(2)->characterFlags.Items(), (std::vector<std::uint8_t>{0}));
}

TEST_F(DrillTest, AMultiLessonMarksEachCardByItsOwnFilesEncoding) {
    // GB 中 is d6d0 and Big5 中 a4a4; Big5 d6d0 is another character.
    dir_.WriteDataSet("strokescht", {{0xA4A4, {0}}, {0xD6D0, {0}}});
    dir_.WriteDataSet("feedbkcht", {{0xA4A4, {0}}});
    const Bytes card{0xD6, 0xD0, ' ', '[', 'x', ']', '\r', '\n', 'g', '\r', '\n'};
    const std::string gb = Lesson("a.gb", card);
    const std::string big5 = Lesson("b.b5", card);
    CDrill drill(environment_);
    drill.SetSettings(FileOrder());
    drill.OpenLessons({gb, big5});
    const CLessonWithMemory& lesson = *drill.Lesson();
    ASSERT_EQ(lesson.GetCardCount(), 2);
    EXPECT_EQ(lesson.GetCard(0)->characterFlags.Items(), (std::vector<std::uint8_t>{3}));
    EXPECT_EQ(lesson.GetCard(1)->characterFlags.Items(), (std::vector<std::uint8_t>{1}));
}

// --- saving progress ------------------------------------------------------------------

TEST_F(DrillTest, EachAnswerIsSavedAtOnceToItsOwnFile) {
    const std::string a = Lesson("a.b5", Big5Lesson(2));
    const std::string b = Lesson("b.b5", Big5Lesson(2));
    CDrill drill(environment_);
    drill.SetSettings(FileOrder());
    drill.OpenLesson(a);
    EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"a.b5", "b.b5"}));
    drill.AnswerWrong();  // card 0: 12.0
    EXPECT_EQ(ReadBytes(a + ".st"), Progress(6, 18, 1, 2, {12, 6}));
    drill.AnswerRight();  // card 1: 5.0
    EXPECT_EQ(ReadBytes(a + ".st"), Progress(6, 17, 1, 2, {12, 5}));
    EXPECT_TRUE(drill.TakeSaveFailure());

    // In a Multi lesson an answer writes the file its card came from.
    drill.OpenLessons({a, b});
    drill.AnswerRight();  // a's card 0: 11.0
    drill.AnswerRight();  // a's card 1: 4.0
    EXPECT_EQ(ReadBytes(a + ".st"), Progress(6, 15, 1, 2, {11, 4}));
    EXPECT_FALSE(std::filesystem::exists(b + ".st"));
    drill.AnswerWrong();  // b's card 0: 12.0
    EXPECT_EQ(ReadBytes(b + ".st"), Progress(6, 18, 1, 2, {12, 6}));

    // Turned off (a trial), answers wait for the close, or are discarded.
    drill.SetSaveEachAnswer(false);
    drill.OpenLesson(b);
    drill.AnswerRight();  // card 0: 11.0
    EXPECT_EQ(ReadBytes(b + ".st"), Progress(6, 18, 1, 2, {12, 6}));
    drill.DiscardLesson();
    EXPECT_EQ(ReadBytes(b + ".st"), Progress(6, 18, 1, 2, {12, 6}));
}

// A file that cannot be written is named once per lesson: at the first
// answer that fails to save it, and at closing only if it was not named yet.
TEST_F(DrillTest, AFileThatCannotBeWrittenIsNamedOncePerLesson) {
    const std::string a = Lesson("a.b5", Big5Lesson(2));
    const std::string b = Lesson("b.b5", Big5Lesson(1));
    const std::string c = Lesson("c.b5", Big5Lesson(1));
    for (const std::string& path : {a, b, c}) {
        std::filesystem::create_directory(path + ".st");  // in the way of the file
    }
    const std::vector<std::string> none;
    CDrill drill(environment_);
    drill.SetSettings(FileOrder());
    drill.OpenLessons({a, b, c});
    drill.AnswerRight();  // a
    EXPECT_EQ(drill.TakeSaveFailure().failedPaths, std::vector<std::string>{a + ".st"});
    drill.AnswerWrong();  // a again: named already
    EXPECT_EQ(drill.TakeSaveFailure().failedPaths, none);
    drill.AnswerRight();  // b
    EXPECT_EQ(drill.TakeSaveFailure().failedPaths, std::vector<std::string>{b + ".st"});
    // Closing names only c, which no answer reached.
    EXPECT_EQ(drill.CloseLesson().failedPaths, std::vector<std::string>{c + ".st"});

    // The next lesson names its files anew.
    drill.OpenLesson(a);
    drill.AnswerRight();
    EXPECT_EQ(drill.TakeSaveFailure().failedPaths, std::vector<std::string>{a + ".st"});
    // Named and not taken: the close names what still fails.
    drill.OpenLesson(b);
    drill.AnswerRight();
    EXPECT_EQ(drill.OpenLesson(c).failedPaths, std::vector<std::string>{b + ".st"});
    for (const std::string& path : {a, b, c}) {
        EXPECT_TRUE(std::filesystem::is_directory(path + ".st")) << path;
    }
}

TEST_F(DrillTest, TheOldLessonIsSavedOnlyAfterTheNewOneIsOpen) {
    const std::string path = Lesson("unit.b5", Big5Lesson(3));
    CDrill drill(environment_);
    drill.SetSettings(FileOrder());
    // Answers kept until the close, to see the order of the closing saves.
    drill.SetSaveEachAnswer(false);
    drill.OpenLesson(path);
    drill.AnswerWrong();  // card 0: 12.0
    EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"unit.b5"}));

    // The same file again: the new lesson read the progress file before the
    // old lesson wrote its weights.
    EXPECT_TRUE(drill.OpenLesson(path));
    EXPECT_EQ(WeightsOf(drill.Lesson()->GetWheel()), (std::vector<float>{6, 6, 6}));
    EXPECT_EQ(ReadBytes(path + ".st"), Progress(6, 24, 1, 3, {12, 6, 6}));

    // Closing writes the new lesson's weights over them.
    drill.AnswerRight();  // card 0: 5.0
    EXPECT_TRUE(drill.CloseLesson());
    EXPECT_EQ(ReadBytes(path + ".st"), Progress(6, 17, 1, 3, {5, 6, 6}));
    EXPECT_EQ(drill.State(), DrillState::kNoLesson);
    EXPECT_TRUE(drill.CloseLesson());  // nothing left to save
}

TEST_F(DrillTest, ADrillStillOpenIsSavedWhenDestroyedUnlessDiscarded) {
    const std::string kept = Lesson("kept.b5", Big5Lesson(1));
    const std::string tried = Lesson("tried.b5", Big5Lesson(1));
    {
        CDrill drill(environment_);
        drill.OpenLesson(kept);
        drill.AnswerWrong();
    }
    EXPECT_EQ(ReadBytes(kept + ".st"), Progress(6, 12, 1, 1, {12}));
    {
        CDrill drill(environment_);
        drill.SetSaveEachAnswer(false);  // a trial drill
        drill.OpenLesson(tried);
        drill.AnswerWrong();
        drill.DiscardLesson();
        EXPECT_EQ(drill.State(), DrillState::kNoLesson);
    }
    EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"kept.b5", "kept.b5.st", "tried.b5"}));
}

enum class Obstacle { kDiskFull, kRenameFails, kFolderInTheWay, kReadOnlyFolder };

struct SaveCase {
    const char* what;
    Obstacle obstacle;
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.what;
}

class DrillSaveFailure : public DrillTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(DrillSaveFailure, NamesTheFileAndKeepsWhatItHeld) {
    const SaveCase& c = GetParam();
    std::filesystem::create_directory(dir_.File("cards"));
    const std::string a = Lesson("cards/a.b5", Big5Lesson(2));
    const std::string b = Lesson("b.b5", Big5Lesson(1));
    const Bytes stored = Progress(6, 9, 1, 2, {3, 6});
    if (c.obstacle == Obstacle::kFolderInTheWay) {
        std::filesystem::create_directory(a + ".st");
    } else {
        dir_.Write("cards/a.b5.st", stored);
    }
    CDrill drill(environment_);
    drill.SetSettings(FileOrder());
    drill.SetSaveEachAnswer(false);  // the save at the switch is the one that fails
    drill.OpenLesson(a);
    drill.AnswerWrong();

    std::optional<FaultGuard> fault;
    if (c.obstacle == Obstacle::kDiskFull) {
        fault.emplace(AtomicFileFault{0, false, false});
    } else if (c.obstacle == Obstacle::kRenameFails) {
        fault.emplace(AtomicFileFault{SIZE_MAX, false, true});
    } else if (c.obstacle == Obstacle::kReadOnlyFolder) {
        ::chmod(dir_.File("cards").c_str(), 0555);
        if (::access(dir_.File("cards").c_str(), W_OK) == 0) {
            ::chmod(dir_.File("cards").c_str(), 0755);
            GTEST_SKIP() << "a read-only folder stays writable for this user (root)";
        }
    }
    const ProgressSaveResult saved = drill.OpenLesson(b);
    ::chmod(dir_.File("cards").c_str(), 0755);
    fault.reset();

    // The new lesson is open; the old one's file is named and unchanged.
    EXPECT_EQ(drill.View().lessonName, "b");
    EXPECT_EQ(saved.failedPaths, (std::vector<std::string>{a + ".st"}));
    if (c.obstacle == Obstacle::kFolderInTheWay) {
        EXPECT_TRUE(std::filesystem::is_directory(a + ".st"));
    } else {
        EXPECT_EQ(ReadBytes(a + ".st"), stored);
    }
    // No half-written file is left beside it.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.File("cards"))) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.b5", "a.b5.st"}));
    const std::string message = DescribeSaveFailure(saved);
    EXPECT_NE(message.find("\n" + a + ".st\n"), std::string::npos) << message;
    EXPECT_NE(message.find("not stored"), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Cases, DrillSaveFailure,
                         ::testing::Values(SaveCase{"disk_full", Obstacle::kDiskFull},
                                           SaveCase{"rename_fails", Obstacle::kRenameFails},
                                           SaveCase{"folder_in_the_way", Obstacle::kFolderInTheWay},
                                           SaveCase{"read_only_folder", Obstacle::kReadOnlyFolder}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(DrillTest, ClosingAMultiLessonNamesOnlyTheFilesThatFailed) {
    const std::string a = Lesson("a.b5", Big5Lesson(1));
    const std::string b = Lesson("b.b5", Big5Lesson(1));
    const std::string c = Lesson("c.b5", Big5Lesson(1));
    std::filesystem::create_directory(b + ".st");
    std::filesystem::create_directory(c + ".st");
    CDrill drill(environment_);
    drill.OpenLessons({a, b, c});
    const ProgressSaveResult saved = drill.CloseLesson();
    EXPECT_EQ(saved.failedPaths, (std::vector<std::string>{b + ".st", c + ".st"}));
    EXPECT_EQ(ReadBytes(a + ".st"), Progress(6, 6, 1, 1, {6}));
    const std::string message = DescribeSaveFailure(saved);
    EXPECT_NE(message.find("these files:\n\n" + b + ".st\n" + c + ".st\n"), std::string::npos)
        << message;
    EXPECT_EQ(DescribeSaveFailure(ProgressSaveResult{}), "");
}
