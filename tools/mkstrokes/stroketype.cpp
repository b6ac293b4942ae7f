#include "stroketype.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Features are measured on the median in screen coordinates (y down), resampled
// every kStep design units; directions are degrees clockwise from "right".
constexpr double kStep = 10;
constexpr double kBendWindow = 60;    // the legs compared at each point of a bend
constexpr double kLeadIn = 60;        // the pen's entry, where no bend is looked for
constexpr double kShortestHook = 40;  // the shortest outgoing leg of a bend
constexpr double kMainLeadIn = 40;    // left out of the main direction
constexpr double kCostPerDegree = 2;

double Direction(const PointF& from, const PointF& to) {
    return std::atan2(to.y - from.y, to.x - from.x) * 180 / std::numbers::pi;
}

double Distance(const PointF& a, const PointF& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The angle between two directions, 0-180 degrees.
double Between(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

// How far direction `a` lies outside the sector from `low` clockwise to `high`
// (degrees, low < high); 0 inside.
double OutsideSector(double a, double low, double high) {
    double from = std::fmod(a - low, 360.0);
    if (from < 0) {
        from += 360;
    }
    const double width = high - low;
    return from <= width ? 0 : std::min(from - width, 360 - from);
}

struct Features {
    double bend = 0;          // the sharpest change of direction, degrees
    double direction = 0;     // from after the lead-in to the end
    double endDirection = 0;  // of the last third
    double chord = 0;         // first to last point
};

Features Measure(const Polyline& median) {
    const Polyline s = Resample(ToScreen(median), kStep);
    const std::size_t n = s.size();  // at least 2
    Features f;
    // A bend: the directions of the legs before and after a point differ.
    const std::size_t w = static_cast<std::size_t>(std::lround(kBendWindow / kStep));
    const std::size_t lead = static_cast<std::size_t>(std::lround(kLeadIn / kStep));
    const std::size_t hook = static_cast<std::size_t>(std::lround(kShortestHook / kStep));
    for (std::size_t i = lead + w; i + hook < n; ++i) {
        const std::size_t j = std::min(n - 1, i + w);
        if (Distance(s[i - w], s[i]) > 0 && Distance(s[i], s[j]) > 0) {
            f.bend = std::max(f.bend, Between(Direction(s[i - w], s[i]), Direction(s[i], s[j])));
        }
    }
    double arc = 0;
    for (std::size_t i = 1; i < n; ++i) {
        arc += Distance(s[i - 1], s[i]);
    }
    const std::size_t mainLead = static_cast<std::size_t>(std::lround(kMainLeadIn / kStep));
    const PointF& start = arc > 3 * kMainLeadIn ? s[std::min(n - 1, mainLead)] : s[0];
    f.direction =
        Distance(start, s.back()) > 0 ? Direction(start, s.back()) : Direction(s.front(), s.back());
    const PointF& lastThird = s[n * 2 / 3];
    f.endDirection =
        n > 3 && Distance(lastThird, s.back()) > 0 ? Direction(lastThird, s.back()) : f.direction;
    f.chord = Distance(s.front(), s.back());
    return f;
}

}  // namespace

std::optional<std::vector<StrokeType>> ParseStrokeTypes(std::string_view digits) {
    std::vector<StrokeType> types;
    for (const char c : digits) {
        if (c < '1' || c > '5') {
            return std::nullopt;
        }
        types.push_back(static_cast<StrokeType>(c - '0'));
    }
    if (types.empty()) {
        return std::nullopt;
    }
    return types;
}

std::array<double, kStrokeTypeCount> StrokeTypeCosts(const Polyline& median) {
    const Features f = Measure(median);
    const double a = f.direction;
    const double length = f.chord;
    const auto sector = [a](double low, double high) {
        return kCostPerDegree * OutsideSector(a, low, high);
    };
    // Horizontal: level or rising; a long stroke may rise more steeply.
    double horizontal = sector(-40, 12);
    if (length >= 280) {
        horizontal = std::min(horizontal, sector(-55, 12));
    }
    // Vertical: Kai verticals lean to the right; one whose end swings left is
    // becoming a left-falling stroke.
    const double vertical =
        (length < 100 ? sector(75, 100) : sector(58, 104)) + std::max(0.0, f.endDirection - 118);
    // Left-falling: down and to the left, or straight down ending to the left.
    double leftFalling = sector(103, 215);
    if (a >= 93 && a <= 103 && f.endDirection >= 118) {
        leftFalling = 0;
    }
    // A short stroke that falls nearly straight and ends straight down is a
    // dot or a vertical (the left stroke of 雨), not a left-falling one.
    if (length < 260 && a < 115 && f.endDirection < 112) {
        leftFalling += kCostPerDegree * 15;
    }
    // Dot or right-falling: down and to the right; a short stroke may also be
    // a steep dot, a dot leaning left, or a rising dot (the water radical's).
    double dot = sector(12, 58);
    if (length < 110) {
        dot = std::min(dot, sector(12, 75));
    }
    if (length < 260) {
        dot = std::min(dot, sector(90, 125));
    }
    dot = std::min(dot, sector(-85, -50));
    if (length < 320) {
        dot = std::min(dot, sector(-85, -40));
    }
    const double bent = kCostPerDegree * std::max(0.0, f.bend - 25);
    return {horizontal + bent, vertical + bent, leftFalling + bent, dot + bent,
            kCostPerDegree * std::max(0.0, 50 - f.bend)};
}

StrokeType ClassifyStroke(const Polyline& median) {
    const std::array<double, kStrokeTypeCount> costs = StrokeTypeCosts(median);
    return static_cast<StrokeType>(std::min_element(costs.begin(), costs.end()) - costs.begin() +
                                   1);
}
