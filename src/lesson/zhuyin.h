#pragma once
// Zhuyin (Bopomofo), the reading taught in Taiwan, from numbered pinyin by
// rule: "xue2 sheng1" -> "ㄒㄩㄝˊ ㄕㄥ", "lu:4" -> "ㄌㄩˋ", "yi1 dian3 r5" ->
// "ㄧ ㄉㄧㄢˇ ㄦ".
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

// Zhuyin in a reading as numbered pinyin, the lesson form: "ㄒㄩㄝˊ ㄕㄥ" ->
// "xue2 sheng1", "ㄓㄨㄥㄍㄨㄛˊ" -> "zhong1 guo2", "˙ㄇㄚ" -> "ma5", "ㄌㄩˋ" ->
// "lu:4", "ㄏㄨㄚˋㄦ" -> "hua4 r5".
//
// A run of Bopomofo letters and tone marks is cut into syllables (the fewest
// the letters allow); a tone mark after a syllable gives its tone 2-4 (ˉ 1),
// none gives 1, and the neutral-tone dot before a syllable gives 5 (after the
// last one, too, when that one has no mark). ㄦ without a mark right after a
// syllable (or after it and spaces) is its erhua ending, written "r5". The
// syllables are written with spaces between them and between them and
// letters or digits beside them; a run that is no syllables stays as it
// stands, and so does everything that is not Zhuyin.
std::u32string ZhuyinToPinyin(std::u32string_view reading);

// For each character of `text`, whether a line may break before it: anywhere
// but inside a Zhuyin syllable, that is between its letters, before its tone
// mark or erhua ending and after its neutral-tone dot. (A run that is no
// syllables keeps only its tone marks with the letters before them and its
// dots with the letters after them.)
std::vector<bool> ZhuyinLineBreaks(std::u32string_view text);

// Whether `c` is a Bopomofo letter (U+3105-U+312F) or one of the five tone
// marks.
bool IsZhuyin(char32_t c);

// The Bopomofo tone marks in tone order: ˉ (not written), ˊ, ˇ, ˋ, ˙.
inline constexpr char32_t kZhuyinToneMarks[5] = {0x02C9, 0x02CA, 0x02C7, 0x02CB, 0x02D9};
