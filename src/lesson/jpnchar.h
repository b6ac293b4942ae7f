#pragma once
// JpnChar: one lesson character, a fixed cell of two bytes as they stand in the
// lesson file (lead and trail byte), or 0x00 followed by the byte of a
// single-byte character. Its code is first * 256 + second; stroke data and
// glyphs are looked up by it.

#include <cstdint>

#include "common/ptrarray.h"

struct JpnChar {
    std::uint8_t first = 0;
    std::uint8_t second = 0;

    static constexpr JpnChar Single(std::uint8_t b) { return JpnChar{0, b}; }
    static constexpr JpnChar Double(std::uint8_t b1, std::uint8_t b2) { return JpnChar{b1, b2}; }

    constexpr bool IsSingleByte() const { return first == 0; }
    constexpr std::uint16_t Code() const {
        return static_cast<std::uint16_t>(first * 256 + second);
    }
    friend constexpr bool operator==(JpnChar a, JpnChar b) {
        return a.first == b.first && a.second == b.second;
    }
};

// A row of cells (a card's characters or reading).
using JpnCharList = CPtrArray<JpnChar>;
