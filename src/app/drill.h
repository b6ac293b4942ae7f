#pragma once
// CDrill: every decision of the drill, without a screen. It owns the open
// lesson and runs it: opening lesson files, the card on screen, what of it is
// revealed, the answers and their counters, restarts and modes, the keys, and
// when progress is saved. Given a study plan (an IReviewRecorder, borrowed),
// every answer is also a review, rated from the answer and the strokes
// (RateAnswer), unless Practise only is on; the last answer can be taken back;
// the day's cards across lessons open as one drill (OpenStudy).
//
// A window shows the drill by calling an operation and then showing View():
// which buttons are live and shown, which card rows are showing, the meaning
// text, the status counters and the lesson name. `taldoru-tool drill` runs the
// same class on a terminal.
//
// Paths are byte strings (UTF-8); the lesson name is a piece of the path's
// bytes. Failures are values: a progress file that cannot be written is named
// in the ProgressSaveResult of the operation that saved it, once per lesson.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/environment.h"
#include "lesson/card.h"
#include "lesson/lessontype.h"
#include "lesson/lessonwithmemory.h"
#include "strokes/grading.h"
#include "strokes/strokehint.h"
#include "study/answerrating.h"
#include "study/reviewrecorder.h"

// Lesson modes, by their codes; a code that is none of them drills like
// kNormal.
enum class DrillMode : int {
    kNormal = 120,
    kQuiz25 = 121,  // a random 25 cards
    kQuiz50 = 122,  // a random 50 cards
    kReview = 123,  // weighted draw without end
};

// The keys the drill answers to (Windows virtual keys): the down arrow, and
// in the answer state the digits 1-4 (top row or keypad) for Again, Hard,
// Good and Easy.
constexpr int kDrillKeyDown = 0x28;
constexpr int kDrillKeyDigit1 = 0x31;
constexpr int kDrillKeyNumpad1 = 0x61;

// The rating of a digit key 1-4 (either row); none for any other key.
std::optional<Rating> RatingOfKey(int key);

// The lesson name of a lesson opened from several files at once.
constexpr const char* kMultiLessonName = "Multi";
// The lesson name of the day's study across lessons.
constexpr const char* kStudyLessonName = "Study";

// The meaning display holds at most this many UTF-16 units of a meaning.
constexpr std::size_t kMaxMeaningLength = 1023;

// The user's choices that the drill follows.
struct DrillSettings {
    DrillMode mode = DrillMode::kNormal;
    // Which fields a new card shows before Show.
    bool showMeaning = true;
    bool showReading = true;
    bool showHanzi = false;
    // Cards of a pass come in random order (else in file order).
    bool randomOrder = true;
    // Red strokes in a row for one expected stroke that show its outline as
    // a hint; 0: never.
    int hintAfter = CStrokeHintCounter::kDefaultThreshold;

    bool operator==(const DrillSettings&) const = default;
};

enum class DrillState {
    kNoLesson,  // nothing opened yet (or the lesson was closed); the welcome text
    kQuestion,  // a card with the fields the settings choose
    kAnswer,    // the whole card, waiting for Right or Wrong
    kComplete,  // no card left: only Restart
};

// What an operation (a key) did.
enum class DrillAction { kNone, kShow, kRight, kRestart, kRated };

struct DrillButton {
    bool enabled = false;
    bool shown = false;

    bool operator==(const DrillButton&) const = default;
};

// Everything the drill window shows of the drill, as it stands after the last
// operation.
struct DrillView {
    DrillState state = DrillState::kNoLesson;

    // The answer buttons. A hidden button may still be enabled (Restart while
    // a question is shown); only shown buttons can be pressed.
    DrillButton showButton;
    DrillButton rightButton;
    DrillButton wrongButton;
    DrillButton restartButton;
    bool restartMenuEnabled = false;  // the Options menu's Restart item

    // The card on screen, borrowed from the lesson until the next operation;
    // null in the No-lesson and Complete states. The reading and hanzi rows
    // hold its reading and characters with their flag bytes.
    const CCard* card = nullptr;
    bool meaningShowing = false;
    bool readingShowing = false;
    bool hanziShowing = false;
    // The text the meaning display holds: the meaning last revealed, cut to
    // kMaxMeaningLength units. It stays when a card without a meaning comes.
    std::u16string meaningText;

    // The canvas shows the welcome text (No-lesson state only).
    bool welcomeShown = true;
    // Cards dealt so far; each new deal drops the strokes drawn on the canvas.
    int deals = 0;
    // The outline the canvas shows faintly as a hint, if any, and whether a
    // hint was shown for the card on screen.
    std::optional<StrokeOutline> strokeHint;
    bool hintShown = false;

    // The status line: answers of this drill, the selection size (0 shows
    // "Done") and the lesson's name.
    int right = 0;
    int wrong = 0;
    int total = 0;
    std::string lessonName;

    // What each answer would schedule for the card on screen (Answer state
    // with a study plan, not in Practise; none otherwise), and the rating a
    // Right answer gives it now (Good, or Hard by the strokes): the learner
    // reads "Right: 4 d · Wrong: 1 d".
    std::optional<SchedulePreview> schedulePreview;
    Rating rightRating = Rating::kGood;
    // The last answer can be taken back.
    bool canTakeBack = false;
    // Answers are not recorded in the study plan (Practise only).
    bool practise = false;
    // "Due today: N, new: M"; none without a study plan.
    std::optional<DayCounts> dueToday;
};

// An interval as the schedule preview shows it: whole days up to 99, then
// months (30.44 days) and years (365.25 days) with one decimal.
enum class IntervalUnit { kDays, kMonths, kYears };
struct ShortInterval {
    std::string number;  // "4", "4.9"
    IntervalUnit unit = IntervalUnit::kDays;

    bool operator==(const ShortInterval&) const = default;
};
ShortInterval ShortIntervalOf(int days);

// The lesson name of a path: of its last non-empty piece between '/', the
// first non-empty piece between '.' ("/cards/unit1.kf" -> "unit1", "unit1.kf"
// -> "unit1", "cards/.b5" -> "b5"); "" when there is none.
std::string LessonNameFromPath(const std::string& path);

// The status line's score: "%3d / %3d = %3d%% (%3d)" with the right answers,
// all answers, the percentage right (100 before the first answer, truncated)
// and the total; "Done" when the total is 0.
std::string DrillScoreText(int right, int wrong, int total);

// The message that tells the learner which progress files could not be
// written; "" when all were.
std::string DescribeSaveFailure(const ProgressSaveResult& result);

class CDrill {
  public:
    // No lesson; the settings at their defaults. The lessons it opens take
    // `environment` (borrowed; it must outlive the drill): their seed and the
    // search path of their stroke data.
    explicit CDrill(const Environment& environment = ProcessEnvironment());
    // Saves the progress of a lesson still open; the result is lost, so a
    // window calls CloseLesson() first and reports it.
    ~CDrill();
    CDrill(const CDrill&) = delete;
    CDrill& operator=(const CDrill&) = delete;

    const DrillSettings& Settings() const { return settings_; }
    // Takes the settings as they are (read at start); the card on screen stays.
    void SetSettings(const DrillSettings& settings);
    // Takes the settings the learner confirmed: a changed mode restarts the
    // lesson in it; the view settings apply from the next card, the order from
    // the next card drawn.
    void ApplyPreferences(const DrillSettings& settings);

    // Whether each answer writes the progress file of its card's lesson file
    // at once, so that a crash loses at most the answer being given. On until
    // turned off (a look or a trial drill that must leave no trace).
    void SetSaveEachAnswer(bool on) { saveEachAnswer_ = on; }

    // The study plan every answer is recorded in (borrowed; null: none).
    // Lessons opened afterwards are listed in it.
    void SetRecorder(IReviewRecorder* recorder);
    // Practise only: answers move the weights but are not recorded in the
    // study plan. Turning it off lists the open lesson in the plan.
    void SetPractise(bool on);
    bool Practise() const { return practise_; }
    // Asks the study plan again for the day's counts (a new day, settings).
    void RefreshDueToday();

    // How the strokes drawn for the card on screen were graded, per
    // character (CountCardStrokes); a Right answer rates Hard by them. Each
    // new card starts without.
    void SetStrokeCounts(std::vector<CharacterStrokeCounts> counts);

    // Opens a lesson file with its progress file "<path>.st" and shows its
    // first card (or Complete when it has none; a file that cannot be read
    // gives a lesson without cards). The lesson open before is saved only
    // after the new one is open; the result names its progress files that
    // could not be written and were not named before (TakeSaveFailure).
    ProgressSaveResult OpenLesson(const std::string& path);
    // Opens several lesson files as one lesson named "Multi": the first builds
    // it, each further one adds its cards and its progress file "<path>.st".
    // The files are taken up to the first empty path; when the first one is
    // empty nothing changes. Saves the lesson open before as OpenLesson does.
    ProgressSaveResult OpenLessons(const std::vector<std::string>& paths);
    // Saves the lesson's progress and closes it (the window is going away);
    // the result as OpenLesson's.
    ProgressSaveResult CloseLesson();
    // Closes the lesson without saving its progress (a trial drill).
    void DiscardLesson();

    // What opening the day's study came to.
    struct StudyOpening {
        ProgressSaveResult saved;  // of the lesson open before
        // Lesson files that could not be opened (moved or deleted), each once.
        std::vector<std::string> missingLessons;
        int cards = 0;  // in the drill; 0: nothing was opened
    };
    // Opens the day's cards (CStudyRecorder::DueCards) as one drill named
    // "Study": their lesson files are read as one lesson (each card keeps its
    // file's type), and the selection is those cards in the order given,
    // each card found by its key (at its position, else anywhere in its
    // file). Lessons that cannot be opened are skipped and named. Without any
    // card nothing changes.
    StudyOpening OpenStudy(const std::vector<DueCard>& due);
    // Whether the open drill is the day's study.
    bool Studying() const { return studying_; }

    // Takes the next card from the lesson and shows it as a question.
    void AdvanceCard();
    // Shows the current card as a question, or the Complete state without one.
    void DisplayCard();
    // Reveals all three fields (all = 1) or those the settings choose (all = 0).
    void RevealFields(bool all);

    // The Show button: the whole card, with Right and Wrong offered. Nothing
    // happens without a card.
    void ShowAnswer();
    // Right and Wrong: count the answer, move the card's weight, save it (see
    // SetSaveEachAnswer), next card. Nothing happens without a card.
    void AnswerRight();
    void AnswerWrong();
    // Any answer: Right, Wrong or a key's rating (Key(Again) moves the weight
    // as Wrong does, the others as Right). Recorded in the study plan, rated
    // by the strokes and any stroke hint (RateAnswer). Nothing happens without
    // a card.
    void GiveAnswer(const Answer& answer);
    // Takes the last answer back: its card shows again as a question, with
    // the lesson's passes, counters and the card's weight as before the
    // answer, and its review removed from the study plan. False (nothing
    // done) when there is none: once per answer, and not after a restart
    // or another lesson.
    bool TakeBackAnswer();
    bool CanTakeBack() const { return undo_.has_value(); }
    // The progress files that answers since the last call could not write,
    // leaving out those named before in this lesson: a learner hears of each
    // file once per lesson, not once per answer. Empty when all were written.
    ProgressSaveResult TakeSaveFailure();
    // Restart (button or menu): the selection drawn again, counters at 0.
    // Nothing happens without a lesson.
    void RestartLesson();
    // Starts the lesson in mode m (and keeps m as the mode); nothing happens
    // without a lesson.
    void ApplyMode(DrillMode mode);

    // A key pressed in the drill window, only with a lesson: the down arrow
    // shows, then answers Right, card after card, and restarts once the drill
    // is complete; in the answer state the digits 1-4 answer with Again,
    // Hard, Good or Easy.
    DrillAction OnKeyDown(int key);

    // The hint after misses (strokes/strokehint.h) for the card on screen:
    // stroke k of the canvas was graded (k from 0, the card's expected stroke
    // k). Nothing without a card.
    void StrokeGraded(int k, StrokeGrade grade);
    // "Show the next stroke": the hint for stroke k (the strokes on the
    // canvas) at once. Nothing without a card.
    void ShowStrokeHint(int k);
    // The outline the canvas shows, found in the large stroke data; none
    // while no hint is due or the data lack it.
    const std::optional<StrokeOutline>& StrokeHint() const { return strokeHint_; }
    // Whether an outline was shown for the card on screen since it was dealt:
    // a card answered after a hint was not recalled unaided.
    bool HintShownForCard() const { return hintShown_; }

    DrillView View() const;
    DrillState State() const;

    bool HasLesson() const { return lesson_ != nullptr; }
    const CLessonWithMemory* Lesson() const { return lesson_.get(); }
    const CCard* Card() const { return card_; }
    int Revealed() const { return revealed_; }
    // The current card's index in the lesson (file order, files in the order
    // opened); -1 without a card.
    int CardIndex() const;
    // The lesson type of the file the current card comes from (its encoding);
    // the type of the last file opened without a card.
    ::LessonType CardType() const;
    // The type of the last lesson file opened, which chooses the fonts;
    // LessonType::kNone before any.
    ::LessonType LessonType() const { return lessonType_; }
    // The lesson file the current card comes from; "" without a card.
    std::string CardLessonPath() const;
    // The mode's name in the review log: "normal", "quiz25", "quiz50",
    // "review" or "study".
    std::string ModeName() const;

  private:
    // A lesson read from its files, not yet the drill's.
    struct BuiltLesson {
        std::unique_ptr<CLessonWithMemory> lesson;
        std::vector<::LessonType> cardTypes;
        std::vector<std::string> files;
        std::vector<int> fileCounts;
        ::LessonType lessonType = ::LessonType::kNone;
    };
    // Builds the lesson from the files (progress beside each), taking them up
    // to the first empty path; the first must not be empty.
    BuiltLesson BuildLesson(const std::vector<std::string>& paths) const;
    // Makes the built lesson the drill's (the one before is the caller's).
    void TakeLesson(BuiltLesson built);
    // The steps shared by both ways of opening, once the new lesson is built.
    void StartOpenedLesson(const std::string& lessonName);
    void SetMeaningShowing(bool show);
    // The outline of the stroke the counter hints, looked up when it changes.
    void UpdateStrokeHint();
    // No hint, nothing counted: a new card or none.
    void ForgetStrokeHint();
    // Writes the progress of the card just answered when asked to.
    void SaveAnswer(const CCard* card);
    // Saves `lesson` as it closes: the files that failed, less those already
    // named in it. Forgets what was named.
    ProgressSaveResult SaveClosingLesson(CLessonWithMemory& lesson);
    // Gives the open lesson's files to the study plan, once per lesson, when
    // answers are recorded.
    void ListInStudyPlan();
    bool Recording() const { return recorder_ != nullptr && !practise_; }
    // The study plan's side of a card just dealt: its key, when it was shown,
    // its fuzz draw and the preview.
    void PrepareReview();
    // The lesson's first card of each file (and one past the last).
    std::vector<int> FileStarts() const;

    // An answer that can be taken back.
    struct Undo {
        CCard* card = nullptr;
        LessonSnapshot snapshot;
        int right = 0;
        int wrong = 0;
        std::optional<RecordedReview> review;
    };

    const Environment* environment_;
    DrillSettings settings_;
    std::unique_ptr<CLessonWithMemory> lesson_;
    std::vector<::LessonType> cardTypes_;  // lesson type of each card's file
    std::vector<std::string> files_;       // the lesson's files, in the order read
    std::vector<int> fileCounts_;          // the cards of each file
    ::LessonType lessonType_;
    CCard* card_ = nullptr;
    int revealed_ = 0;

    bool meaningShowing_ = false;
    bool readingShowing_ = false;
    bool hanziShowing_ = false;
    std::u16string meaningText_;
    int deals_ = 0;
    CStrokeHintCounter hintCounter_;
    std::optional<StrokeOutline> strokeHint_;
    bool hintShown_ = false;

    int right_ = 0;
    int wrong_ = 0;
    int total_ = 0;
    std::string lessonName_;

    bool saveEachAnswer_ = true;

    IReviewRecorder* recorder_ = nullptr;
    bool practise_ = false;
    bool listed_ = false;  // the open lesson's files are in the study plan
    bool studying_ = false;
    std::vector<CharacterStrokeCounts> strokes_;
    std::optional<CardKey> cardKey_;
    std::int64_t shownAtMs_ = 0;
    double fuzz_ = 0.0;
    std::optional<SchedulePreview> preview_;
    std::optional<Undo> undo_;
    std::optional<DayCounts> dueToday_;
    // Of the open lesson: progress files named to the caller already, and
    // those that failed after an answer and are not taken yet.
    std::vector<std::string> namedFailures_;
    std::vector<std::string> newFailures_;
};
