#include "app/drill.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "lesson/lessontype.h"
#include "lesson/progressfile.h"
#include "strokes/strokeflags.h"
#include "strokes/strokeformat.h"

namespace {

// The first (or last) non-empty piece of `text` between `separator`s; "" when
// there is none.
std::string NonEmptyPiece(const std::string& text, char separator, bool last) {
    std::string found;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            found = text.substr(start, end - start);
            if (!last) {
                break;
            }
        }
        start = end + 1;
    }
    return found;
}

}  // namespace

std::string LessonNameFromPath(const std::string& path) {
    return NonEmptyPiece(NonEmptyPiece(path, '/', true), '.', false);
}

std::string DrillScoreText(int right, int wrong, int total) {
    if (total == 0) {
        return "Done";
    }
    const int answered = right + wrong;
    const int percent = answered == 0 ? 100 : right * 100 / answered;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%3d / %3d = %3d%% (%3d)", right, answered, percent,
                  total);
    return buffer;
}

std::string DescribeSaveFailure(const ProgressSaveResult& result) {
    if (result.Succeeded()) {
        return "";
    }
    const bool one = result.failedPaths.size() == 1;
    std::string text = one ? "The progress of the lesson could not be saved to this file:\n\n"
                           : "The progress of the lesson could not be saved to these files:\n\n";
    for (const std::string& path : result.failedPaths) {
        text += path + "\n";
    }
    text +=
        "\nThe disk may be full or the folder read-only. Answers are not stored there while "
        "this lasts; ";
    text += one ? "the file keeps the progress it held before."
                : "each file keeps the progress it held before.";
    return text;
}

namespace {

bool Contains(const std::vector<std::string>& paths, const std::string& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

}  // namespace

CDrill::CDrill(const Environment& environment)
    : environment_(&environment), lessonType_(LessonType::kNone) {}

CDrill::~CDrill() {
    if (lesson_) {
        lesson_->SaveAllProgress();
    }
}

void CDrill::SetSettings(const DrillSettings& settings) {
    settings_ = settings;
    hintCounter_.SetThreshold(settings.hintAfter);
}

void CDrill::ApplyPreferences(const DrillSettings& settings) {
    const DrillMode oldMode = settings_.mode;
    settings_ = settings;
    hintCounter_.SetThreshold(settings.hintAfter);
    if (settings.mode != oldMode) {
        ApplyMode(settings.mode);
    }
    if (lesson_) {
        lesson_->SetRecordAnswers(1);
    }
}

ProgressSaveResult CDrill::OpenLesson(const std::string& path) {
    if (path.empty()) {
        return {};
    }
    readingShowing_ = false;
    hanziShowing_ = false;
    std::unique_ptr<CLessonWithMemory> old = std::move(lesson_);
    BuildLesson({path});
    StartOpenedLesson(LessonNameFromPath(path));
    if (card_) {
        RevealFields(false);
    }
    return old ? SaveClosingLesson(*old) : ProgressSaveResult{};
}

ProgressSaveResult CDrill::OpenLessons(const std::vector<std::string>& paths) {
    if (paths.empty() || paths[0].empty()) {
        return {};
    }
    std::unique_ptr<CLessonWithMemory> old = std::move(lesson_);
    BuildLesson(paths);
    StartOpenedLesson(kMultiLessonName);
    return old ? SaveClosingLesson(*old) : ProgressSaveResult{};
}

ProgressSaveResult CDrill::SaveClosingLesson(CLessonWithMemory& lesson) {
    ProgressSaveResult result = lesson.SaveAllProgress();
    std::erase_if(result.failedPaths,
                  [this](const std::string& path) { return Contains(namedFailures_, path); });
    namedFailures_.clear();
    newFailures_.clear();
    return result;
}

void CDrill::BuildLesson(const std::vector<std::string>& paths) {
    lesson_.reset();
    cardTypes_.clear();
    for (const std::string& path : paths) {
        if (path.empty()) {
            break;
        }
        const std::string progressPath = progressfile::PathFor(path);
        if (lesson_) {
            lesson_->AddFile(path, progressPath);
        } else {
            lesson_ = std::make_unique<CLessonWithMemory>(path, progressPath, *environment_);
        }
        lessonType_ = GetLessonType(path);
        cardTypes_.resize(static_cast<std::size_t>(lesson_->GetCardCount()), lessonType_);
    }
}

void CDrill::StartOpenedLesson(const std::string& lessonName) {
    MarkStrokeFlags(*lesson_, cardTypes_, strokeformat::kLargeStrokeBaseName,
                    strokeformat::kStrokeBaseName, strokeformat::kFeedbackBaseName);
    lessonName_ = lessonName;
    right_ = 0;
    wrong_ = 0;
    card_ = nullptr;
    lesson_->SetRecordAnswers(1);
    ApplyMode(settings_.mode);
}

ProgressSaveResult CDrill::CloseLesson() {
    if (!lesson_) {
        return {};
    }
    ProgressSaveResult result = SaveClosingLesson(*lesson_);
    DiscardLesson();
    return result;
}

void CDrill::DiscardLesson() {
    lesson_.reset();
    namedFailures_.clear();
    newFailures_.clear();
    card_ = nullptr;
    revealed_ = 0;
    meaningShowing_ = false;
    readingShowing_ = false;
    hanziShowing_ = false;
    ForgetStrokeHint();
}

void CDrill::StrokeGraded(int k, StrokeGrade grade) {
    if (card_ != nullptr) {
        hintCounter_.StrokeGraded(k, grade);
        UpdateStrokeHint();
    }
}

void CDrill::ShowStrokeHint(int k) {
    if (card_ != nullptr) {
        hintCounter_.HintNow(k);
        UpdateStrokeHint();
    }
}

void CDrill::UpdateStrokeHint() {
    const std::optional<int> k = hintCounter_.HintedStroke();
    if (!k || card_ == nullptr) {
        strokeHint_.reset();
        return;
    }
    if (strokeHint_ && strokeHint_->place == *k) {
        return;
    }
    using strokeformat::DataFileName;
    using strokeformat::IndexFileName;
    const StrokeHintData data{IndexFileName(strokeformat::kFeedbackBaseName),
                              DataFileName(strokeformat::kFeedbackBaseName),
                              IndexFileName(strokeformat::kLargeStrokeBaseName),
                              DataFileName(strokeformat::kLargeStrokeBaseName)};
    strokeHint_ =
        FindStrokeOutline(*k, card_->characters, CardType(), data, environment_->searchPath);
    hintShown_ = hintShown_ || strokeHint_.has_value();
}

void CDrill::ForgetStrokeHint() {
    hintCounter_.NewCard();
    strokeHint_.reset();
    hintShown_ = false;
}

void CDrill::AdvanceCard() {
    if (lesson_) {
        card_ = lesson_->NextCard(settings_.randomOrder);
    }
    revealed_ = 0;
    ++deals_;
    ForgetStrokeHint();
    DisplayCard();
}

void CDrill::DisplayCard() {
    if (card_) {
        RevealFields(false);
    } else {
        meaningShowing_ = false;
        readingShowing_ = false;
        hanziShowing_ = false;
    }
}

void CDrill::RevealFields(bool all) {
    readingShowing_ = all || settings_.showReading;
    hanziShowing_ = all || settings_.showHanzi;
    SetMeaningShowing(all || settings_.showMeaning);
    revealed_ = all;
}

void CDrill::SetMeaningShowing(bool show) {
    if (show && card_ && !card_->meaning.empty()) {
        meaningText_ = card_->meaning.substr(0, kMaxMeaningLength);
        meaningShowing_ = true;
    } else {
        meaningShowing_ = false;
    }
}

void CDrill::ShowAnswer() {
    if (!card_) {
        return;
    }
    readingShowing_ = true;
    hanziShowing_ = true;
    SetMeaningShowing(true);
    revealed_ = 1;
}

void CDrill::AnswerRight() {
    if (!lesson_ || !card_) {
        return;
    }
    lesson_->MarkRight(card_);
    ++right_;
    SaveAnswer(card_);
    AdvanceCard();
}

void CDrill::AnswerWrong() {
    if (!lesson_ || !card_) {
        return;
    }
    lesson_->MarkWrong(card_);
    ++wrong_;
    SaveAnswer(card_);
    AdvanceCard();
}

void CDrill::SaveAnswer(const CCard* card) {
    if (!saveEachAnswer_) {
        return;
    }
    for (const std::string& path : lesson_->SaveProgressOfCard(card).failedPaths) {
        if (!Contains(namedFailures_, path) && !Contains(newFailures_, path)) {
            newFailures_.push_back(path);
        }
    }
}

ProgressSaveResult CDrill::TakeSaveFailure() {
    ProgressSaveResult result;
    result.failedPaths = std::move(newFailures_);
    newFailures_.clear();
    namedFailures_.insert(namedFailures_.end(), result.failedPaths.begin(),
                          result.failedPaths.end());
    return result;
}

void CDrill::RestartLesson() {
    if (!lesson_) {
        return;
    }
    lesson_->Restart();
    right_ = 0;
    wrong_ = 0;
    AdvanceCard();
}

void CDrill::ApplyMode(DrillMode mode) {
    if (!lesson_) {
        return;
    }
    settings_.mode = mode;
    lesson_->SetUseWheel(false);
    switch (mode) {
        case DrillMode::kQuiz25:
            lesson_->SelectRandom(25);
            break;
        case DrillMode::kQuiz50:
            lesson_->SelectRandom(50);
            break;
        case DrillMode::kReview:
            lesson_->SetUseWheel(true);
            lesson_->SelectAll();
            break;
        case DrillMode::kNormal:
        default:
            lesson_->SelectAll();
            break;
    }
    RestartLesson();
    total_ = lesson_->GetSelectionSize();
}

DrillAction CDrill::OnKeyDown(int key) {
    if (key != kDrillKeyDown || !lesson_) {
        return DrillAction::kNone;
    }
    if (!card_) {
        RestartLesson();
        return DrillAction::kRestart;
    }
    if (revealed_) {
        AnswerRight();
        return DrillAction::kRight;
    }
    ShowAnswer();
    return DrillAction::kShow;
}

DrillState CDrill::State() const {
    if (!lesson_) {
        return DrillState::kNoLesson;
    }
    if (!card_) {
        return DrillState::kComplete;
    }
    return revealed_ ? DrillState::kAnswer : DrillState::kQuestion;
}

DrillView CDrill::View() const {
    DrillView view;
    view.state = State();
    switch (view.state) {
        case DrillState::kNoLesson:
            view.restartButton = {false, true};
            break;
        case DrillState::kQuestion:
            view.showButton = {true, true};
            view.restartButton = {true, false};
            break;
        case DrillState::kAnswer:
            view.rightButton = {true, true};
            view.wrongButton = {true, true};
            break;
        case DrillState::kComplete:
            view.restartButton = {true, true};
            break;
    }
    view.restartMenuEnabled = lesson_ != nullptr;
    view.card = card_;
    view.meaningShowing = meaningShowing_;
    view.readingShowing = readingShowing_;
    view.hanziShowing = hanziShowing_;
    view.meaningText = meaningText_;
    view.welcomeShown = view.state == DrillState::kNoLesson;
    view.deals = deals_;
    view.strokeHint = strokeHint_;
    view.hintShown = hintShown_;
    view.right = right_;
    view.wrong = wrong_;
    view.total = total_;
    view.lessonName = lessonName_;
    return view;
}

int CDrill::CardIndex() const {
    if (!lesson_ || !card_) {
        return -1;
    }
    for (int i = 0; i < lesson_->GetCardCount(); ++i) {
        if (lesson_->GetCard(i) == card_) {
            return i;
        }
    }
    return -1;
}

LessonType CDrill::CardType() const {
    const int i = CardIndex();
    return i < 0 ? lessonType_ : cardTypes_[static_cast<std::size_t>(i)];
}
