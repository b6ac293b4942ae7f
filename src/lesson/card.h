#pragma once
// CCard: one card of a lesson. Built once by ReadCard; afterwards only
// characterFlags change (MarkStrokeFlags sets bit 0 for stroke-order data and
// bit 1 for feedback data).

#include <cstdint>
#include <functional>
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

// The three fields of a card, in the order they are read.
enum class CardField { kNone, kCharacters, kReading, kMeaning };

// What ReadCard saw, for lesson linting; reading a card never depends on it.
struct CardReadReport {
    CardField incomplete = CardField::kNone;  // the first field that failed
    std::int64_t fieldEnd = -1;               // stream position where that field stopped
    bool noCharacter = false;    // it stopped at no character (end of file or a rejected byte)
    bool readingOpened = false;  // a '[' (or a double-byte character) began the reading
    bool readingClosed = false;  // the reading ended at ']'
};

// Reads one card; the result is valid or not (see card.cpp for the syntax).
// `separator` is the cell that a '/' in the reading becomes.
std::unique_ptr<CCard> ReadCard(JpnInputStream& stream, JpnChar separator);
std::unique_ptr<CCard> ReadCard(JpnInputStream& stream, JpnChar separator, CardReadReport* report);

// Where reading cards stopped: the position at which the first invalid card
// began and what that card lacked.
struct CardStop {
    std::int64_t cardStart = 0;
    CardReadReport report;
};

// Reads cards until one is invalid, handing every valid card to `take` in file
// order; the invalid card is destroyed.
CardStop ReadCardsUntilInvalid(JpnInputStream& stream, JpnChar separator,
                               const std::function<void(std::unique_ptr<CCard>)>& take);
