#pragma once
// CCell: one grid cell of stroke data, column x and row y (row 0 at the top).

#include <cstdint>

struct CCell {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const CCell&, const CCell&) = default;
};
