/*
 * CVelmora is the drill window. It connects the platform window, the three card rows, the drawing
 * canvas, the status area and four buttons to a CDrill that holds the lesson state. Each user
 * action calls the matching CDrill method and then ShowView, which takes one DrillView and pushes
 * it into the child widgets. ShowView caches what was last shown (state, deal count, meaning,
 * welcome text, font type) so it skips work that is not needed. Any VelmoraServices entry left
 * empty gets the program's default in the constructor. OnCreate builds the children, OnDestroy
 * closes the lesson, and the destructor tears the children down in a fixed order.
 */
#include "app/velmora.h"

#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <string>
#include <vector>

#include "app/clipboardtext.h"
#include "app/filedialogs.h"
#include "app/helpwindow.h"
#include "app/lessonsfolder.h"
#include "app/preferencesdialog.h"
#include "app/readingspeaker.h"
#include "app/settingsio.h"
#include "app/statisticswindow.h"
#include "app/tipsdialog.h"
#include "common/environment.h"
#include "display/comboeditdisplay.h"
#include "display/combojpndisplay.h"
#include "display/flaggedjpndisplay.h"
#include "display/fontchoice.h"
#include "fonts/hbftouchablefont.h"
#include "fonts/rowlayout.h"
#include "lesson/lessontext.h"
#include "lesson/spokenreading.h"
#include "platform/colors.h"
#include "platform/devicecontext.h"
#include "platform/metrics.h"
#include "platform/settingsstore.h"
#include "resources/artwork.h"
#include "resources/stringtable.h"
#include "strokes/clearabledrawarea.h"
#include "strokes/strokefeedback.h"
#include "strokes/strokeformat.h"
#include "strokes/strokeorder.h"
#include "window/custombutton.h"
#include "window/message.h"
#include "window/statusarea.h"
#include "window/windowfunctions.h"

namespace {

// Mark heights given to the reading and hanzi rows when they are made; OnSize later sets the hanzi
// row's height from the layout.
constexpr int kReadingMarkHeight = 3;
constexpr int kHanziMarkHeight = 11;

// The face colours of the Right, Wrong, Show and Restart buttons.
constexpr COLORREF kRightFace = RGB(0, 170, 0);
constexpr COLORREF kWrongFace = RGB(170, 0, 0);
constexpr COLORREF kShowFace = RGB(85, 85, 204);
constexpr COLORREF kRestartFace = RGB(170, 0, 170);

// Paths travel to the drill as local 8-bit bytes; QFile::decodeName turns them back into text for
// display.
std::string PathBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

void MoveChild(QWidget* child, const LayoutRect& rect) {
    MoveWindow(child, rect.x, rect.y, rect.width, rect.height, true);
}

// Fills the due count into the first placeholder and the new-card count into the second.
QString DueTodayText(const DayCounts& counts) {
    return LoadString(StringId::kDueToday).arg(counts.due).arg(counts.newCards);
}

QString IntervalText(int days) {
    // The number arrives already formatted as text, and only the unit picks the string.
    const ShortInterval interval = ShortIntervalOf(days);
    const StringId unit = interval.unit == IntervalUnit::kDays     ? StringId::kIntervalDays
                          : interval.unit == IntervalUnit::kMonths ? StringId::kIntervalMonths
                                                                   : StringId::kIntervalYears;
    return LoadString(unit).arg(QString::fromStdString(interval.number));
}

}  // namespace

CVelmora::CVelmora(QWidget* parent, QMenuBar* menu, VelmoraServices services)
    : menu_(menu),
      services_(std::move(services)),
      drill_(services_.environment != nullptr ? *services_.environment : ProcessEnvironment()) {
    if (services_.environment != nullptr) {
        UseEnvironment(*services_.environment);
    }
    // After these defaults every service can be called without a check. The default file dialogs
    // are owned by ownFileDialogs_.
    if (!services_.readSettings) {
        services_.readSettings = [] { return ReadSettings(); };
    }
    if (!services_.writeSettings) {
        services_.writeSettings = [](const Settings& settings) { WriteSettings(settings); };
    }
    if (!services_.readToOpen) {
        services_.readToOpen = [] { return ReadToOpen(CSettingsStore()); };
    }
    if (services_.fileDialogs == nullptr) {
        ownFileDialogs_ = std::make_unique<CQtFileDialogs>();
        services_.fileDialogs = ownFileDialogs_.get();
    }
    if (!services_.runPreferences) {
        services_.runPreferences = RunPreferencesDialog;
    }
    if (services_.commands.empty()) {
        services_.commands = ProgramCommands();
    }
    if (!services_.runTips) {
        services_.runTips = RunTipsDialog;
    }
    if (!services_.makeStudyPlan) {
        // The default study plan captures `this` and builds from Env(), so it runs only when
        // OnCreate asks for it.
        services_.makeStudyPlan = [this] { return std::make_unique<CStudyRecorder>(Env()); };
    }
    if (!services_.showNotice) {
        services_.showNotice = [](QWidget* owner, const QString& text) {
            QMessageBox::information(owner, LoadString(StringId::kProgramName), text);
        };
    }
    if (!services_.showStatistics) {
        services_.showStatistics = RunStatisticsWindow;
    }
    drill_.SetSaveEachAnswer(services_.saveEachAnswer);
    speaker_ = std::make_unique<CReadingSpeaker>(
        services_.speech.value_or(SpeechEnvironment::FromProcess()));
    // The handler captures `this`; the destructor resets speaker_ before the status area it writes
    // to.
    speaker_->SetFailureHandler([this](const QString& what) { ReportSpeechFailure(what); });
    if (!services_.showSaveFailure) {
        services_.showSaveFailure = [](QWidget* owner, const QString& text) {
            QMessageBox::warning(owner, LoadString(StringId::kProgramName), text);
        };
    }
    Init(0, 0, 0, 0, parent, LoadString(StringId::kWindowClassName), nullptr,
         GetSysColorBrush(COLOR_BTNFACE), 0);
    SetFramed(false);
    // The message is posted, not sent, so the tips run from the event loop after the window
    // exists; ShowTips handles it.
    PostMessage(parent, WM_APP, kShowTipsMessage, 0);
}

// The order matters. The window goes first so OnDestroy closes and saves the lesson. Settings are
// written next, fonts are cleared before the rows that use them, and the canvas listener is
// removed before the speaker and canvas are reset.
CVelmora::~CVelmora() {
    // A window still there goes first, so its lesson is saved as on any close.
    if (QWidget* window = GetWindow()) {
        DestroyWindow(window);
    }
    services_.writeSettings(settings_);
    // The rows have no window left to draw with the fonts.
    fonts_.clear();
    hanziDisplay_.reset();
    readingDisplay_.reset();
    meaningDisplay_.reset();
    if (canvas_) {
        canvas_->RemoveListener(this);
    }
    speaker_.reset();
    canvas_.reset();
    status_.reset();
    rightButton_.reset();
    wrongButton_.reset();
    showButton_.reset();
    restartButton_.reset();
}

void CVelmora::OnCreate(QWidget* window) {
    // Dialog units and whether the screen is wider than it is tall are read once here. A missing
    // pattern bitmap falls back to the window colour brush.
    const DialogBaseUnits units = GetDialogBaseUnits();
    dialogUnitX_ = units.x;
    dialogUnitY_ = units.y;
    wideScreen_ = GetSystemMetrics(SM_CXSCREEN) > GetSystemMetrics(SM_CYSCREEN);
    const QImage pattern = LoadBitmapResource(IDB_PATTERN);
    patternBrush_ = pattern.isNull() ? GetSysColorBrush(COLOR_WINDOW) : CreatePatternBrush(pattern);

    meaningDisplay_ = std::make_unique<CComboEditDisplay>(patternBrush_, nullptr, window);
    // The stroke data the rows play: large (no names in the table) and normal.
    readingDisplay_ = std::make_unique<CComboJpnDisplay>(
        nullptr, LoadString(StringId::kLargeStrokeDataFile), window,
        LoadString(StringId::kLargeStrokeIndexFile), LoadString(StringId::kStrokeDataFile),
        LoadString(StringId::kStrokeIndexFile), patternBrush_, kAlignLeft, kReadingMarkHeight);
    hanziDisplay_ = std::make_unique<CComboJpnDisplay>(
        nullptr, LoadString(StringId::kLargeStrokeDataFile), window,
        LoadString(StringId::kLargeStrokeIndexFile), LoadString(StringId::kStrokeDataFile),
        LoadString(StringId::kStrokeIndexFile), patternBrush_, kAlignCentre, kHanziMarkHeight);
    readingDisplay_->InnerDisplay()->SetTapWithoutCharacter([this] { SayReading(); });
    canvas_ = std::make_unique<CClearableDrawArea>(window, patternBrush_);
    canvas_->AddListener(this);
    status_ = std::make_unique<CStatusArea>(window);
    const COLORREF disabledText = GetSysColor(COLOR_GRAYTEXT);
    rightButton_ = std::make_unique<CCustomButton>(LoadString(StringId::kRight), IDC_RIGHT,
                                                   kRightFace, disabledText, window);
    wrongButton_ = std::make_unique<CCustomButton>(LoadString(StringId::kWrong), IDC_WRONG,
                                                   kWrongFace, disabledText, window);
    showButton_ = std::make_unique<CCustomButton>(LoadString(StringId::kShow), IDC_SHOW, kShowFace,
                                                  disabledText, window);
    restartButton_ = std::make_unique<CCustomButton>(LoadString(StringId::kRestart), IDC_RESTART,
                                                     kRestartFace, disabledText, window);

    // Settings are read only after the children exist. When there is a study plan, its own study
    // settings replace the ones read, and the drill records answers to it.
    settings_ = services_.readSettings();
    drill_.SetSettings(settings_);
    GiveLargeStrokes();
    studyPlan_ = services_.makeStudyPlan();
    if (studyPlan_) {
        settings_.study = studyPlan_->Settings();
        drill_.SetRecorder(studyPlan_.get());
    }

    // No lesson: every button disabled, only Restart shown, the menu's
    // Restart grayed, the welcome text on the canvas.
    ShowView();
    SetFocus(window);
}

void CVelmora::OnDestroy() {
    CBaseWindow::OnDestroy();
    // The window's owner may be going away as well: the message stands alone.
    ReportSaveFailure(drill_.CloseLesson(), nullptr);
}

void CVelmora::OpenLesson(const QString& path) {
    // An empty path, such as an empty hand-over, does nothing.
    if (path.isEmpty()) {
        return;
    }
    const ProgressSaveResult saved = drill_.OpenLesson(PathBytes(path));
    // The view is updated and focus given before any save failure is reported.
    ShowView();
    GiveFocus();
    ReportSaveFailure(saved, GetWindow());
}

void CVelmora::OpenLessons(const QStringList& paths) {
    std::vector<std::string> bytes;
    for (const QString& path : paths) {
        bytes.push_back(PathBytes(path));
    }
    // Nothing is opened for an empty list, or when the first path converts to no bytes.
    if (bytes.empty() || bytes.front().empty()) {
        return;
    }
    const ProgressSaveResult saved = drill_.OpenLessons(bytes);
    ShowView();
    GiveFocus();
    ReportSaveFailure(saved, GetWindow());
}

void CVelmora::DiscardLesson() {
    drill_.DiscardLesson();
    ShowView();
}

void CVelmora::AdvanceCard() {
    drill_.AdvanceCard();
    ShowView();
    GiveFocus();
}

void CVelmora::DisplayCard() {
    drill_.DisplayCard();
    ShowView();
}

void CVelmora::RevealFields(bool all) {
    drill_.RevealFields(all);
    ShowView();
}

void CVelmora::ShowAnswer() {
    // Stroke counts are handed to the drill before it acts, so the strokes drawn are counted with
    // the answer.
    GiveStrokeCounts();
    drill_.ShowAnswer();
    ShowView();
    GiveFocus();
}

void CVelmora::AnswerRight() {
    GiveStrokeCounts();
    drill_.AnswerRight();
    ShowView();
    GiveFocus();
    // Any save failure is taken after the view is redrawn, and the study plan's messages come
    // last.
    ReportSaveFailure(drill_.TakeSaveFailure(), GetWindow());
    ShowStudyMessages();
}

void CVelmora::AnswerWrong() {
    GiveStrokeCounts();
    drill_.AnswerWrong();
    ShowView();
    GiveFocus();
    ReportSaveFailure(drill_.TakeSaveFailure(), GetWindow());
    ShowStudyMessages();
}

void CVelmora::RestartLesson() {
    drill_.RestartLesson();
    ShowView();
    GiveFocus();
}

void CVelmora::ApplyMode(DrillMode mode) {
    drill_.ApplyMode(mode);
    // The drill's mode is copied back into settings_ so it is stored with them.
    settings_.mode = drill_.Settings().mode;
    ShowView();
    GiveFocus();
}

void CVelmora::OpenWithDialog() {
    OpenFileRequest request = OpenRequest();
    request.searchPath = &Env().searchPath;
    const QStringList paths = services_.fileDialogs->GetOpenFileNames(GetWindow(), request);
    if (!paths.isEmpty()) {
        // Only the first chosen path is opened.
        OpenLesson(paths.front());
    }
}

void CVelmora::MultiOpen() {
    OpenFileRequest request = MultiOpenRequest();
    request.searchPath = &Env().searchPath;
    const QStringList paths = services_.fileDialogs->GetOpenFileNames(GetWindow(), request);
    if (!paths.isEmpty()) {
        OpenLessons(paths);
    }
}

void CVelmora::EditPreferences() {
    // The dialog edits a copy. A cancelled dialog leaves everything as it was, and the changes are
    // detected by comparing with the old values before they are overwritten.
    Settings edited = settings_;
    if (!services_.runPreferences(GetWindow(), edited, wideScreen_)) {
        return;
    }
    const bool canvasChanged = edited.showCanvas != settings_.showCanvas;
    const bool orderChanged = edited.strokeOrder != settings_.strokeOrder;
    const bool studyChanged = edited.study != settings_.study;
    settings_ = edited;
    if (studyChanged && studyPlan_) {
        // The plan stores the study settings and they are then read back from it, so settings_
        // holds what the plan keeps; today's due counts are refreshed to match.
        studyPlan_->SaveSettings(settings_.study);
        settings_.study = studyPlan_->Settings();
        drill_.RefreshDueToday();
        ShowStudyMessages();
    }
    // A new mode restarts the lesson in it; a new stroke order marks the card
    // on screen again and plays and grades it in that order; the rest applies
    // from the next card, stroke or animation.
    drill_.ApplyPreferences(settings_);
    ShowView();
    if (orderChanged && drill_.Card() != nullptr) {
        ShowCardRows(*drill_.Card());
        ShowStrokeHint();
    }
    GiveLargeStrokes();
    // The style to the fonts on screen; the other types' take it when shown.
    if (shownFontType_) {
        fonts_[*shownFontType_]->SetLargeCharacters(settings_.largeCharacters);
    }
    if (canvasChanged) {
        const Rect& bounds = GetBounds();
        // Showing or hiding the canvas needs a new layout, so OnSize is rerun with the current
        // bounds; any other change needs only a repaint.
        OnSize(bounds.left, bounds.top, bounds.right, bounds.bottom);
    } else {
        Repaint();
    }
    services_.writeSettings(settings_);
}

void CVelmora::OpenHandedOver() {
    // An empty string from readToOpen opens nothing, because OpenLesson ignores it.
    OpenLesson(services_.readToOpen());
}

void CVelmora::CopyHanzi() {
    SetClipboardText(HanziClipboardText(drill_.Card(), drill_.CardType()));
}

void CVelmora::CopyReading() {
    SetClipboardText(ReadingClipboardText(drill_.Card(), drill_.CardType()));
}

void CVelmora::CopyMeaning() {
    SetClipboardText(
        MeaningClipboardText(drill_.Card(), QString::fromStdU16String(drill_.View().meaningText)));
}

void CVelmora::CloseMainWindow() {
    if (QWidget* window = GetWindow()) {
        // Closes the top-level window this child belongs to, not just this window.
        window->window()->close();
    }
}

void CVelmora::ShowTips() {
    // Once the window is up: what the study plan had to say at the start.
    ShowStudyMessages();
    if (!settings_.showTips) {
        return;
    }
    services_.runTips(GetWindow(), settings_);
    // The settings are written after the dialog, because the dialog moves tipNumber on and may
    // clear showTips.
    services_.writeSettings(settings_);
}

void CVelmora::SayReading() {
    const CCard* card = drill_.Card();
    // Nothing is said without a card, without speech, or when SpokenReadingFor finds nothing to
    // say for the reading.
    if (card == nullptr || !speaker_->Available()) {
        return;
    }
    const LessonType type = drill_.CardType();
    if (const std::optional<SpokenReading> spoken =
            SpokenReadingFor(CellsToUtf8(card->reading, type), type)) {
        speaker_->Say(*spoken);
    }
}

void CVelmora::ShowNextStroke() {
    // The drill is given how many strokes are on the canvas, so it can tell which stroke to hint
    // next.
    drill_.ShowStrokeHint(canvas_->GetSurface().GetStrokeCount());
    ShowStrokeHint();
    // A hint after Show makes Right schedule as Hard.
    if (drill_.State() == DrillState::kAnswer && HasStudyPlan()) {
        status_->studyText = StudyText(drill_.View());
        status_->Repaint();
    }
}

void CVelmora::ShowStrokeHint() {
    canvas_->GetSurface().SetHint(drill_.StrokeHint());
}

void CVelmora::ReportSpeechFailure(const QString& what) {
    // The diagnostic line carries the method name and the failure text, separated by a tab.
    Env().OutputDiagnostic("CVelmora::ReportSpeechFailure\t" + what.toStdString() + "\n");
    status_->note = LoadString(StringId::kNoSound);
    status_->Repaint();
}

void CVelmora::Repaint() {
    Env().OutputDiagnostic("CVelmora::Repaint()\n");
    // The whole client area is invalidated with its background erased; UpdateWindow then paints it
    // at once instead of waiting.
    const Rect whole{0, 0, GetBounds().Width(), GetBounds().Height()};
    InvalidateRect(GetWindow(), &whole, true);
    UpdateWindow(GetWindow());
}

// The meaning row is not repainted here.
void CVelmora::OnPaint(CDeviceContext& /*dc*/) {
    Env().OutputDiagnostic("CVelmora::OnPaint\n");
    readingDisplay_->Repaint();
    hanziDisplay_->Repaint();
    canvas_->Repaint();
    status_->Repaint();
}

DrillLayoutMetrics CVelmora::LayoutMetrics() const {
    return {dialogUnitY_, GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CYDLGFRAME)};
}

void CVelmora::OnSize(int left, int top, int right, int bottom) {
    Env().OutputDiagnostic("CVelmora::OnSize\n");
    CBaseWindow::OnSize(left, top, right, bottom);
    // The layout is computed from the client size and the canvas setting. The canvas is hidden
    // when the layout has no room for it, and it is moved only when the layout gives it a
    // rectangle.
    layout_ = ComputeDrillLayout(right - left, bottom - top, LayoutMetrics(), settings_.showCanvas);
    ShowWindow(canvas_->GetWindow(), layout_.canvasShown ? SW_SHOW : SW_HIDE);
    CFlaggedJpnDisplay* hanzi = hanziDisplay_->InnerDisplay();
    hanzi->SetMarkHeight(layout_.markHeight);
    // The hanzi alignment changes only when the layout names one; otherwise it stays as it was.
    if (layout_.hanziAlignment) {
        hanzi->SetAlignment(*layout_.hanziAlignment);
    }
    MoveChild(meaningDisplay_->GetWindow(), layout_.meaningDisplay);
    MoveChild(readingDisplay_->GetWindow(), layout_.readingDisplay);
    MoveChild(hanziDisplay_->GetWindow(), layout_.hanziDisplay);
    MoveChild(showButton_->GetWindow(), layout_.showButton);
    MoveChild(restartButton_->GetWindow(), layout_.restartButton);
    MoveChild(rightButton_->GetWindow(), layout_.rightButton);
    MoveChild(wrongButton_->GetWindow(), layout_.wrongButton);
    if (layout_.canvas) {
        MoveChild(canvas_->GetWindow(), *layout_.canvas);
    }
    MoveChild(status_->GetWindow(), layout_.status);
}

void CVelmora::OnKeyDown(WPARAM virtualKey, LPARAM /*lParam*/) {
    // Stroke counts are handed over before any key the drill might answer with. The view and
    // messages are updated only when the key caused an action.
    GiveStrokeCounts();
    if (drill_.OnKeyDown(static_cast<int>(virtualKey)) != DrillAction::kNone) {
        ShowView();
        GiveFocus();
        ReportSaveFailure(drill_.TakeSaveFailure(), GetWindow());
        ShowStudyMessages();
    }
}

void CVelmora::OnCommand(WPARAM wParam, LPARAM /*lParam*/) {
    // Anything not in the table means nothing here.
    if (RunCommand(services_.commands, LOWORD(wParam), *this)) {
        ShowCommandStates(menu_, services_.commands, *this);
    }
}

void CVelmora::OnHelp() {
    ShowHelp(GetWindow(), Env().searchPath);
}

void CVelmora::MouseDown(CNotifier& /*source*/, unsigned /*flags*/, int /*x*/, int /*y*/) {
    // The pen is chosen at the start of each stroke, from the card, the feedback setting and the
    // card's stroke order.
    ChooseStrokePen(canvas_->GetSurface(), drill_.Card(), drill_.CardType(), settings_.feedback,
                    CardStrokeOrder());
}

void CVelmora::MouseUp(CNotifier& /*source*/, unsigned /*flags*/, int /*x*/, int /*y*/) {
    CDrawArea& surface = canvas_->GetSurface();
    if (const std::optional<StrokeGrade> grade = GradeLastStroke(
            surface, drill_.Card(), drill_.CardType(), settings_.feedback, CardStrokeOrder())) {
        // The stroke just finished is the last one, at index count minus 1. The hint is refreshed
        // only when the stroke was graded.
        drill_.StrokeGraded(surface.GetStrokeCount() - 1, *grade);
        ShowStrokeHint();
    }
    // A stroke drawn after Show changes what Right would schedule.
    if (drill_.State() == DrillState::kAnswer && HasStudyPlan()) {
        GiveStrokeCounts();
        status_->studyText = StudyText(drill_.View());
        status_->Repaint();
    }
}

void CVelmora::MouseMove(CNotifier& /*source*/, unsigned /*flags*/, int /*x*/, int /*y*/) {}

void CVelmora::ShowView() {
    const DrillView view = drill_.View();
    // True only on the step into the answer state, so the reading is spoken once per answer rather
    // than on every redraw.
    const bool answerNew = view.state == DrillState::kAnswer && shownState_ != DrillState::kAnswer;
    shownState_ = view.state;

    ShowButtonState(showButton_.get(), view.showButton);
    ShowButtonState(rightButton_.get(), view.rightButton);
    ShowButtonState(wrongButton_.get(), view.wrongButton);
    ShowButtonState(restartButton_.get(), view.restartButton);
    ShowCommandStates(menu_, services_.commands, *this);

    // A new card: its rows, and a canvas without the strokes drawn for the
    // one before.
    if (view.deals != shownDeals_) {
        shownDeals_ = view.deals;
        canvas_->GetSurface().ClearStrokes();
        canvas_->GetSurface().SetHint(view.strokeHint);
        // A notice given before the card was dealt stays with it.
        if (!noticePending_) {
            status_->note.clear();
        }
        // Each card in its own lesson's fonts (the lesson's without a card).
        if (drill_.HasLesson()) {
            ChooseFontsFor(view.card != nullptr ? drill_.CardType() : drill_.LessonType());
        }
        if (view.card != nullptr) {
            ShowCardRows(*view.card);
        }
    }
    readingDisplay_->SetShowing(view.readingShowing);
    hanziDisplay_->SetShowing(view.hanziShowing);
    // The meaning row is updated only when its text changes.
    if (shownMeaning_ != view.meaningText) {
        shownMeaning_ = view.meaningText;
        meaningDisplay_->SetMeaningText(QString::fromStdU16String(view.meaningText));
        meaningDisplay_->UpdateMeaning();
    }
    meaningDisplay_->SetShowing(view.meaningShowing);
    readingDisplay_->Repaint();
    hanziDisplay_->Repaint();

    const std::optional<QString> welcome =
        view.welcomeShown ? std::optional<QString>(WelcomeText()) : std::nullopt;
    if (shownWelcome_ != welcome) {
        shownWelcome_ = welcome;
        canvas_->GetSurface().SetText(welcome);
        canvas_->Repaint();
    }

    status_->studyText = StudyText(view);
    status_->right = view.right;
    status_->wrong = view.wrong;
    status_->total = view.total;
    status_->lessonName = QFile::decodeName(QByteArray::fromStdString(view.lessonName));
    // Cleared after each view, so the next dealt card clears the note unless ShowNotice is called
    // again first.
    noticePending_ = false;
    status_->Repaint();

    if (answerNew && settings_.sayReading) {
        SayReading();
    }
}

void CVelmora::ShowCardRows(const CCard& card) {
    const LessonType lessonType = drill_.CardType();
    // Both rows get the lesson type and stroke order before their cells are set.
    for (CComboJpnDisplay* row : {hanziDisplay_.get(), readingDisplay_.get()}) {
        row->InnerDisplay()->SetLessonType(lessonType);
        row->InnerDisplay()->SetStrokeOrder(CardStrokeOrder());
    }
    hanziDisplay_->SetRow(card.characters, card.characterFlags);
    readingDisplay_->SetRow(card.reading, card.readingFlags);
}

StrokeOrder CVelmora::CardStrokeOrder() const {
    return StrokeOrderFor(settings_.strokeOrder, drill_.CardType());
}

void CVelmora::ShowNotice(const QString& text) {
    status_->note = text;
    noticePending_ = true;
    status_->Repaint();
}

void CVelmora::ShowButtonState(CCustomButton* button, const DrillButton& state) {
    // Enabled on both of its windows, shown on the outer one.
    EnableWindow(button->GetWindow(), state.enabled);
    EnableWindow(button->GetButton(), state.enabled);
    ShowWindow(button->GetWindow(), state.shown ? SW_SHOW : SW_HIDE);
}

void CVelmora::ReportSaveFailure(const ProgressSaveResult& result, QWidget* owner) {
    // A successful result shows nothing.
    if (!result.Succeeded()) {
        services_.showSaveFailure(owner, QString::fromStdString(DescribeSaveFailure(result)));
    }
}

void CVelmora::ChooseFontsFor(LessonType type) {
    // Nothing happens without a font loader, or when this type's fonts are already on screen. Font
    // choices are kept per type in fonts_ and made only once.
    if (!services_.loadFonts || type == shownFontType_) {
        return;
    }
    const CardRows rows{hanziDisplay_.get(), readingDisplay_.get(), meaningDisplay_.get()};
    std::unique_ptr<CFontChoice>& choice = fonts_[type];
    if (!choice) {
        choice = std::make_unique<CFontChoice>(
            [this](const QString& fileName) {
                return LoadTouchableFont(fileName, Env().searchPath);
            },
            CFontChoice::Quit{}, services_.findOutlineFont);
        // Types of one encoding share their families: each is named once.
        choice->SetNotice([this](const QString& text) {
            // fontNotices_ remembers each notice text, so a text repeated by another type is shown
            // only once.
            if (fontNotices_.insert(text).second) {
                ShowNotice(text);
            }
        });
    }
    choice->SetLargeCharacters(settings_.largeCharacters);
    // A choice already holding this type's fonts hands them out again without choosing anew. When
    // choosing fails, shownFontType_ stays as it was.
    if (choice->FontType() == type) {
        HandOutFonts(choice->LargeFont(), choice->SmallFont(), rows);
    } else if (!choice->ChooseFonts(type, GetWindow(), rows)) {
        return;  // neither font: the program is ending
    }
    shownFontType_ = type;
}

void CVelmora::GiveStrokeCounts() {
    const CCard* card = drill_.Card();
    // Counts are handed over only when there is a card and a study plan.
    if (card == nullptr || !HasStudyPlan()) {
        return;
    }
    std::vector<CharacterStrokeCounts> counts;
    // With feedback off, an empty list is still handed over, which replaces any counts given
    // before.
    if (settings_.feedback != 0) {
        const CDrawArea& surface = canvas_->GetSurface();
        std::vector<Stroke> strokes;
        for (int k = 0; k < surface.GetStrokeCount(); ++k) {
            strokes.push_back(surface.GetStroke(k));
        }
        // Graded in the card's stroke order, as each stroke was.
        const std::string feedback =
            StrokeDataFor(settings_.strokeOrder, drill_.CardType()).feedback;
        counts = CountCardStrokes(strokes, card->characters, drill_.CardType(),
                                  strokeformat::IndexFileName(feedback),
                                  strokeformat::DataFileName(feedback), Env().searchPath);
    }
    drill_.SetStrokeCounts(std::move(counts));
}

void CVelmora::ShowStudyMessages() {
    if (!studyPlan_) {
        return;
    }
    // TakeMessages hands over the plan's pending messages, and each one becomes its own notice.
    for (const std::string& message : studyPlan_->TakeMessages()) {
        services_.showNotice(GetWindow(), QString::fromStdString(message));
    }
}

QString CVelmora::WelcomeText() const {
    // The lessons folder line is added only when the folder is found, and the due line only when
    // the view has today's counts.
    QString text = LoadString(StringId::kWelcome);
    if (const std::optional<std::string> folder =
            FindLessonsFolder(kLessonsFolderName, Env().searchPath)) {
        text += QLatin1Char('\n') + LoadString(StringId::kLessonsFolder)
                                        .arg(QFile::decodeName(QByteArray::fromStdString(*folder)));
    }
    if (const std::optional<DayCounts> due = drill_.View().dueToday) {
        text += QLatin1Char('\n') + DueTodayText(*due);
    }
    return text;
}

QString CVelmora::StudyText(const DrillView& view) const {
    // The first case that applies wins: practise, then a schedule preview, then today's due
    // counts; the text is empty without a plan.
    if (!HasStudyPlan()) {
        return QString();
    }
    if (view.practise) {
        return LoadString(StringId::kPractiseOnly);
    }
    if (view.schedulePreview) {
        // The preview gives two intervals: the one the current Right rating would schedule, and
        // the one Again would schedule.
        return LoadString(StringId::kSchedulePreview)
            .arg(IntervalText(view.schedulePreview->DaysFor(view.rightRating)),
                 IntervalText(view.schedulePreview->DaysFor(Rating::kAgain)));
    }
    return view.dueToday ? DueTodayText(*view.dueToday) : QString();
}

void CVelmora::StudyDueCards() {
    if (!studyPlan_) {
        return;
    }
    Result<std::vector<DueCard>> due = studyPlan_->DueCards();
    // The plan's messages are shown before the failure check, so a failed read still explains
    // itself.
    ShowStudyMessages();
    if (!due) {
        return;
    }
    const CDrill::StudyOpening opening = drill_.OpenStudy(*due);
    ShowView();
    GiveFocus();
    ReportSaveFailure(opening.saved, GetWindow());
    if (!opening.missingLessons.empty()) {
        QString names;
        for (const std::string& path : opening.missingLessons) {
            // Each missing lesson is listed on its own line; trimmed() drops the final newline.
            names += QFile::decodeName(QByteArray::fromStdString(path)) + QLatin1Char('\n');
        }
        services_.showNotice(GetWindow(),
                             LoadString(StringId::kLessonsMissing).arg(names.trimmed()));
    }
    // Nothing-due is reported separately when the opening dealt no cards.
    if (opening.cards == 0) {
        services_.showNotice(GetWindow(), LoadString(StringId::kNothingDue));
    }
    ShowStudyMessages();
}

void CVelmora::TakeBackAnswer() {
    if (drill_.TakeBackAnswer()) {
        ShowView();
        GiveFocus();
        ReportSaveFailure(drill_.TakeSaveFailure(), GetWindow());
    }
    // Messages are shown even when there was no answer to take back.
    ShowStudyMessages();
}

void CVelmora::TogglePractise() {
    // Practise only means something with a study plan.
    if (!studyPlan_) {
        return;
    }
    drill_.SetPractise(!drill_.Practise());
    ShowView();
    GiveFocus();
    ShowStudyMessages();
}

void CVelmora::ShowStatistics() {
    if (studyPlan_) {
        services_.showStatistics(GetWindow(), *studyPlan_);
        ShowStudyMessages();
    }
}

void CVelmora::GiveLargeStrokes() {
    // Both rows get the same large-stroke setting.
    hanziDisplay_->InnerDisplay()->SetLargeStrokes(settings_.largeStrokes);
    readingDisplay_->InnerDisplay()->SetLargeStrokes(settings_.largeStrokes);
}

void CVelmora::GiveFocus() {
    // Keyboard focus goes back to this window, so the drill's keys reach OnKeyDown.
    SetFocus(GetWindow());
}
