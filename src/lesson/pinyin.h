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

std::u32string ToneMarksToNumbers(std::u32string_view reading);
