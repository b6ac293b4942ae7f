#pragma once
// The hint after misses: which expected stroke of a card the canvas shows
// faintly, and its outline.
//
// CStrokeHintCounter is fed the grade of every stroke drawn for the card on
// screen, by its place k on the canvas (stroke k is graded against the card's
// expected stroke k, grading.h). After `threshold` strokes in a row graded red
// (Incorrect or Reversed) for the same k, stroke k is hinted, until a stroke
// is drawn for it or for a later one (graded at place k or after). Any other
// grade, or a red one at another place, starts the row again. A hint can also be asked for at once
// (the "Show the next stroke" command). A new card forgets everything.
// Threshold 0 never hints by itself.

#include <optional>
#include <string>
#include <vector>

#include "common/searchpath.h"
#include "lesson/jpnchar.h"
#include "lesson/lessontype.h"
#include "strokes/cell.h"
#include "strokes/grading.h"

class CStrokeHintCounter {
  public:
    static constexpr int kDefaultThreshold = 3;

    explicit CStrokeHintCounter(int threshold = kDefaultThreshold) : threshold_(threshold) {}

    // Red strokes in a row that show the hint; 0 (or less): never.
    void SetThreshold(int threshold) { threshold_ = threshold; }
    int Threshold() const { return threshold_; }

    // A new card: no row, no hint.
    void NewCard();
    // Stroke `k` was drawn and graded.
    void StrokeGraded(int k, StrokeGrade grade);
    // The hint for stroke `k` now (the next stroke: k = strokes on the canvas).
    void HintNow(int k);

    // The stroke hinted now, if any.
    std::optional<int> HintedStroke() const { return hinted_; }

  private:
    int threshold_;
    int runStroke_ = -1;  // the place of the red strokes in a row
    int run_ = 0;
    std::optional<int> hinted_;
};

// Where a stroke of a card is and how it goes: the card's stroke `place`
// (from 0, over all its characters; the canvas's stroke drawn for it), which
// is stroke `stroke` of character `character` of `characters`, as cells of
// the large stroke data's grid (strokeformat::kLargeGrid squared).
struct StrokeOutline {
    int place = 0;
    int character = 0;
    int characters = 1;
    int stroke = 0;
    std::vector<CCell> cells;
    bool operator==(const StrokeOutline&) const = default;
};

// The bare file names of the data sets a hint reads along the search path.
struct StrokeHintData {
    std::string feedbackIndex;  // the strokes of each character (as grading counts them)
    std::string feedbackData;
    std::string largeIndex;  // the outlines
    std::string largeData;
};

// The outline of the card's expected stroke `k` (0-based over all its
// characters, cells of a lesson of type `lessonType`), found as grading finds
// the expected stroke: the characters' stroke counts from the feedback data,
// in order. nullopt when k lies past the last stroke, a character before it
// has no feedback data, or its character has no large stroke data for that
// stroke. The files are found along `path`.
std::optional<StrokeOutline> FindStrokeOutline(int k, const JpnCharList& characters,
                                               LessonType lessonType, const StrokeHintData& data,
                                               const SearchPath& path);
