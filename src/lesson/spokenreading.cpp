#include "lesson/spokenreading.h"

#include <vector>

#include "common/codepage.h"
#include "lesson/lessontype.h"
#include "lesson/pinyin.h"
#include "lesson/zhuyin.h"

namespace {

// Full-width ASCII (U+FF01-U+FF5E) and the ideographic space as ASCII; the
// Latin alpha and script g of GB2312's pinyin letters as 'a' and 'g'.
char32_t Fold(char32_t c) {
    if (c >= 0xFF01 && c <= 0xFF5E) {
        return c - 0xFEE0;
    }
    switch (c) {
        case 0x3000:
            return U' ';
        case 0x0251:
            return U'a';
        case 0x0261:
            return U'g';
        default:
            return c;
    }
}

bool IsOpening(char32_t c) {
    return c == U'(' || c == U'[' || c == U'{' || c == 0x3010;  // 【
}

bool IsClosing(char32_t c) {
    return c == U')' || c == U']' || c == U'}' || c == 0x3011;  // 】
}

bool IsAlternativeSeparator(char32_t c) {
    return c == U'/' || c == U';';
}

// The reading folded, its notes (nested brackets too; an unclosed one runs
// to the end) replaced by spaces, cut into its alternatives.
std::vector<std::u32string> Alternatives(std::u32string_view reading) {
    std::vector<std::u32string> alternatives(1);
    int depth = 0;
    for (char32_t raw : reading) {
        const char32_t c = Fold(raw);
        if (IsOpening(c)) {
            ++depth;
        } else if (IsClosing(c)) {
            depth = depth > 0 ? depth - 1 : 0;
            alternatives.back() += U' ';
        } else if (depth > 0) {
            continue;
        } else if (IsAlternativeSeparator(c)) {
            alternatives.emplace_back();
        } else {
            alternatives.back() += c;
        }
    }
    return alternatives;
}

bool IsAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

char Lower(char32_t c) {
    return static_cast<char>(c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c);
}

// Letters and ':' of a syllable (lower case) as the voice reads them: 'v' for
// u-umlaut after l and n, 'u' after j, q, x and y.
std::string VoiceSpelling(const std::string& letters) {
    std::string s;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (letters[i] == 'u' && i + 1 < letters.size() && letters[i + 1] == ':') {
            s += 'v';
            ++i;
        } else if (letters[i] != ':') {
            s += letters[i];
        }
    }
    if (!s.empty() && (s[0] == 'j' || s[0] == 'q' || s[0] == 'x' || s[0] == 'y')) {
        for (char& c : s) {
            c = c == 'v' ? 'u' : c;
        }
    }
    return s;
}

// One word of letters, ':' and digits: letters each followed by at most one
// digit.
struct Piece {
    std::string letters;  // lower case
    bool lowerCase = true;
    int tone = 0;  // 0 for none
};

std::optional<std::vector<Piece>> Pieces(std::u32string_view word) {
    std::vector<Piece> pieces;
    std::size_t i = 0;
    while (i < word.size()) {
        Piece piece;
        for (; i < word.size() && !IsDigit(word[i]); ++i) {
            piece.letters += Lower(word[i]);
            piece.lowerCase = piece.lowerCase && !(word[i] >= U'A' && word[i] <= U'Z');
        }
        if (i < word.size()) {
            piece.tone = static_cast<int>(word[i++] - U'0');
            if (i < word.size() && IsDigit(word[i])) {
                return std::nullopt;  // a number, no tone
            }
        }
        if (piece.letters.empty()) {
            return std::nullopt;
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// Appends the syllables of one word to `syllables`; false (nothing appended)
// when the word is no reading. An erhua ending joins the syllable before it,
// which may stand in the word before.
bool AppendWord(std::u32string_view word, std::vector<std::string>& syllables) {
    const auto pieces = Pieces(word);
    if (!pieces) {
        return false;
    }
    std::vector<std::string> said = syllables;
    for (std::size_t p = 0; p < pieces->size(); ++p) {
        const Piece& piece = (*pieces)[p];
        const bool erhuaEnding = piece.letters == "r" && !said.empty() &&
                                 (piece.tone == 5 || (piece.tone == 0 && p > 0));
        if (erhuaEnding) {
            if (said.back().back() == 'r') {
                return false;  // a syllable has one erhua ending
            }
            said.back() += 'r';
            continue;
        }
        if (piece.tone == 0) {
            // A neutral syllable written without its tone, standing alone.
            if (!piece.lowerCase || pieces->size() != 1 || !IsPinyinSyllable(piece.letters, true)) {
                return false;
            }
            said.push_back(VoiceSpelling(piece.letters) + "5");
            continue;
        }
        if (piece.tone > 5) {
            return false;
        }
        const std::string digit(1, static_cast<char>('0' + piece.tone));
        if (IsPinyinSyllable(piece.letters, true)) {
            said.push_back(VoiceSpelling(piece.letters) + digit);
            continue;
        }
        // Written with its erhua ending: "huar4".
        const std::string base = piece.letters.substr(0, piece.letters.size() - 1);
        if (piece.letters.size() < 2 || piece.letters.back() != 'r' ||
            !IsPinyinSyllable(base, true)) {
            return false;
        }
        said.push_back(VoiceSpelling(base) + digit + "r");
    }
    syllables = std::move(said);
    return true;
}

bool IsKana(char32_t c) {
    return (c >= 0x3041 && c <= 0x309F) || (c >= 0x30A0 && c <= 0x30FF && c != 0x30FB) ||
           (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F);
}

bool IsHangul(char32_t c) {
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) ||
           (c >= 0x3131 && c <= 0x318E);
}

// Spaces and punctuation between the kana or hangul of a reading.
bool IsGap(char32_t c) {
    return (c < 0x80 && !IsAsciiLetter(c) && !IsDigit(c)) || (c >= 0x3000 && c <= 0x303F) ||
           c == 0x30FB || c == 0xFF65;
}

// The first alternative that is only `script` and gaps, its gaps as single
// spaces between the words; empty when there is none.
std::string ScriptText(std::u32string_view reading, bool (*script)(char32_t)) {
    for (const std::u32string& alternative : Alternatives(reading)) {
        std::u32string text;
        bool sayable = true;
        for (char32_t c : alternative) {
            if (script(c)) {
                text += c;
            } else if (IsGap(c)) {
                if (!text.empty() && text.back() != U' ') {
                    text += U' ';
                }
            } else {
                sayable = false;
                break;
            }
        }
        while (!text.empty() && text.back() == U' ') {
            text.pop_back();
        }
        if (sayable && !text.empty()) {
            return Utf32ToUtf8(text);
        }
    }
    return {};
}

}  // namespace

std::string MandarinSpokenText(std::u32string_view reading) {
    for (const std::u32string& alternative : Alternatives(reading)) {
        const std::u32string numbered =
            SplitNumberedPinyin(ToneMarksToNumbers(ZhuyinToPinyin(alternative)));
        std::vector<std::string> syllables;
        std::size_t i = 0;
        while (i < numbered.size()) {
            const auto inWord = [&](std::size_t k) {
                return k < numbered.size() &&
                       (IsAsciiLetter(numbered[k]) || IsDigit(numbered[k]) || numbered[k] == U':');
            };
            if (!inWord(i)) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (inWord(end)) {
                ++end;
            }
            AppendWord(std::u32string_view(numbered).substr(i, end - i), syllables);
            i = end;
        }
        if (!syllables.empty()) {
            std::string text;
            for (const std::string& syllable : syllables) {
                text += (text.empty() ? "" : " ") + syllable;
            }
            return text;
        }
    }
    return {};
}

std::optional<SpokenReading> SpokenReadingFor(std::string_view reading, LessonType lessonType) {
    const std::optional<std::u32string> text = Utf8ToUtf32(reading);
    if (!text) {
        return std::nullopt;
    }
    SpokenReading spoken;
    switch (lessonType) {
        case LessonType::kBig5:
        case LessonType::kGb:
            spoken = {kMandarinVoice, MandarinSpokenText(*text)};
            break;
        case LessonType::kEuc:
        case LessonType::kJis:
        case LessonType::kSjis:
            spoken = {kJapaneseVoice, ScriptText(*text, IsKana)};
            break;
        case LessonType::kEucKr:
            spoken = {kKoreanVoice, ScriptText(*text, IsHangul)};
            break;
        default:
            return std::nullopt;
    }
    if (spoken.text.empty()) {
        return std::nullopt;
    }
    return spoken;
}
