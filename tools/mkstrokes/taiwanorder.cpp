/*
 * Reorders a character's strokes to follow a stroke-type sequence, and pairs the strokes of two
 * drawings by shape. OrderByStrokeTypes gives each stroke a type through a cost matrix and
 * MinCostAssignment. It rejects the result if any stroke's type fits poorly, then fills each
 * sequence position with the next stroke of its type. Reordered applies such an order.
 * MatchStrokes builds a distance matrix from evenly spaced samples of each median and solves the
 * same assignment problem.
 */
#include "taiwanorder.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>

#include "strokeassignment.h"

TaiwanOrder OrderByStrokeTypes(const std::vector<Polyline>& medians,
                               const std::vector<StrokeType>& types) {
    const std::size_t n = medians.size();
    TaiwanOrder result;
    // The identity order is filled in first, so every early return leaves the strokes as they are.
    for (std::size_t i = 0; i < n; ++i) {
        result.order.push_back(static_cast<int>(i));
    }
    if (types.size() != n) {
        result.outcome = TaiwanOrderOutcome::kCountDiffers;
        return result;
    }
    std::vector<std::array<double, kStrokeTypeCount>> costs;
    for (const Polyline& m : medians) {
        costs.push_back(StrokeTypeCosts(m));
    }
    const auto typeCost = [&costs](std::size_t stroke, StrokeType type) {
        return costs[stroke][static_cast<std::size_t>(type) - 1];
    };
    // Stroke i placed at position j of the sequence takes the type types[j].
    std::vector<std::vector<double>> cost(n, std::vector<double>(n));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            // Moving a stroke costs kMoveCost per place. For example, a stroke whose type cost is
            // 0 at position 3 but 6 at its own position 1 costs 0 + 8 = 8 there against 6 + 0 = 6
            // at home, so it stays.
            cost[i][j] = typeCost(i, types[j]) +
                         kMoveCost * std::abs(static_cast<int>(i) - static_cast<int>(j));
        }
    }
    const std::vector<int> place = MinCostAssignment(cost);
    std::vector<StrokeType> typeOf(n);
    for (std::size_t i = 0; i < n; ++i) {
        typeOf[i] = types[static_cast<std::size_t>(place[i])];
        // Only the type cost is checked, not the move cost. At 2 per degree, a limit of 20 allows
        // a direction about 10 degrees outside the type's sector.
        if (typeCost(i, typeOf[i]) > kWorstAcceptedCost) {
            result.outcome = TaiwanOrderOutcome::kTypesDiffer;
            return result;
        }
    }
    // Each position takes the next stroke of its type, in the strokes' order.
    std::map<StrokeType, std::vector<int>> byType;
    for (std::size_t i = 0; i < n; ++i) {
        byType[typeOf[i]].push_back(static_cast<int>(i));
    }
    std::map<StrokeType, std::size_t> taken;
    for (std::size_t j = 0; j < n; ++j) {
        // Only the assigned types are used, not the positions in place. For example, strokes typed
        // [1,2,1] against the sequence [2,1,1] give byType {1:[0,2], 2:[1]} and the order [1,0,2].
        // The indexing relies on each type having as many strokes as positions in the sequence.
        result.order[j] = byType[types[j]][taken[types[j]]++];
    }
    bool moved = false;
    for (std::size_t j = 0; j < n; ++j) {
        moved = moved || result.order[j] != static_cast<int>(j);
    }
    result.outcome = moved ? TaiwanOrderOutcome::kReordered : TaiwanOrderOutcome::kAlreadyInOrder;
    return result;
}

std::vector<Polyline> Reordered(const std::vector<Polyline>& medians,
                                const std::vector<int>& order) {
    std::vector<Polyline> out;
    out.reserve(order.size());
    // Each index must be a valid index into medians.
    for (const int i : order) {
        out.push_back(medians[static_cast<std::size_t>(i)]);
    }
    return out;
}

namespace {

constexpr std::size_t kMatchPoints = 24;

// kMatchPoints points evenly along the median.
Polyline MatchSample(const Polyline& median) {
    const Polyline dense = Resample(median, 5);
    Polyline out;
    for (std::size_t i = 0; i < kMatchPoints; ++i) {
        // Spreads the picks evenly over the dense points. For example, with 47 points, at =
        // i·46/23 = 2i, so every other point is taken.
        const double at = static_cast<double>(i) * static_cast<double>(dense.size() - 1) /
                          static_cast<double>(kMatchPoints - 1);
        out.push_back(dense[static_cast<std::size_t>(std::lround(at))]);
    }
    return out;
}

}  // namespace

std::vector<int> MatchStrokes(const std::vector<Polyline>& from, const std::vector<Polyline>& to) {
    if (from.size() != to.size()) {
        return {};
    }
    std::vector<Polyline> a, b;
    for (const Polyline& m : from) {
        a.push_back(MatchSample(m));
    }
    for (const Polyline& m : to) {
        b.push_back(MatchSample(m));
    }
    // Rows: the strokes of `to`; columns: those of `from`.
    std::vector<std::vector<double>> cost(b.size(), std::vector<double>(a.size()));
    for (std::size_t k = 0; k < b.size(); ++k) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            double sum = 0;
            for (std::size_t p = 0; p < kMatchPoints; ++p) {
                // Points are compared by their position along the stroke, so a median drawn in the
                // opposite direction scores as distant even if it covers the same path.
                sum += std::hypot(b[k][p].x - a[i][p].x, b[k][p].y - a[i][p].y);
            }
            cost[k][i] = sum / kMatchPoints;
        }
    }
    return MinCostAssignment(cost);
}
