/*
 * Solves the square assignment problem with row and column potentials: each row in turn is added
 * by a Dijkstra-like search over reduced costs for the cheapest augmenting path, and the
 * potentials are shifted so reduced costs on the matching stay zero. The 1-based arrays p and way
 * record the matching and the path, and are turned into a 0-based row-to-column vector at the end.
 * For cost {{4,1},{2,3}} the result is {1,0}, total 3 rather than 7.
 */
#include "strokeassignment.h"

#include <limits>

std::vector<int> MinCostAssignment(const std::vector<std::vector<double>>& cost) {
    // Potentials u (rows) and v (columns); p[j] is the row on column j, with
    // column 0 a free slot that the row being placed starts on. 1-based.
    const std::size_t n = cost.size();
    const double kInfinity = std::numeric_limits<double>::infinity();
    std::vector<double> u(n + 1, 0), v(n + 1, 0);
    std::vector<std::size_t> p(n + 1, 0), way(n + 1, 0);
    for (std::size_t i = 1; i <= n; ++i) {
        // The new row i sits on the virtual column 0 while a free real column is sought for it.
        p[0] = i;
        std::size_t j0 = 0;
        std::vector<double> minv(n + 1, kInfinity);
        std::vector<bool> used(n + 1, false);
        do {
            used[j0] = true;
            const std::size_t i0 = p[j0];
            double delta = kInfinity;
            std::size_t j1 = 0;
            for (std::size_t j = 1; j <= n; ++j) {
                if (used[j]) {
                    continue;
                }
                // Reduced cost of moving from row i0 to column j; minv[j] keeps the least over the
                // rows reached so far, and way[j] keeps the column it was reached from.
                const double reduced = cost[i0 - 1][j - 1] - u[i0] - v[j];
                if (reduced < minv[j]) {
                    minv[j] = reduced;
                    way[j] = j0;
                }
                if (minv[j] < delta) {
                    delta = minv[j];
                    j1 = j;
                }
            }
            // Shifting by delta keeps every reduced cost on the tree non-negative and makes column
            // j1 reachable at zero reduced cost.
            for (std::size_t j = 0; j <= n; ++j) {
                if (used[j]) {
                    u[p[j]] += delta;
                    v[j] -= delta;
                } else {
                    minv[j] -= delta;
                }
            }
            j0 = j1;
        } while (p[j0] != 0);
        do {
            const std::size_t j1 = way[j0];
            p[j0] = p[j1];
            j0 = j1;
        } while (j0 != 0);
    }
    // Columns with p[j] == 0 cannot remain once every row is placed; the check only guards the
    // conversion.
    std::vector<int> column(n, 0);
    for (std::size_t j = 1; j <= n; ++j) {
        if (p[j] != 0) {
            column[p[j] - 1] = static_cast<int>(j - 1);
        }
    }
    return column;
}
