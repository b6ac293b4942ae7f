#pragma once
// The rating an answer gives, from the button (or key) and from how the
// strokes drawn for the card were graded. A pure function: the same answer
// and the same strokes always rate the same.
//
// Wrong is Again. Right is Good, or Hard when any character of the word had a
// stroke graded red (Incorrect or Reversed) or missing, or at least
// max(2, strokes / 5) strokes graded blue: the word takes its worst character.
// No strokes drawn, or no feedback data for the card, is Good. A key 1-4
// answers Again, Hard, Good or Easy as it stands. A card answered after a
// stroke hint was shown is Hard at best: Again stays Again, anything better
// becomes Hard.

#include <optional>
#include <vector>

#include "strokes/grading.h"
#include "study/fsrs.h"

// How the learner answered: the Right or Wrong button (or the down arrow
// for Right), or a key 1-4.
struct Answer {
    bool right = true;
    // The key's rating; none for the buttons.
    std::optional<Rating> key;

    static Answer Right() { return {true, std::nullopt}; }
    static Answer Wrong() { return {false, std::nullopt}; }
    // Key 1 counts as Wrong for the lesson's weights, 2-4 as Right.
    static Answer Key(Rating rating) { return {rating != Rating::kAgain, rating}; }
};

// Whether one character's strokes make a right answer Hard.
bool CharacterStrokesAreHard(const CharacterStrokeCounts& counts);

// The rating of the answer, given the strokes counted per character
// (CountCardStrokes; empty when nothing could be graded) and whether a stroke
// hint was shown for the card.
Rating RateAnswer(const Answer& answer, const std::vector<CharacterStrokeCounts>& strokes,
                  bool hintShown);
