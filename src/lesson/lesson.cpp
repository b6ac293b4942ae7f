/*
 * Implements loading a lesson and running its drill. Every load ends in ReadAndClose, which reads
 * cards through the decoder from CreateStream and passes them to ParseCards, which appends each
 * card to allCards_ and to pending_. SelectAll, SelectRandom and SelectCards refill pending_ from
 * allCards_, empty missed_ and zero the counters. NextCard draws from pending_ and, once that is
 * empty, takes back the cards MarkWrong put in missed_. TakeSnapshot and RestoreSnapshot copy
 * pending_, missed_ and both counters so an answer can be undone; the wheel, recording, weighting
 * and saving operations do nothing here.
 */
#include "lesson/lesson.h"

#include "common/random.h"
#include "lesson/lessontype.h"

CLesson::CLesson(const std::string& path, const Environment& environment)
    : environment_(&environment) {
    // The generator is seeded once per lesson before any draw; Reset seeds it again.
    taldoru::SeedFromClock(environment);
    CFile file = CFile::OpenRead(path);
    ReadAndClose(file, path);
}

CLesson::~CLesson() = default;

void CLesson::AddFile(const std::string& lessonPath, const std::string& /*progressPath*/) {
    LoadFile(lessonPath);
}

void CLesson::AddOpenFile(CFile file, const std::string& lessonPath,
                          const std::string& /*progressPath*/) {
    LoadOpenFile(std::move(file), lessonPath);
}

void CLesson::LoadFile(const std::string& path) {
    CFile file = CFile::OpenRead(path);
    ReadAndClose(file, path);
}

void CLesson::LoadOpenFile(CFile file, const std::string& path) {
    ReadAndClose(file, path);
}

void CLesson::ReadAndClose(CFile& file, const std::string& path) {
    const LessonType type = GetLessonType(path);
    if (file.IsOpen() && type != LessonType::kUnicode) {
        ReadCards(file, type);
    }
    lastFileRead_ = file.IsOpen() && !file.ReadFailed();
    file.Close();
    // allCards_ grows across loads, so the selection counts the cards of this load and of every
    // earlier one.
    selectionSize_ = static_cast<int>(allCards_.GetCount());
    rightCount_ = 0;
    wrongCount_ = 0;
}

int CLesson::RandomIndex(std::size_t n) {
    // r / 32768 in single precision (exact), times n, truncated: always below n.
    const float r = static_cast<float>(taldoru::rand()) * (1.0f / 32768.0f);
    // Example: rand() 16384 gives r 0.5, and with n 5 the index is trunc(2.5) = 2.
    return static_cast<int>(r * static_cast<float>(n));
}

void CLesson::SelectRandom(int k) {
    chosen_.clear();
    pending_.RemoveAll();
    missed_.RemoveAll();
    for (const auto& card : allCards_) {
        pending_.Add(card.get());
    }
    // Removes random entries until k remain: with 10 cards and k 3, seven are removed. A k at or
    // above the card count removes none.
    const long long remove = static_cast<long long>(pending_.GetCount()) - k;
    for (long long i = 0; i < remove; ++i) {
        // The cards that remain keep their file order; only which cards stay is random.
        pending_.RemoveAt(static_cast<std::size_t>(RandomIndex(pending_.GetCount())));
    }
    rightCount_ = 0;
    wrongCount_ = 0;
    selectionSize_ = static_cast<int>(pending_.GetCount());
}

CCard* CLesson::NextCard(bool randomOrder) {
    if (!pending_.IsEmpty()) {
        // In file order the first pending card is taken, so cards come out in the order they were
        // added.
        const std::size_t i =
            randomOrder ? static_cast<std::size_t>(RandomIndex(pending_.GetCount())) : 0;
        CCard* card = pending_[i];
        pending_.RemoveAt(i);
        return card;
    }
    if (!missed_.IsEmpty()) {
        // At the end of a pass the missed cards form the next pass; the recursion returns one of
        // them because pending_ is no longer empty.
        for (CCard* card : missed_) {
            pending_.Add(card);
        }
        missed_.RemoveAll();
        return NextCard(randomOrder);
    }
    // Both lists are empty: every card was answered right in its last pass.
    return nullptr;
}

void CLesson::Restart() {
    if (!chosen_.empty()) {
        // A copy is passed because SelectCards clears chosen_ before it walks the indexes.
        SelectCards(std::vector<int>(chosen_));
        return;
    }
    // Keeps the same size with a fresh draw; after SelectAll or a load the size is every card, so
    // all cards come back.
    SelectRandom(selectionSize_);
}

void CLesson::SelectAll() {
    chosen_.clear();
    pending_.RemoveAll();
    missed_.RemoveAll();
    for (const auto& card : allCards_) {
        pending_.Add(card.get());
    }
    rightCount_ = 0;
    wrongCount_ = 0;
    selectionSize_ = static_cast<int>(pending_.GetCount());
}

void CLesson::MarkRight(CCard* /*card*/) {
    ++rightCount_;
}

void CLesson::MarkWrong(CCard* card) {
    // A null card would later come out of NextCard as "drill complete".
    if (card != nullptr) {
        missed_.Add(card);
    }
    ++wrongCount_;
}

int CLesson::GetRightCount() const {
    return rightCount_;
}

int CLesson::GetWrongCount() const {
    return wrongCount_;
}

int CLesson::GetAnsweredCount() const {
    return rightCount_ + wrongCount_;
}

float CLesson::GetScore() const {
    const int answered = rightCount_ + wrongCount_;
    // With no answers the score is a full 1.0 rather than a division by zero; 3 right of 4 gives
    // 0.75.
    if (answered == 0) {
        return 1.0f;
    }
    return static_cast<float>(rightCount_) / static_cast<float>(answered);
}

int CLesson::GetCardCount() const {
    return static_cast<int>(allCards_.GetCount());
}

int CLesson::GetSelectionSize() const {
    return selectionSize_;
}

void CLesson::SetUseWheel(bool /*flag*/) {}

void CLesson::SetRecordAnswers(bool /*flag*/) {}

void CLesson::ResetWeights() {}

void CLesson::SaveProgress() {}

CCard* CLesson::GetPendingCard(int index) const {
    // An out-of-range index gives nullptr rather than failing.
    if (index < 0 || static_cast<std::size_t>(index) >= pending_.GetCount()) {
        return nullptr;
    }
    return pending_[static_cast<std::size_t>(index)];
}

// Only reseeds and zeroes the counters; pending_ and missed_ stay as they are.
void CLesson::Reset() {
    taldoru::SeedFromClock(*environment_);
    rightCount_ = 0;
    wrongCount_ = 0;
}

void CLesson::ReadCards(CFile& file, LessonType type) {
    std::unique_ptr<JpnInputStream> stream = CreateStream(file, type);
    // The stream lives only for the parse, so its destructor puts the file back at the next
    // undecoded byte before ReadAndClose closes it.
    ParseCards(*stream, ReadingSeparatorFor(type));
}

void CLesson::ParseCards(JpnInputStream& stream, JpnChar separator) {
    // Each card goes to allCards_, which owns it, and to pending_, so a freshly loaded lesson can
    // be drilled without a selection.
    ReadCardsUntilInvalid(stream, separator, [this](std::unique_ptr<CCard> card) {
        pending_.Add(card.get());
        allCards_.Add(std::move(card));
    });
}

// Unlike ReadAndClose, this reads any type (Unicode through the default decoder) and leaves the
// counters, the selection size and lastFileRead_ alone.
void CLesson::LoadFileAnyType(const std::string& path) {
    CFile file = CFile::OpenRead(path);
    if (file.IsOpen()) {
        ReadCards(file, GetLessonType(path));
        file.Close();
    }
}

std::unique_ptr<JpnInputStream> CLesson::CreateStream(CFile& file, LessonType type) {
    return MakeInputStream(file, type);
}

void CLesson::SelectCards(const std::vector<int>& indexes) {
    chosen_.clear();
    pending_.RemoveAll();
    missed_.RemoveAll();
    // Duplicates are kept: indexes 2, 2 put card 2 twice into pending_ and into chosen_.
    for (const int i : indexes) {
        if (i >= 0 && static_cast<std::size_t>(i) < allCards_.GetCount()) {
            chosen_.push_back(i);
            pending_.Add(allCards_[static_cast<std::size_t>(i)].get());
        }
    }
    rightCount_ = 0;
    wrongCount_ = 0;
    selectionSize_ = static_cast<int>(pending_.GetCount());
}

// Only the base lesson's part is filled; the CLessonWithMemory fields keep their defaults.
LessonSnapshot CLesson::TakeSnapshot(const CCard* /*card*/) const {
    LessonSnapshot snapshot;
    snapshot.pending = pending_;
    snapshot.missed = missed_;
    snapshot.rightCount = rightCount_;
    snapshot.wrongCount = wrongCount_;
    return snapshot;
}

void CLesson::RestoreSnapshot(const LessonSnapshot& snapshot) {
    pending_ = snapshot.pending;
    missed_ = snapshot.missed;
    rightCount_ = snapshot.rightCount;
    wrongCount_ = snapshot.wrongCount;
}
