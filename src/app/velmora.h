#pragma once
// CVelmora: the drill window, the one child that fills the main window.
//
// It owns every control the learner works with (the meaning, reading and
// hanzi rows, the Show / Right / Wrong / Restart buttons, the canvas and the
// status line), the drill (CDrill, which owns the open lesson) and the fonts
// of the lesson's type. The drill makes every decision; after each operation
// the window shows the drill's View(): buttons, the menu's Restart item, the
// rows, the meaning, the canvas and the status line. It lays its children out
// with ComputeDrillLayout at every size and is the canvas's mouse listener
// for the feedback on strokes.
//
// Lifecycle: the constructor creates the window (size 0 x 0) as a child of
// `parent`, builds the children, reads the settings and posts WM_APP with
// kShowTipsMessage to `parent`, whose handler calls ShowTips once the event
// loop runs. The owner places it with MoveWindow. When the window is
// destroyed the lesson's progress is saved (a failure is shown) and the
// lesson closed. The destructor writes the settings, destroying the window
// first if it still exists; delete the object while the QApplication still
// runs (a failed save is shown in a message box). The widget tree owns the
// host widgets, this object its window objects.
//
// Outside services (settings store, dialogs, message boxes, the study plan)
// go through VelmoraServices so tests and `taldoru --layout` can replace them.
// With a study plan every answer is also a review (CDrill, CStudyRecorder);
// the status line shows what the answers would schedule or what is due today.

#include <QBrush>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "app/commands.h"
#include "app/drill.h"
#include "app/drilllayout.h"
#include "app/settings.h"
#include "common/environment.h"
#include "fonts/outlinefontfinder.h"
#include "lesson/speechcommand.h"
#include "strokes/notifier.h"
#include "study/studyrecorder.h"
#include "window/basewindow.h"

class CClearableDrawArea;
class CComboEditDisplay;
class CComboJpnDisplay;
class CCustomButton;
class CFontChoice;
class CReadingSpeaker;
class CStatusArea;
class IFileDialogs;
class QMenuBar;

// WM_APP wParam values the main window answers: open the lesson whose UTF-16
// path lParam points to, and show the tips.
constexpr unsigned kOpenLessonMessage = 1039;
constexpr unsigned kShowTipsMessage = 1047;

// What the drill window asks of the world outside. Empty members take the
// program's own behaviour (noted with each).
struct VelmoraServices {
    // The search path, seed, waits, tick count and diagnostics of the window,
    // its children and its drill; borrowed, it must outlive the window.
    // Default: ProcessEnvironment().
    const Environment* environment = nullptr;
    // The stored settings. Default: ReadSettings() (the user's settings file).
    std::function<Settings()> readSettings;
    // Stores the settings. Default: WriteSettings(settings).
    std::function<void(const Settings&)> writeSettings;
    // The lesson a second start handed over ("ToOpen"). Default: ReadToOpen.
    std::function<QString()> readToOpen;
    // The Open and Multi-Open dialogs; borrowed. Default: CQtFileDialogs.
    IFileDialogs* fileDialogs = nullptr;
    // Runs the Preferences dialog on `settings`; true after OK. Default:
    // RunPreferencesDialog.
    std::function<bool(QWidget* owner, Settings& settings, bool wideScreen)> runPreferences;
    // Runs the tips dialog on `settings`. Default: RunTipsDialog.
    std::function<void(QWidget* owner, Settings& settings)> runTips;
    // Tells the learner that progress could not be saved (the text names the
    // files). Default: a warning message box owned by `owner`.
    std::function<void(QWidget* owner, const QString& text)> showSaveFailure;
    // Finds the outline fonts of the large characters by family. Default:
    // FindOutlineFont (fontconfig).
    OutlineFontLookup findOutlineFont;
    // False: lessons open without their fonts (the rows draw no characters),
    // so a look at the layout needs no font files and shows no font warning.
    bool loadFonts = true;
    // False: answers are not written as they are given (a look that leaves no
    // trace); true: each answer's progress is saved at once.
    bool saveEachAnswer = true;
    // Where espeak-ng is and where the readings go. Default:
    // SpeechEnvironment::FromProcess().
    std::optional<SpeechEnvironment> speech;
    // The commands the window answers and whose states it shows in the menu
    // bar; borrowed. Default: ProgramCommands().
    std::span<const Command> commands;
    // The study plan every answer is recorded in; null: none (a look that
    // records nothing). Default: a CStudyRecorder over StudyStorePath().
    std::function<std::unique_ptr<CStudyRecorder>()> makeStudyPlan;
    // Tells the learner something from the study plan (a damaged plan set
    // aside, lessons that moved, nothing due). Default: an information
    // message box owned by `owner`.
    std::function<void(QWidget* owner, const QString& text)> showNotice;
    // Opens the statistics window over `owner` for the plan. Default:
    // RunStatisticsWindow.
    std::function<void(QWidget* owner, CStudyRecorder& plan)> showStatistics;
};

class CVelmora : public CBaseWindow, public IMouseListener {
  public:
    // `menu` (may be null) holds the items whose states the commands give
    // (Restart, greyed without a lesson); borrowed.
    CVelmora(QWidget* parent, QMenuBar* menu, VelmoraServices services = {});
    ~CVelmora() override;

    // Opens a lesson file (progress in "<path>.st") and shows its first card;
    // the lesson open before is saved after the new one is open. An empty
    // path does nothing.
    void OpenLesson(const QString& path);
    // Opens several files as one lesson named "Multi" (Multi-Open).
    void OpenLessons(const QStringList& paths);
    // Closes the lesson without saving its progress (a look that must leave
    // no trace, such as `taldoru --layout`).
    void DiscardLesson();

    // The drill's operations, each shown at once.
    void AdvanceCard();
    void DisplayCard();
    void RevealFields(bool all);
    void ShowAnswer();
    void AnswerRight();
    void AnswerWrong();
    void RestartLesson();
    void ApplyMode(DrillMode mode);

    // The commands that open dialogs or move data out.
    void OpenWithDialog();
    void MultiOpen();
    void EditPreferences();
    void OpenHandedOver();
    void CopyHanzi();
    void CopyReading();
    void CopyMeaning();
    // Closes the window this one is in (the main window: Exit).
    void CloseMainWindow();

    // The study plan's commands: the day's cards of every lesson drilled as
    // one drill (a lesson that moved is named once; nothing due is said);
    // the last answer taken back; Practise only on or off; the statistics.
    void StudyDueCards();
    void TakeBackAnswer();
    void TogglePractise();
    void ShowStatistics();
    bool HasStudyPlan() const { return studyPlan_ != nullptr; }
    CStudyRecorder* StudyPlan() const { return studyPlan_.get(); }
    // What the study plan had to say at the start (a damaged plan set
    // aside, a locked one), then the tips dialog when the "Show Tips"
    // setting is on, after which the settings are stored.
    void ShowTips();
    // Says the current card's reading (espeak-ng, without waiting); nothing
    // without a card, without espeak-ng or when the reading has nothing to
    // say.
    void SayReading();
    // Shows the outline of the next stroke to draw on the canvas at once.
    void ShowNextStroke();

    // Invalidates the whole window with erasing and paints it now.
    void Repaint() override;
    void OnCreate(QWidget* window) override;
    // Draws nothing itself; repaints the reading and hanzi rows, the canvas
    // and the status line.
    void OnPaint(CDeviceContext& dc) override;
    // Lays the children out for the new size (ComputeDrillLayout).
    void OnSize(int left, int top, int right, int bottom) override;
    // The down arrow walks the drill: Show, Right, ..., Restart at the end.
    void OnKeyDown(WPARAM virtualKey, LPARAM lParam) override;
    // The buttons' and the menu's commands: runs the command's row, then
    // shows the commands' states.
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Saves the lesson's progress (showing a failure) and closes it.
    void OnDestroy() override;
    void OnHelp() override;

    // The canvas's listener: the live pen at the press, the grade at the
    // release.
    void MouseDown(CNotifier& source, unsigned flags, int x, int y) override;
    void MouseUp(CNotifier& source, unsigned flags, int x, int y) override;
    void MouseMove(CNotifier& source, unsigned flags, int x, int y) override;

    const CDrill& Drill() const { return drill_; }
    const Settings& GetSettings() const { return settings_; }
    bool IsWideScreen() const { return wideScreen_; }
    // The measures and the result of the last layout.
    DrillLayoutMetrics LayoutMetrics() const;
    const DrillLayout& Layout() const { return layout_; }

    CComboEditDisplay* MeaningDisplay() const { return meaningDisplay_.get(); }
    CComboJpnDisplay* ReadingDisplay() const { return readingDisplay_.get(); }
    CComboJpnDisplay* HanziDisplay() const { return hanziDisplay_.get(); }
    CClearableDrawArea* Canvas() const { return canvas_.get(); }
    CStatusArea* Status() const { return status_.get(); }
    CCustomButton* ShowButton() const { return showButton_.get(); }
    CCustomButton* RightButton() const { return rightButton_.get(); }
    CCustomButton* WrongButton() const { return wrongButton_.get(); }
    CCustomButton* RestartButton() const { return restartButton_.get(); }
    const CReadingSpeaker& Speaker() const { return *speaker_; }
    CReadingSpeaker& Speaker() { return *speaker_; }

  private:
    // Shows the drill's view: buttons, the commands' states, rows, meaning,
    // canvas and status line.
    void ShowView();
    // The card's rows in the reading and hanzi displays, with the lesson type
    // and stroke order its characters are looked up and played in.
    void ShowCardRows(const CCard& card);
    // The stroke order of the current card (the setting and its lesson type).
    StrokeOrder CardStrokeOrder() const;
    void ShowButtonState(CCustomButton* button, const DrillButton& state);
    // Shows the failure's message over `owner` (null: a window of its own).
    void ReportSaveFailure(const ProgressSaveResult& result, QWidget* owner);
    // The fonts of lesson type `type` to the rows, each type's pair loaded
    // once (a lesson of several files mixes types).
    void ChooseFontsFor(LessonType type);
    // The strokes on the canvas, graded, to the drill (feedback on only).
    void GiveStrokeCounts();
    // The texts the study plan has for the learner, each once.
    void ShowStudyMessages();
    // The welcome, where the lessons are, and what is due.
    QString WelcomeText() const;
    // The status line's study text: the schedule preview, Practise only, or
    // what is due today.
    QString StudyText(const DrillView& view) const;
    // The "Large Strokes" setting to both character rows.
    void GiveLargeStrokes();
    // The drill's stroke hint to the canvas.
    void ShowStrokeHint();
    // Tells the learner once that the reading could not be played.
    void ReportSpeechFailure(const QString& what);
    // A notice in the status line's note, for the card shown next (or the one
    // on screen) until the next card is dealt.
    void ShowNotice(const QString& text);
    void GiveFocus();

    QPointer<QMenuBar> menu_;
    VelmoraServices services_;
    std::unique_ptr<IFileDialogs> ownFileDialogs_;

    std::unique_ptr<CComboEditDisplay> meaningDisplay_;
    std::unique_ptr<CCustomButton> rightButton_;
    std::unique_ptr<CCustomButton> wrongButton_;
    std::unique_ptr<CCustomButton> showButton_;
    std::unique_ptr<CCustomButton> restartButton_;
    int dialogUnitX_ = 0;
    int dialogUnitY_ = 0;
    std::unique_ptr<CComboJpnDisplay> hanziDisplay_;
    std::unique_ptr<CComboJpnDisplay> readingDisplay_;
    // The lesson and the card on screen.
    CDrill drill_;
    // The fonts of each lesson type met, lent to the rows; the type shown.
    std::map<LessonType, std::unique_ptr<CFontChoice>> fonts_;
    std::optional<LessonType> shownFontType_;
    // The notices of missing large-character families given so far.
    std::set<QString> fontNotices_;
    // The study plan (none: nothing recorded).
    std::unique_ptr<CStudyRecorder> studyPlan_;
    std::unique_ptr<CClearableDrawArea> canvas_;
    std::unique_ptr<CStatusArea> status_;
    std::unique_ptr<CReadingSpeaker> speaker_;
    Settings settings_;
    bool wideScreen_ = false;
    // Background of the rows and the canvas.
    QBrush patternBrush_;

    DrillLayout layout_;
    // What of the view is on screen already.
    DrillState shownState_ = DrillState::kNoLesson;
    int shownDeals_ = 0;
    std::optional<QString> shownWelcome_;
    std::optional<std::u16string> shownMeaning_;
    // A notice (ShowNotice) waits for the next repaint: it stays with the card
    // then shown and goes, as every note does, with the next card dealt.
    bool noticePending_ = false;
};
