/*
 * Runs one drill over a lesson built from one or more files: opening, dealing cards, what is
 * shown, answers, progress saving and reporting to an optional review recorder. Opening builds a
 * CLessonWithMemory (BuildLesson), installs it (TakeLesson) and resets it (StartOpenedLesson, or
 * the study path in OpenStudy). Only then is the old lesson saved, and that save result goes back
 * to the caller. Each answer keeps an undo record, records a review when recording, marks and
 * saves the card, and deals the next one. View() gathers everything the window shows.
 */
#include "app/drill.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include <map>

#include "common/encodingconverter.h"
#include "common/file.h"
#include "lesson/lessontype.h"
#include "lesson/progressfile.h"
#include "strokes/strokeflags.h"
#include "strokes/strokeformat.h"
#include "study/studyrecorder.h"

namespace {

// The first (or last) non-empty piece of `text` between `separator`s; "" when
// there is none.
std::string NonEmptyPiece(const std::string& text, char separator, bool last) {
    // Walks the pieces from left to right. With `last` set, each non-empty piece overwrites
    // `found`, so the final one wins; "a//b/" split on '/' gives "b". Empty pieces, from doubled
    // or trailing separators, are skipped.
    std::string found;
    std::size_t start = 0;
    // The <= lets the loop look at the piece after a trailing separator. That piece is empty,
    // start then passes the size, and the loop ends.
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
    // Takes the last non-empty path component, then its first non-empty dot piece:
    // "/x/kanji.lesson.b5" gives "kanji", and ".b5" gives "b5".
    return NonEmptyPiece(NonEmptyPiece(path, '/', true), '.', false);
}

std::string DrillScoreText(int right, int wrong, int total) {
    // A total of 0 is an empty selection. With no answers yet the percentage shows 100, not a
    // division by zero. Example: 7 right, 3 wrong, total 20 gives "  7 /  10 =  70% ( 20)", and
    // integer division makes 2 of 3 show 66.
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

std::optional<Rating> RatingOfKey(int key) {
    // Two runs of four keys, the digit row and the numpad, each starting at its 1 key. A key maps
    // to rating number key - first + 1, from 1 to 4; any other key gives nullopt.
    for (const int first : {kDrillKeyDigit1, kDrillKeyNumpad1}) {
        if (key >= first && key < first + 4) {
            return RatingFromNumber(key - first + 1);
        }
    }
    return std::nullopt;
}

ShortInterval ShortIntervalOf(int days) {
    char buffer[32];
    // Below 100 days the interval stays in days. Below a year it becomes months of 30.4375 days
    // (365.25 / 12); beyond that, years of 365.25 days, each to one decimal. Example: 200 gives
    // "6.6" months, and 730 gives "2.0" years.
    if (days < 100) {
        return {std::to_string(days), IntervalUnit::kDays};
    }
    if (days < 365) {
        std::snprintf(buffer, sizeof buffer, "%.1f", days / 30.4375);
        return {buffer, IntervalUnit::kMonths};
    }
    std::snprintf(buffer, sizeof buffer, "%.1f", days / 365.25);
    return {buffer, IntervalUnit::kYears};
}

std::string DescribeSaveFailure(const ProgressSaveResult& result) {
    if (result.Succeeded()) {
        return "";
    }
    // The wording follows the number of failed paths: one file, or several.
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
        // Closing with a lesson open saves all its progress; the result is not reported.
        lesson_->SaveAllProgress();
    }
}

void CDrill::SetSettings(const DrillSettings& settings) {
    settings_ = settings;
    // Unlike ApplyPreferences, this takes the settings without reselecting or restarting, even
    // when the mode differs.
    hintCounter_.SetThreshold(settings.hintAfter);
}

void CDrill::ApplyPreferences(const DrillSettings& settings) {
    const DrillMode oldMode = settings_.mode;
    settings_ = settings;
    hintCounter_.SetThreshold(settings.hintAfter);
    // Only a change of mode reselects the cards and restarts; other preferences leave the current
    // card where it is.
    if (settings.mode != oldMode) {
        ApplyMode(settings.mode);
    }
    if (lesson_) {
        lesson_->SetRecordAnswers(1);
    }
}

void CDrill::SetRecorder(IReviewRecorder* recorder) {
    recorder_ = recorder;
    // Clearing listed_ lets ListInStudyPlan list the open lesson's files with the new recorder.
    listed_ = false;
    ListInStudyPlan();
    RefreshDueToday();
}

void CDrill::SetPractise(bool on) {
    practise_ = on;
    // ListInStudyPlan and PrepareReview both depend on Recording(), so they are redone after the
    // switch.
    ListInStudyPlan();
    PrepareReview();
    RefreshDueToday();
}

void CDrill::RefreshDueToday() {
    // Without a recorder there are no counts for today.
    dueToday_ = recorder_ != nullptr ? recorder_->CountsToday() : std::nullopt;
}

void CDrill::SetStrokeCounts(std::vector<CharacterStrokeCounts> counts) {
    strokes_ = std::move(counts);
}

std::vector<int> CDrill::FileStarts() const {
    // Prefix sums of fileCounts_, one more entry than there are files: counts {3, 5} give {0, 3,
    // 8}. File f owns the indices from starts[f] up to starts[f+1] - 1.
    std::vector<int> starts{0};
    for (const int count : fileCounts_) {
        starts.push_back(starts.back() + count);
    }
    return starts;
}

void CDrill::ListInStudyPlan() {
    // Lists the files once per lesson and recorder. TakeLesson, DiscardLesson and SetRecorder
    // clear listed_ to allow another listing.
    if (!lesson_ || listed_ || !Recording()) {
        return;
    }
    listed_ = true;
    const std::vector<int> starts = FileStarts();
    for (std::size_t f = 0; f < files_.size(); ++f) {
        recorder_->LessonOpened(files_[f], GetLessonType(files_[f]), *lesson_, starts[f],
                                fileCounts_[f]);
    }
}

std::string CDrill::CardLessonPath() const {
    const int i = CardIndex();
    if (i < 0) {
        return "";
    }
    const std::vector<int> starts = FileStarts();
    // Finds the first file whose range ends past the card: with starts {0, 3, 8}, index 4 belongs
    // to the second file.
    for (std::size_t f = 0; f < files_.size(); ++f) {
        if (i < starts[f + 1]) {
            return files_[f];
        }
    }
    return "";
}

std::string CDrill::ModeName() const {
    // The day's study reports "study" whatever the drill mode.
    if (studying_) {
        return "study";
    }
    switch (settings_.mode) {
        case DrillMode::kQuiz25:
            return "quiz25";
        case DrillMode::kQuiz50:
            return "quiz50";
        case DrillMode::kReview:
            return "review";
        default:
            return "normal";
    }
}

void CDrill::PrepareReview() {
    // The key and the preview are dropped first, so a card dealt while not recording carries
    // nothing from the previous card.
    cardKey_.reset();
    preview_.reset();
    if (card_ == nullptr || !Recording()) {
        return;
    }
    cardKey_ = CardKeyOf(*card_, CardType());
    // The show time and the fuzz drawn here are the ones GiveAnswer sends with the review, so the
    // preview and the recorded review agree.
    shownAtMs_ = recorder_->NowMs();
    fuzz_ = recorder_->DrawFuzz();
    preview_ = recorder_->Preview(*cardKey_, fuzz_);
}

ProgressSaveResult CDrill::OpenLesson(const std::string& path) {
    if (path.empty()) {
        return {};
    }
    readingShowing_ = false;
    hanziShowing_ = false;
    // The old lesson is kept aside until the new one is running and saved only then, so its save
    // result is what the caller gets.
    std::unique_ptr<CLessonWithMemory> old = std::move(lesson_);
    TakeLesson(BuildLesson({path}));
    StartOpenedLesson(LessonNameFromPath(path));
    if (card_) {
        RevealFields(false);
    }
    return old ? SaveClosingLesson(*old) : ProgressSaveResult{};
}

ProgressSaveResult CDrill::OpenLessons(const std::vector<std::string>& paths) {
    // An empty list or an empty first path changes nothing; a later empty path ends the list in
    // BuildLesson.
    if (paths.empty() || paths[0].empty()) {
        return {};
    }
    std::unique_ptr<CLessonWithMemory> old = std::move(lesson_);
    TakeLesson(BuildLesson(paths));
    StartOpenedLesson(kMultiLessonName);
    return old ? SaveClosingLesson(*old) : ProgressSaveResult{};
}

ProgressSaveResult CDrill::SaveClosingLesson(CLessonWithMemory& lesson) {
    ProgressSaveResult result = lesson.SaveAllProgress();
    // Paths already reported through TakeSaveFailure are dropped so they are not named twice; both
    // failure lists then start afresh for the next lesson.
    std::erase_if(result.failedPaths,
                  [this](const std::string& path) { return Contains(namedFailures_, path); });
    namedFailures_.clear();
    newFailures_.clear();
    return result;
}

CDrill::BuiltLesson CDrill::BuildLesson(const std::vector<std::string>& paths) const {
    BuiltLesson built;
    for (const std::string& path : paths) {
        // An empty path ends the list, and the files after it are not opened.
        if (path.empty()) {
            break;
        }
        const std::string progressPath = progressfile::PathFor(path);
        // The card count before this file; this file's share is the difference afterwards.
        const int before = built.lesson ? built.lesson->GetCardCount() : 0;
        if (built.lesson) {
            built.lesson->AddFile(path, progressPath);
        } else {
            built.lesson = std::make_unique<CLessonWithMemory>(path, progressPath, *environment_);
        }
        // resize keeps the earlier entries, so each file's type fills only its own new cards. A
        // first file of 3 cards and a second of 5 give 3 entries of the first type and 5 of the
        // second. lessonType ends as the last file's type.
        built.lessonType = GetLessonType(path);
        built.cardTypes.resize(static_cast<std::size_t>(built.lesson->GetCardCount()),
                               built.lessonType);
        built.files.push_back(path);
        built.fileCounts.push_back(built.lesson->GetCardCount() - before);
    }
    return built;
}

void CDrill::TakeLesson(BuiltLesson built) {
    // The move-assignment destroys whatever lesson_ still holds, so callers move the old lesson
    // out first in order to save it afterwards.
    lesson_ = std::move(built.lesson);
    cardTypes_ = std::move(built.cardTypes);
    files_ = std::move(built.files);
    fileCounts_ = std::move(built.fileCounts);
    lessonType_ = built.lessonType;
    listed_ = false;
    studying_ = false;
    // An undo record holds a card and a snapshot of the replaced lesson, so it is dropped.
    undo_.reset();
}

void CDrill::StartOpenedLesson(const std::string& lessonName) {
    MarkStrokeFlags(*lesson_, cardTypes_, strokeformat::kLargeStrokeBaseName,
                    strokeformat::kStrokeBaseName, strokeformat::kFeedbackBaseName);
    lessonName_ = lessonName;
    right_ = 0;
    wrong_ = 0;
    card_ = nullptr;
    lesson_->SetRecordAnswers(1);
    ListInStudyPlan();
    // ApplyMode selects the cards for the mode and restarts, which deals the first card and sets
    // total_.
    ApplyMode(settings_.mode);
    RefreshDueToday();
}

CDrill::StudyOpening CDrill::OpenStudy(const std::vector<DueCard>& due) {
    StudyOpening opening;
    // The lessons in the order their first card comes; those that do not
    // open are named once.
    std::vector<std::string> paths;
    // First pass: each distinct lesson path once, in order of first appearance. A file that cannot
    // be opened for reading goes to missingLessons and is not tried again.
    for (const DueCard& card : due) {
        if (Contains(paths, card.lessonPath) || Contains(opening.missingLessons, card.lessonPath)) {
            continue;
        }
        if (CFile::OpenRead(card.lessonPath).IsOpen()) {
            paths.push_back(card.lessonPath);
        } else {
            opening.missingLessons.push_back(card.lessonPath);
        }
    }
    if (paths.empty()) {
        return opening;
    }
    // Each card at its position in its file when it still has its key there,
    // else wherever its file has it now.
    BuiltLesson built = BuildLesson(paths);
    // The same prefix sums as FileStarts, taken from the built lesson before it is installed.
    std::vector<int> starts{0};
    for (const int count : built.fileCounts) {
        starts.push_back(starts.back() + count);
    }
    std::map<std::string, std::map<CardKey, int>> keysOfFile;
    std::vector<int> selection;
    for (const DueCard& card : due) {
        const auto file = std::find(built.files.begin(), built.files.end(), card.lessonPath);
        if (file == built.files.end()) {
            continue;
        }
        const auto f = static_cast<std::size_t>(file - built.files.begin());
        const ::LessonType type = GetLessonType(card.lessonPath);
        int index = -1;
        // The stored position is used only when it lies inside its file and the card there still
        // has the stored key; otherwise the file's keys are searched.
        if (card.position >= 0 && card.position < built.fileCounts[f] &&
            CardKeyOf(*built.lesson->GetCard(starts[f] + card.position), type) == card.key) {
            index = starts[f] + card.position;
        } else {
            auto& keys = keysOfFile[card.lessonPath];
            // The key map of a file is built once, on the first card that needs it.
            if (keys.empty()) {
                const std::vector<CardKey> all =
                    CardKeysOf(*built.lesson, starts[f], built.fileCounts[f], type);
                // Filled from the last card back, so when a key occurs twice the lower index is
                // written last and wins.
                for (std::size_t i = all.size(); i-- > 0;) {
                    keys[all[i]] = starts[f] + static_cast<int>(i);
                }
            }
            if (const auto found = keys.find(card.key); found != keys.end()) {
                index = found->second;
            }
        }
        // A card that comes up twice is studied once, at its first place.
        if (index >= 0 && std::find(selection.begin(), selection.end(), index) == selection.end()) {
            selection.push_back(index);
        }
    }
    if (selection.empty()) {
        return opening;  // nothing to study after all: the open lesson stays
    }
    std::unique_ptr<CLessonWithMemory> old = std::move(lesson_);
    TakeLesson(std::move(built));
    readingShowing_ = false;
    hanziShowing_ = false;
    MarkStrokeFlags(*lesson_, cardTypes_, strokeformat::kLargeStrokeBaseName,
                    strokeformat::kStrokeBaseName, strokeformat::kFeedbackBaseName);
    lessonName_ = kStudyLessonName;
    studying_ = true;
    card_ = nullptr;
    lesson_->SetRecordAnswers(1);
    ListInStudyPlan();
    // The selection keeps the due order: the wheel is off, and AdvanceCard asks for no random
    // order while studying.
    lesson_->SetUseWheel(0);
    lesson_->SelectCards(selection);
    // RestartLesson deals the first card; total_ is read once the selection is in place.
    RestartLesson();
    total_ = lesson_->GetSelectionSize();
    opening.cards = total_;
    if (card_) {
        RevealFields(0);
    }
    RefreshDueToday();
    // As in OpenLesson, the replaced lesson is saved last.
    opening.saved = old ? SaveClosingLesson(*old) : ProgressSaveResult{};
    return opening;
}

ProgressSaveResult CDrill::CloseLesson() {
    if (!lesson_) {
        return {};
    }
    ProgressSaveResult result = SaveClosingLesson(*lesson_);
    // The save comes first, because discarding destroys the lesson.
    DiscardLesson();
    return result;
}

void CDrill::DiscardLesson() {
    // Returns the drill to its no-lesson state; unlike CloseLesson, it saves nothing.
    lesson_.reset();
    files_.clear();
    fileCounts_.clear();
    cardTypes_.clear();
    studying_ = false;
    listed_ = false;
    undo_.reset();
    cardKey_.reset();
    preview_.reset();
    strokes_.clear();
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
    // Grades and hint requests count only while a card is dealt.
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
    // No hinted stroke, or no card, clears the outline.
    if (!k || card_ == nullptr) {
        strokeHint_.reset();
        return;
    }
    // The outline is looked up again only when the hinted stroke changes.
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
    // Once any outline has been found, hintShown_ stays true for the rest of the card; RateAnswer
    // takes it into account.
    hintShown_ = hintShown_ || strokeHint_.has_value();
}

void CDrill::ForgetStrokeHint() {
    // Resets the hint counter for a new card, so misses on the last card do not count.
    hintCounter_.NewCard();
    strokeHint_.reset();
    hintShown_ = false;
}

void CDrill::AdvanceCard() {
    if (lesson_) {
        // The day's study keeps its order: lowest recall first.
        card_ = lesson_->NextCard(studying_ ? 0 : settings_.randomOrder);
    }
    revealed_ = 0;
    // deals_ goes up on every deal, a take-back included, and the view passes it on.
    ++deals_;
    // Stroke grades belong to one card, so they are cleared before the next card is rated.
    strokes_.clear();
    ForgetStrokeHint();
    PrepareReview();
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
    // Before the answer, each field shows according to its setting; `all` shows every field and
    // marks the card revealed.
    readingShowing_ = all || settings_.showReading;
    hanziShowing_ = all || settings_.showHanzi;
    SetMeaningShowing(all || settings_.showMeaning);
    revealed_ = all;
}

void CDrill::SetMeaningShowing(bool show) {
    // A card with an empty meaning shows none even when asked; a long meaning is cut to
    // kMaxMeaningLength.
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
    GiveAnswer(Answer::Right());
}

void CDrill::AnswerWrong() {
    GiveAnswer(Answer::Wrong());
}

void CDrill::GiveAnswer(const Answer& answer) {
    // Without a lesson or a dealt card, an answer is ignored.
    if (!lesson_ || !card_) {
        return;
    }
    // The undo record is filled before anything changes: the card, a snapshot of the lesson taken
    // for it, and the score.
    Undo undo;
    undo.card = card_;
    undo.snapshot = lesson_->TakeSnapshot(card_);
    undo.right = right_;
    undo.wrong = wrong_;
    if (Recording() && cardKey_) {
        ReviewRequest request;
        request.key = *cardKey_;
        // The rating combines the answer with the strokes graded on the canvas and whether a hint
        // was shown.
        request.rating = RateAnswer(answer, strokes_, hintShown_);
        request.strokes = strokes_;
        request.mode = ModeName();
        request.lessonPath = CardLessonPath();
        request.shownAtMs = shownAtMs_;
        request.fuzz = fuzz_;
        // The recorder's handle for this review is kept so that TakeBackAnswer can withdraw it.
        undo.review = recorder_->Record(request);
    }
    if (answer.right) {
        lesson_->MarkRight(card_);
        ++right_;
    } else {
        lesson_->MarkWrong(card_);
        ++wrong_;
    }
    // The answered card's progress is saved before the next card is dealt.
    SaveAnswer(card_);
    AdvanceCard();
    // Only the last answer can be taken back; this replaces any earlier record.
    undo_ = std::move(undo);
    if (Recording()) {
        RefreshDueToday();
    }
}

bool CDrill::TakeBackAnswer() {
    if (!lesson_ || !undo_) {
        return false;
    }
    // The record is consumed, so a second take-back straight after returns false.
    Undo undo = std::move(*undo_);
    undo_.reset();
    // The lesson and the score return to the snapshot and the review is withdrawn. The restored
    // state of that card is saved, and the same card is dealt again as a question.
    lesson_->RestoreSnapshot(undo.snapshot);
    right_ = undo.right;
    wrong_ = undo.wrong;
    if (undo.review && recorder_ != nullptr) {
        recorder_->TakeBack(*undo.review);
    }
    SaveAnswer(undo.card);
    card_ = undo.card;
    revealed_ = 0;
    ++deals_;
    strokes_.clear();
    ForgetStrokeHint();
    PrepareReview();
    DisplayCard();
    RefreshDueToday();
    return true;
}

void CDrill::SaveAnswer(const CCard* card) {
    // Without per-answer saving, progress is written only when the lesson is replaced or closed,
    // or when the drill is destroyed.
    if (!saveEachAnswer_) {
        return;
    }
    for (const std::string& path : lesson_->SaveProgressOfCard(card).failedPaths) {
        // A path is queued once, and not again after the user has been told about it.
        if (!Contains(namedFailures_, path) && !Contains(newFailures_, path)) {
            newFailures_.push_back(path);
        }
    }
}

ProgressSaveResult CDrill::TakeSaveFailure() {
    ProgressSaveResult result;
    // The new failures go to the caller and join namedFailures_, so the same file is not reported
    // again until the lesson changes.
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
    // The undo record belongs to the run being restarted, so it is dropped.
    undo_.reset();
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
    // The wheel goes off first and comes back on only for review mode.
    lesson_->SetUseWheel(false);
    if (studying_) {
        // The day's study keeps its cards whatever the mode.
        RestartLesson();
        total_ = lesson_->GetSelectionSize();
        return;
    }
    switch (mode) {
        case DrillMode::kQuiz25:
            // The quiz modes draw a random selection of 25 or 50 cards.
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
    // Read after the restart, once the selection for the mode is in place.
    total_ = lesson_->GetSelectionSize();
}

DrillAction CDrill::OnKeyDown(int key) {
    if (!lesson_) {
        return DrillAction::kNone;
    }
    if (const std::optional<Rating> rating = RatingOfKey(key)) {
        // Rating keys count only once the answer shows; on a question or a finished lesson they do
        // nothing.
        if (!card_ || !revealed_) {
            return DrillAction::kNone;
        }
        GiveAnswer(Answer::Key(*rating));
        return DrillAction::kRated;
    }
    if (key != kDrillKeyDown) {
        return DrillAction::kNone;
    }
    // The down arrow steps the drill: restart once the lesson is finished, Right while the answer
    // shows, otherwise show the answer.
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
    // The checks go in order: no lesson, then no card left (complete), then whether the answer is
    // showing.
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
    // The schedule preview and the rating that Right would give are supplied only while the answer
    // shows and the drill is recording.
    if (view.state == DrillState::kAnswer && preview_ && Recording()) {
        view.schedulePreview = preview_;
        view.rightRating = RateAnswer(Answer::Right(), strokes_, hintShown_);
    }
    view.canTakeBack = undo_.has_value();
    view.practise = practise_;
    view.dueToday = dueToday_;
    return view;
}

int CDrill::CardIndex() const {
    // Linear search by card address; -1 without a lesson, without a card, or when the card is not
    // in the lesson.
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
    // Without a dealt card, the type of the lesson's last file stands in.
    return i < 0 ? lessonType_ : cardTypes_[static_cast<std::size_t>(i)];
}
