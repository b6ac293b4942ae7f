/*
 * Turns an answer and its per-character stroke grades into a rating. RateUnaided takes the key's
 * rating, or Again, or Good or Hard from the strokes, and RateAnswer then caps the result at Hard
 * when a hint was shown.
 */
#include "study/answerrating.h"

#include <algorithm>

bool CharacterStrokesAreHard(const CharacterStrokeCounts& counts) {
    // For 12 strokes the threshold is max(2, 12 / 5) = 2 blue strokes; for 20 strokes it is four.
    return counts.red > 0 || counts.missing > 0 || counts.blue >= std::max(2, counts.strokes / 5);
}

namespace {

Rating RateUnaided(const Answer& answer, const std::vector<CharacterStrokeCounts>& strokes) {
    if (answer.key) {
        return *answer.key;
    }
    if (!answer.right) {
        return Rating::kAgain;
    }
    const bool drawn = std::any_of(strokes.begin(), strokes.end(),
                                   [](const auto& c) { return c.black + c.blue + c.red > 0; });
    if (drawn && std::any_of(strokes.begin(), strokes.end(), CharacterStrokesAreHard)) {
        return Rating::kHard;
    }
    return Rating::kGood;
}

}  // namespace

Rating RateAnswer(const Answer& answer, const std::vector<CharacterStrokeCounts>& strokes,
                  bool hintShown) {
    const Rating rating = RateUnaided(answer, strokes);
    // A card recalled with help was not recalled well.
    if (hintShown && rating != Rating::kAgain) {
        return Rating::kHard;
    }
    return rating;
}
