/*
 * Adds one weight per card to a CLesson. The constructor and AddFile/AddOpenFile each read a
 * lesson file's progress into a slice, append it to a single wheel, and record the slice's size
 * and read state in a CWheelElement. NextCard draws from the wheel when it is enabled, and
 * MarkRight/MarkWrong shift the answered card's weight. The save methods walk progressFiles_ in
 * order and add up slice sizes to find where each file's weights start. Slices are appended in the
 * same order as the cards, so a card's wheel index is its lesson index.
 */
#include "lesson/lessonwithmemory.h"

#include <utility>

#include "common/atomicfile.h"
#include "common/random.h"
#include "lesson/progressfile.h"

namespace {

// Spins the wheel may take for one card; the result of the spin after the
// last one counted is drawn but not used.
constexpr int kMaxSpins = 100;

// These are the amounts AdjustWeight adds to the answered card's weight. A wrong answer raises it
// six times as far as a right answer lowers it.
constexpr float kRightDelta = -1.0f;
constexpr float kWrongDelta = 6.0f;

// The weights stored for a file of n cards, or n initial weights when the
// progress file is missing, incomplete or for another number of cards.
std::unique_ptr<CRouletteWheel> LoadWeights(const std::string& progressPath, int n) {
    auto wheel =
        std::make_unique<CRouletteWheel>(progressfile::kMinWeight, progressfile::kInitialWeight);
    // Anything short of a full match discards this wheel, whatever Load left in it, and gives all
    // n cards the initial weight. That includes progress written for a different card count.
    if (progressfile::Load(progressPath, n, *wheel) != progressfile::State::kMatches) {
        wheel = CRouletteWheel::WithInitialWeights(n);
    }
    return wheel;
}

}  // namespace

CLessonWithMemory::CLessonWithMemory(const std::string& lessonPath, const std::string& progressPath,
                                     const Environment& environment)
    : CLesson(lessonPath, environment) {
    // The random source is seeded here, before the first spin NextCard can make.
    taldoru::SeedFromClock(environment);
    // GetCardCount() is read after the base constructor has loaded the file, so the wheel gets one
    // weight per card actually read.
    wheel_ = LoadWeights(progressPath, GetCardCount());
    progressFiles_.Add(
        std::make_unique<CWheelElement>(progressPath, wheel_->GetCount(), LastFileRead()));
}

CLessonWithMemory::~CLessonWithMemory() = default;

void CLessonWithMemory::AddFile(const std::string& lessonPath, const std::string& progressPath) {
    // The new file's card count is how much the lesson grew. The appended slice therefore covers
    // exactly the cards this file added.
    const int before = GetCardCount();
    CLesson::LoadFile(lessonPath);
    AddProgress(progressPath, GetCardCount() - before);
}

void CLessonWithMemory::AddOpenFile(CFile file, const std::string& lessonPath,
                                    const std::string& progressPath) {
    const int before = GetCardCount();
    CLesson::LoadOpenFile(std::move(file), lessonPath);
    AddProgress(progressPath, GetCardCount() - before);
}

void CLessonWithMemory::AddProgress(const std::string& progressPath, int n) {
    // The slice goes to the end of the wheel, in step with the cards just appended to the lesson,
    // which keeps weight i with card i.
    const std::unique_ptr<CRouletteWheel> added = LoadWeights(progressPath, n);
    progressFiles_.Add(
        std::make_unique<CWheelElement>(progressPath, added->GetCount(), LastFileRead()));
    wheel_->AppendWeights(*added);
}

CCard* CLessonWithMemory::NextCard(bool randomOrder) {
    // With fewer than two cards there may be no draw that differs from the last card, so the plain
    // order is used. A spin that lands outside the cards also ends the loop and falls back.
    if (useWheel_ && GetCardCount() >= 2) {
        for (int spin = 1; spin <= kMaxSpins + 1; ++spin) {
            const int i = wheel_->Spin();
            if (i < 0 || i >= GetCardCount()) {
                break;
            }
            CCard* card = GetCard(i);
            // Drawing the last card again is rejected. After kMaxSpins such draws the loop falls
            // through to CLesson::NextCard, whose card still becomes lastCard_.
            if (card != lastCard_ && spin <= kMaxSpins) {
                lastCard_ = card;
                return card;
            }
        }
    }
    lastCard_ = CLesson::NextCard(randomOrder);
    return lastCard_;
}

void CLessonWithMemory::MarkRight(CCard* card) {
    CLesson::MarkRight(card);
    // With recording off, the answer still reaches CLesson but the wheel is left unchanged.
    if (recordAnswers_) {
        wheel_->AdjustWeight(IndexOfCard(card), kRightDelta);
    }
}

void CLessonWithMemory::MarkWrong(CCard* card) {
    CLesson::MarkWrong(card);
    if (recordAnswers_) {
        wheel_->AdjustWeight(IndexOfCard(card), kWrongDelta);
    }
}

void CLessonWithMemory::SetUseWheel(bool flag) {
    useWheel_ = flag;
}

void CLessonWithMemory::SetRecordAnswers(bool flag) {
    recordAnswers_ = flag;
}

void CLessonWithMemory::ResetWeights() {
    // Every card goes back to the initial weight. progressFiles_ is untouched, so each element's
    // slice still lines up with its cards, and the next save writes the reset weights.
    wheel_ = CRouletteWheel::WithInitialWeights(GetCardCount());
}

void CLessonWithMemory::SaveProgress() {
    // The list of failed paths is dropped here; callers that need it use SaveAllProgress.
    SaveAllProgress();
}

ProgressSaveResult CLessonWithMemory::SaveAllProgress() {
    ProgressSaveResult result;
    int start = 0;
    // start is the sum of the earlier elements' card counts. With files of 10 and 5 cards, the
    // second element's weights are wheel entries 10 to 14. A failed write does not stop the files
    // after it.
    for (const auto& element : progressFiles_) {
        if (!SaveElement(*element, start)) {
            result.failedPaths.push_back(element->GetProgressPath());
        }
        start += element->GetCardCount();
    }
    return result;
}

ProgressSaveResult CLessonWithMemory::SaveProgressOfCard(const CCard* card) {
    ProgressSaveResult result;
    // A card not in the lesson gives -1, which no slice contains, so nothing is written and the
    // empty result counts as success.
    const int index = IndexOfCard(card);
    int start = 0;
    for (const auto& element : progressFiles_) {
        const int count = element->GetCardCount();
        if (index >= start && index < start + count) {
            if (!SaveElement(*element, start)) {
                result.failedPaths.push_back(element->GetProgressPath());
            }
            break;
        }
        start += count;
    }
    return result;
}

Status CLessonWithMemory::SaveElement(const CWheelElement& element, int start) const {
    if (!element.WasLessonRead()) {
        return Status();  // its old progress stays; no stray file for a mistyped path
    }
    // The slice is copied into a wheel built with the same minimum and initial weights that
    // LoadWeights uses, so only this file's weights are written.
    CRouletteWheel part(progressfile::kMinWeight, progressfile::kInitialWeight);
    part.AppendWeights(*wheel_, start, element.GetCardCount());
    // Replaced as a whole or not at all: a failed save keeps the old progress.
    return WriteFileAtomically(element.GetProgressPath(), [&part](CAtomicFile& file) {
        return part.WriteWeights(
            [&file](const void* data, std::size_t n) { return file.Write(data, n); });
    });
}

int CLessonWithMemory::IndexOfCard(const CCard* card) const {
    for (int i = 0; i < GetCardCount(); ++i) {
        if (GetCard(i) == card) {
            return i;
        }
    }
    return -1;
}

LessonSnapshot CLessonWithMemory::TakeSnapshot(const CCard* card) const {
    LessonSnapshot snapshot = CLesson::TakeSnapshot(card);
    snapshot.lastCard = lastCard_;
    // The weight is read only for a card found in the lesson. The wheel total is kept as well and
    // handed back to RestoreWeight.
    snapshot.weightIndex = IndexOfCard(card);
    if (snapshot.weightIndex >= 0) {
        snapshot.weight = wheel_->GetWeight(snapshot.weightIndex);
    }
    snapshot.total = wheel_->GetTotal();
    return snapshot;
}

void CLessonWithMemory::RestoreSnapshot(const LessonSnapshot& snapshot) {
    CLesson::RestoreSnapshot(snapshot);
    lastCard_ = snapshot.lastCard;
    wheel_->RestoreWeight(snapshot.weightIndex, snapshot.weight, snapshot.total);
}
