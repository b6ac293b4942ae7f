#pragma once
// A stroke as the canvas records it: the points in client pixels, y growing
// downwards. The first point is where the button went down, then one point per
// move with the button held.

#include <vector>

struct StrokePoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const StrokePoint&, const StrokePoint&) = default;
};

using Stroke = std::vector<StrokePoint>;
