#pragma once
// The five stroke types of Taiwan's national character database (CNS 11643),
// and how well a median of the stroke source fits each of them.
//
// The database gives each character's stroke order as a run of type digits:
// 1 horizontal (a rising stroke too), 2 vertical, 3 left-falling, 4 dot or
// right-falling, 5 turning (any bend or hook). The medians come from a
// mainland source in Kai style, where a stroke can fit two types (a short
// near-vertical stroke is a vertical or a dot; a steep rising stroke a
// horizontal or a dot), so the classifier gives a cost for every type rather
// than one answer, and the caller lets the character's type sequence decide
// between near ties (taiwanorder.h).

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "strokegeometry.h"

enum class StrokeType {
    kHorizontal = 1,
    kVertical = 2,
    kLeftFalling = 3,
    kDotOrRightFalling = 4,
    kTurning = 5,
};

inline constexpr int kStrokeTypeCount = 5;

// The types of a digit run such as "4245134"; nullopt when a character is not
// a digit 1-5 or the run is empty.
std::optional<std::vector<StrokeType>> ParseStrokeTypes(std::string_view digits);

// Each type's cost for a median (design coordinates, y up, as the source has
// them), indexed by type - 1: 0 where the stroke looks like that type, growing
// by 2 a degree by which its direction falls outside the type's directions, by
// 2 a degree of bend beyond a gentle curve for the straight types, and by 2 a
// degree by which a turning stroke's sharpest bend falls short of 50 degrees.
std::array<double, kStrokeTypeCount> StrokeTypeCosts(const Polyline& median);

// The cheapest type of a median.
StrokeType ClassifyStroke(const Polyline& median);
