#pragma once
// Zhuyin (Bopomofo), the reading taught in Taiwan, from numbered pinyin by
// rule: "xue2 sheng1" -> "ㄒㄩㄝˊ ㄕㄥ", "lu:4" -> "ㄌㄩˋ", "yi1 dian3 r5" ->
// "ㄧ ㄉㄧㄢˇ ㄦ". The letters follow the pinyin they are given, syllable by
// syllable; which pronunciation that is (Taiwan's or the mainland's, where the
// two differ, as 期 qi2 and qi1) is the caller's choice: taldoru-tool make
// gives Taiwan's readings where CC-CEDICT notes them (lesson/lessonmaker.h).
//
// Each syllable becomes its initial and its final in Bopomofo letters. The
// first tone has no mark, the second to fourth get ˊ ˇ ˋ after the letters,
// the neutral tone (5) gets ˙ before them. zhi, chi, shi, ri, zi, ci, si are
// their initial alone; u after j, q, x and y is u-umlaut; "r" after a
// syllable (erhua) is ㄦ without a mark, and a syllable written with its
// erhua ending ("huar4") gets ㄦ after its tone mark.

#include <string>
#include <string_view>
#include <vector>

// One syllable (letters, "u:" or 'v' for u-umlaut, any letter case) with its
// tone 1-5; empty when it is no pinyin syllable. `first`: it begins the
// reading (a lone "r" is then no erhua ending).
std::u32string SyllableToZhuyin(std::string_view letters, int tone, bool first = true);

struct ZhuyinReading {
    std::u32string text;
    // The pieces that look like numbered pinyin (letters then a digit) yet are
    // no syllable with a tone 1-5; they stay as they were.
    std::vector<std::string> unconverted;
};

// A reading of numbered pinyin syllables separated by spaces (and '/' between
// alternatives): every syllable with its tone digit becomes Zhuyin; other
// pieces (Latin letters, punctuation) stay as they are.
ZhuyinReading PinyinToZhuyin(std::u32string_view reading);

// The Bopomofo tone marks in tone order: ˉ (not written), ˊ, ˇ, ˋ, ˙.
inline constexpr char32_t kZhuyinToneMarks[5] = {0x02C9, 0x02CA, 0x02C7, 0x02CB, 0x02D9};
