/*
 * Tracks runs of red grades at one stroke place to decide when to hint. It also finds the
 * large-data outline of a card's k-th expected stroke by walking the characters' feedback stroke
 * counts.
 */
#include "strokes/strokehint.h"

#include "strokes/datafile.h"
#include "strokes/feedbackrecord.h"
#include "strokes/storablestrokelist.h"
#include "strokes/strokekey.h"

void CStrokeHintCounter::NewCard() {
    runStroke_ = -1;
    run_ = 0;
    hinted_.reset();
}

void CStrokeHintCounter::StrokeGraded(int k, StrokeGrade grade) {
    if (hinted_ && k >= *hinted_) {
        hinted_.reset();  // a stroke was drawn for it, or the learner went on
    }
    if (grade != StrokeGrade::kIncorrect && grade != StrokeGrade::kReversed) {
        run_ = 0;
        return;
    }
    // With threshold 3, three red grades at k = 2 set the hint to 2 and restart the count; a red
    // grade at another place starts a new run of 1.
    run_ = runStroke_ == k ? run_ + 1 : 1;
    runStroke_ = k;
    if (threshold_ > 0 && run_ >= threshold_) {
        hinted_ = k;
        run_ = 0;
    }
}

void CStrokeHintCounter::HintNow(int k) {
    if (k >= 0) {
        hinted_ = k;
    }
}

std::optional<StrokeOutline> FindStrokeOutline(int k, const JpnCharList& characters,
                                               LessonType lessonType, const StrokeHintData& data,
                                               const SearchPath& path) {
    if (k < 0) {
        return std::nullopt;
    }
    int n = k;
    for (std::size_t i = 0; i < characters.GetCount(); ++i) {
        const std::optional<std::uint32_t> key = StrokeKeyFor(characters[i], lessonType);
        const std::optional<int> count =
            key ? FindFeedbackStrokeCount(*key, data.feedbackIndex, data.feedbackData, path)
                : std::nullopt;
        if (!count) {
            return std::nullopt;  // grading stops here too
        }
        // Example: with stroke counts 4 and 6 and k = 5, the first character is skipped (n becomes
        // 1) and stroke 1 of the second is picked.
        if (n >= *count) {
            n -= *count;
            continue;
        }
        const std::optional<std::uint32_t> offset = FindIndexRecord(data.largeIndex, *key, path);
        if (!offset) {
            return std::nullopt;
        }
        Result<CFile> file = OpenDataFile(data.largeData, path);
        if (!file || !file->Seek(*offset)) {
            return std::nullopt;
        }
        CStorableStrokeList strokes;
        // Large data are stored as wide cells. The bounds check below rejects a place beyond the
        // strokes actually read.
        strokes.Read(*file, false);
        if (static_cast<std::size_t>(n) >= strokes.GetCount()) {
            return std::nullopt;
        }
        StrokeOutline outline{
            k, static_cast<int>(i), static_cast<int>(characters.GetCount()), n, {}};
        for (const CCell& cell : strokes[static_cast<std::size_t>(n)]) {
            outline.cells.push_back(cell);
        }
        return outline;
    }
    return std::nullopt;
}
