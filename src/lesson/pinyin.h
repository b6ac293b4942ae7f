#pragma once
// Pinyin readings with tone marks as the lesson form with tone numbers:
// "zhōng guó" -> "zhong1 guo2", "Zhōngguó" -> "Zhong1guo2", "lǜ" -> "lu:4".
//
// Only words (runs of Latin letters) that carry a tone mark change: each is cut
// into pinyin syllables, every syllable loses its mark and gets its tone
// number after it (5 for an unmarked syllable in a marked word, "māma" ->
// "ma1ma5"). A marked word that is no run of syllables gets the number after
// the marked vowel with the vowels and final n, ng or r that follow it. The
// marks may be precomposed or combining (U+0304, U+0301, U+030C, U+0300);
// 'ü' (either form) becomes "u:" everywhere. Everything else stays as it is:
// readings with tone numbers, kana, hangul, spaces and punctuation.

#include <string>
#include <string_view>
#include <vector>

std::u32string ToneMarksToNumbers(std::u32string_view reading);

// Numbered pinyin written without spaces, cut into its syllables:
// "xue2sheng1" -> "xue2 sheng1", "nu:3er2" -> "nu:3 er2". A run of letters,
// ':' and digits is cut only when each piece is a pinyin syllable followed by
// its tone digit 1-5 (an erhua "r5" after the first); anything else stays.
std::u32string SplitNumberedPinyin(std::u32string_view reading);

// Whether `syllable` (lower case, 'v' or "u:" for u-umlaut, no tone) is one of
// Standard Mandarin's; a lone "r", the erhua ending, only when it is not
// `first` in its word.
bool IsPinyinSyllable(std::string_view syllable, bool first);

// Every syllable of Standard Mandarin (lower case, 'v' for u-umlaut, no tone),
// sorted; the table IsPinyinSyllable looks in. Built once, kept for the run.
const std::vector<std::string_view>& PinyinSyllables();
