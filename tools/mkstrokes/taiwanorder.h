#pragma once
// Putting a character's strokes of the mainland source into Taiwan (Ministry of
// Education) order by the stroke types of Taiwan's national character database:
// each stroke gets a type, and the strokes are then taken in the order of the
// database's type sequence, strokes of one type in their existing relative
// order (which gives the heart radical, 必 and 里 their Taiwan order).
//
// The types are given by the cheapest assignment of the sequence's types to
// the strokes (stroketype.h costs), plus a small cost for each place a stroke
// would move, so that among near ties the order changes least. When the stroke
// counts differ, or some stroke would get a type it plainly does not have (the
// two forms of the character differ), the strokes stay as they are.

#include <vector>

#include "strokegeometry.h"
#include "stroketype.h"

enum class TaiwanOrderOutcome {
    kReordered,       // the order changed
    kAlreadyInOrder,  // the types fit the order as it is
    kCountDiffers,    // kept: the sequence has another number of strokes
    kTypesDiffer,     // kept: the types do not match as a set
};

// The cost per place a stroke moves, in the units of StrokeTypeCosts.
inline constexpr double kMoveCost = 4;
// The highest cost of any stroke's type in an accepted assignment.
inline constexpr double kWorstAcceptedCost = 20;

struct TaiwanOrder {
    TaiwanOrderOutcome outcome = TaiwanOrderOutcome::kAlreadyInOrder;
    // order[k]: the index among the given medians of the k-th stroke to draw;
    // 0, 1, 2, ... when kept.
    std::vector<int> order;
};

TaiwanOrder OrderByStrokeTypes(const std::vector<Polyline>& medians,
                               const std::vector<StrokeType>& types);

// The medians in the given order.
std::vector<Polyline> Reordered(const std::vector<Polyline>& medians,
                                const std::vector<int>& order);

// Pairs the strokes of two drawings of one character with the same number of
// strokes (same coordinates): result[k] is the index in `from` of the stroke
// that is stroke k of `to`, choosing the pairing with the least total distance
// between the paired medians. Empty when the counts differ.
std::vector<int> MatchStrokes(const std::vector<Polyline>& from, const std::vector<Polyline>& to);
