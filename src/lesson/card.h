#pragma once
// CCard: one card of a lesson. Built once by ReadCard; afterwards only
// characterFlags change (MarkStrokeFlags sets bit 0 for stroke-order data and
// bit 1 for feedback data).

#include <cstdint>
#include <memory>
#include <string>

#include "common/ptrarray.h"
#include "lesson/jpnchar.h"
#include "lesson/jpninputstream.h"

// Flag bits of characterFlags.
constexpr std::uint8_t kFlagStrokeData = 1;
constexpr std::uint8_t kFlagFeedbackData = 2;

struct CCard {
    std::u16string meaning;
    JpnCharList reading;
    JpnCharList characters;     // double-byte characters only
    CByteArray readingFlags;    // one byte per reading cell, always 3
    CByteArray characterFlags;  // one byte per character cell, 0 when read
    int valid = 0;              // 1 when all three fields were read
};

// Reads one card; the result is valid or not (see card.cpp for the syntax).
std::unique_ptr<CCard> ReadCard(JpnInputStream& stream, JpnChar separator);
