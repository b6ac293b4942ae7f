#pragma once
// A card's reading as the text a speech synthesizer (espeak-ng) says, and
// the voice it says it with.
//
// Mandarin (Big5 and GB lessons), voice "cmn-latn-pinyin", which reads
// numbered pinyin with its tone contours: the reading becomes numbered
// syllables in lower case separated by single spaces, "xue2 sheng1":
// - only the first of several readings counts (they are separated by '/', or
//   by ';' as the lesson reader stores the '/' of a reading);
// - notes in brackets ( ), [ ], { }, （ ）, 【 】 are left out;
// - Zhuyin becomes pinyin (zhuyin.h), tone marks become digits (pinyin.h),
//   syllables written together are cut apart;
// - u-umlaut is 'v' after l and n ("lv4", "nve4") and 'u' after j, q, x, y
//   ("ju2"), as the voice reads it;
// - an erhua ending ("r5" after a syllable, "huar4", "dian3r") is an 'r'
//   after the tone digit: "hua4r";
// - a lower-case syllable without a tone is neutral ("ma" -> "ma5");
// - every other word (Latin words, "OK", "MP3", a tone digit 0 or 6-9) is left
//   out, and so is everything that is no letter or digit.
// The text therefore holds only the letters a-z, the digits 1-5 and spaces.
//
// Japanese (the EUC, JIS and Shift-JIS types), voice "ja", and Korean
// (EUC-KR), voice "ko": the first reading without its notes is said when it
// is kana (or hangul) alone, with spaces and punctuation as spaces between
// them; a reading with anything else (romaji, kanji, digits) is not said.
// The text then holds only kana (or hangul) and spaces.

#include <optional>
#include <string>
#include <string_view>

#include "lesson/lessontype.h"

// espeak-ng's voices.
inline constexpr const char* kMandarinVoice = "cmn-latn-pinyin";
inline constexpr const char* kJapaneseVoice = "ja";
inline constexpr const char* kKoreanVoice = "ko";

struct SpokenReading {
    std::string voice;  // one of the voices above
    std::string text;   // UTF-8, never empty
    bool operator==(const SpokenReading&) const = default;
};

// What is said for `reading` (UTF-8, as CellsToUtf8 gives a card's reading) of
// a lesson of type `lessonType`; nullopt when nothing of it can be said.
// Invalid UTF-8 says nothing.
std::optional<SpokenReading> SpokenReadingFor(std::string_view reading, LessonType lessonType);

// The Mandarin text of a reading (see above); empty when nothing is left.
std::string MandarinSpokenText(std::u32string_view reading);
