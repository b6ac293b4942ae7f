#pragma once
// The cheapest one-to-one assignment of rows to columns of a square cost
// matrix (the Hungarian method, O(n^3)). Used to give strokes their types and
// to pair the strokes of two drawings of one character.

#include <vector>

// cost[i][j]: the cost of giving row i column j; every row has cost.size()
// entries. The result gives each row its column; empty for an empty matrix.
std::vector<int> MinCostAssignment(const std::vector<std::vector<double>>& cost);
