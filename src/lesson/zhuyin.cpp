/*
 * Converts numbered pinyin to Zhuyin and Zhuyin back to numbered pinyin, and finds where a line
 * may break inside Zhuyin text. The forward path runs PinyinToZhuyin → SyllableToZhuyin → Letters:
 * each letters-plus-digit piece is checked, normalized and spelled through the initial and final
 * tables. The reverse path runs ZhuyinToPinyin → ParseZhuyinRun → CutZhuyin. It cuts each Bopomofo
 * run with a lookup table that is built once, on first use, by running SyllableToZhuyin over every
 * pinyin syllable, so the reverse direction depends on the forward tables. ZhuyinLineBreaks uses
 * the same run parser to keep each syllable's letters, marks and erhua ending together.
 */
#include "lesson/zhuyin.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "common/asciicase.h"
#include "lesson/pinyin.h"

namespace {

// A pinyin spelling and the Bopomofo letters it maps to; the tables below are searched linearly by
// Find.
struct Pair {
    std::string_view pinyin;
    std::u32string_view zhuyin;
};

// Longest first, so zh, ch and sh come before z, c and s.
constexpr Pair kInitials[] = {
    {"zh", U"ㄓ"}, {"ch", U"ㄔ"}, {"sh", U"ㄕ"}, {"b", U"ㄅ"}, {"p", U"ㄆ"}, {"m", U"ㄇ"},
    {"f", U"ㄈ"},  {"d", U"ㄉ"},  {"t", U"ㄊ"},  {"n", U"ㄋ"}, {"l", U"ㄌ"}, {"g", U"ㄍ"},
    {"k", U"ㄎ"},  {"h", U"ㄏ"},  {"j", U"ㄐ"},  {"q", U"ㄑ"}, {"x", U"ㄒ"}, {"r", U"ㄖ"},
    {"z", U"ㄗ"},  {"c", U"ㄘ"},  {"s", U"ㄙ"},
};

// Finals in their full form ('v' for u-umlaut; iou, uei, uen unabridged).
constexpr Pair kFinals[] = {
    {"a", U"ㄚ"},     {"o", U"ㄛ"},     {"e", U"ㄜ"},      {"ai", U"ㄞ"},     {"ei", U"ㄟ"},
    {"ao", U"ㄠ"},    {"ou", U"ㄡ"},    {"an", U"ㄢ"},     {"en", U"ㄣ"},     {"ang", U"ㄤ"},
    {"eng", U"ㄥ"},   {"er", U"ㄦ"},    {"ong", U"ㄨㄥ"},  {"i", U"ㄧ"},      {"ia", U"ㄧㄚ"},
    {"io", U"ㄧㄛ"},  {"ie", U"ㄧㄝ"},  {"iai", U"ㄧㄞ"},  {"iao", U"ㄧㄠ"},  {"iou", U"ㄧㄡ"},
    {"ian", U"ㄧㄢ"}, {"in", U"ㄧㄣ"},  {"iang", U"ㄧㄤ"}, {"ing", U"ㄧㄥ"},  {"iong", U"ㄩㄥ"},
    {"u", U"ㄨ"},     {"ua", U"ㄨㄚ"},  {"uo", U"ㄨㄛ"},   {"uai", U"ㄨㄞ"},  {"uei", U"ㄨㄟ"},
    {"uan", U"ㄨㄢ"}, {"uen", U"ㄨㄣ"}, {"uang", U"ㄨㄤ"}, {"ueng", U"ㄨㄥ"}, {"v", U"ㄩ"},
    {"ve", U"ㄩㄝ"},  {"van", U"ㄩㄢ"}, {"vn", U"ㄩㄣ"},
};

// Syllables without an initial that the rules below do not reach.
constexpr Pair kWhole[] = {
    {"m", U"ㄇ"}, {"n", U"ㄋ"}, {"ng", U"ㄫ"}, {"hm", U"ㄏㄇ"}, {"hng", U"ㄏㄫ"}, {"r", U"ㄦ"},
};

// Appended for an erhua ending, and written alone for a lone "r" that follows a syllable.
constexpr char32_t kErhua = U'ㄦ';

// Exact match only; an empty view means not found, which cannot be confused with a hit because
// every table entry has non-empty Zhuyin.
std::u32string_view Find(const Pair* begin, const Pair* end, std::string_view pinyin) {
    const Pair* p =
        std::find_if(begin, end, [pinyin](const Pair& pair) { return pair.pinyin == pinyin; });
    return p == end ? std::u32string_view() : p->zhuyin;
}

// Initial and final letters of a valid syllable (lower case, 'v' for ü).
std::u32string Letters(const std::string& s) {
    // Checked before the initials: "m" or "n" would otherwise be taken as an initial with the
    // empty final "", and "hm" as h plus the final "m", and neither is in kFinals.
    if (const auto whole = Find(std::begin(kWhole), std::end(kWhole), s); !whole.empty()) {
        return std::u32string(whole);
    }
    std::string_view initial;
    std::u32string out;
    // The first prefix match wins, so "zhang" takes "zh" rather than "z"; with no match, initial
    // and out stay empty and the whole string is the final.
    for (const Pair& p : kInitials) {
        if (s.starts_with(p.pinyin)) {
            initial = p.pinyin;
            out = p.zhuyin;
            break;
        }
    }
    std::string final(s.substr(initial.size()));
    // zhi, chi, shi, ri, zi, ci and si spell the initial alone, so "zhi" gives ㄓ rather than ㄓㄧ.
    if (final == "i" && (initial == "zh" || initial == "ch" || initial == "sh" || initial == "r" ||
                         initial == "z" || initial == "c" || initial == "s")) {
        return out;  // the "empty rhyme": the initial alone
    }
    // Spellings with y become their full finals: "yue" → "ve", "yuan" → "van", "yin" → "in",
    // "ying" → "ing", "ya" → "ia", "you" → "iou", "yong" → "iong".
    if (initial.empty() && !final.empty() && final[0] == 'y') {
        if (final.starts_with("yu") || final.starts_with("yv")) {  // "yu:" arrives as "yv"
            final.replace(0, 2, "v");
        } else if (final.starts_with("yi")) {
            final = final.substr(1);
        } else {
            final[0] = 'i';
        }
    } else if (initial.empty() && !final.empty() && final[0] == 'w') {
        if (final == "wu") {
            final = "u";
        } else {
            final[0] = 'u';
        }
    } else if ((initial == "j" || initial == "q" || initial == "x") && !final.empty() &&
               final[0] == 'u') {
        final[0] = 'v';
    }
    // Only after an initial, because without one these spellings were already rewritten above:
    // "liu" → "iou", "gui" → "uei", "lun" → "uen". "jun" has become "vn" by now and is left alone.
    if (!initial.empty()) {  // the abridged finals after an initial
        if (final == "iu") {
            final = "iou";
        } else if (final == "ui") {
            final = "uei";
        } else if (final == "un") {
            final = "uen";
        }
    }
    // A final outside the table makes the whole syllable fail with an empty result.
    const auto f = Find(std::begin(kFinals), std::end(kFinals), final);
    if (f.empty()) {
        return {};
    }
    return out + std::u32string(f);
}

// Lower-cases the letters and turns "u:" into 'v'; a ':' that does not follow a u is simply
// dropped. For example, "Lu:" becomes "lv".
std::string Normalized(std::string_view letters) {
    std::string s;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const char c = letters[i];
        if (c == ':') {
            continue;  // "u:" -> 'v' below
        }
        const char lower = AsciiLower(c);
        const bool umlaut = lower == 'u' && i + 1 < letters.size() && letters[i + 1] == ':';
        s += umlaut ? 'v' : lower;
    }
    return s;
}

}  // namespace

std::u32string SyllableToZhuyin(std::string_view letters, int tone, bool first) {
    // Tones outside 1-5, such as 0 or 7, give no syllable, so PinyinToZhuyin keeps such a piece as
    // it was.
    if (tone < 1 || tone > 5 || letters.empty()) {
        return {};
    }
    // Only ASCII letters and ':' are accepted, before any normalizing.
    for (char c : letters) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ':')) {
            return {};
        }
    }
    const std::string s = Normalized(letters);
    // A lone "r" is an erhua ending only after a syllable, where it becomes ㄦ with no tone mark
    // whatever its digit ("dian3 r5" → ㄉㄧㄢˇ ㄦ). At the start of a reading it gives nothing.
    if (s == "r") {
        return first ? std::u32string() : std::u32string(1, kErhua);
    }
    bool erhua = false;
    std::string base = s;
    // When the letters are no syllable, a trailing 'r' is tried as an erhua ending: "huar" → base
    // "hua" with erhua set.
    if (!IsPinyinSyllable(base, first)) {
        // Written with its erhua ending: "huar", "nar".
        if (s.size() < 2 || s.back() != 'r' ||
            !IsPinyinSyllable(s.substr(0, s.size() - 1), first)) {
            return {};
        }
        base = s.substr(0, s.size() - 1);
        erhua = true;
    }
    const std::u32string body = Letters(base);
    if (body.empty()) {
        return {};
    }
    std::u32string out;
    // The neutral dot goes before the letters, tone 1 gets no mark, and tones 2-4 follow them:
    // "ma5" → ˙ㄇㄚ, "xue2" → ㄒㄩㄝˊ.
    if (tone == 5) {
        out += kZhuyinToneMarks[4];
    }
    out += body;
    if (tone >= 2 && tone <= 4) {
        out += kZhuyinToneMarks[tone - 1];
    }
    // The erhua ㄦ comes after the tone mark: "huar4" → ㄏㄨㄚˋㄦ.
    if (erhua) {
        out += kErhua;
    }
    return out;
}

// `first` is true at the start and again after each '/', so a lone "r" at the start of an
// alternative is not taken as an erhua ending.
ZhuyinReading PinyinToZhuyin(std::u32string_view reading) {
    ZhuyinReading result;
    bool first = true;  // no syllable yet in this alternative
    std::size_t i = 0;
    while (i < reading.size()) {
        if (!IsAsciiLetter(reading[i])) {
            // Non-letters keep `first` as it was, except that a '/' sets it again.
            first = first || reading[i] == '/';
            result.text += reading[i++];
            continue;
        }
        std::size_t end = i;
        std::string letters;
        // The ':' of "u:" is gathered with the letters, so "lu:4" reaches SyllableToZhuyin as
        // "lu:" with tone 4.
        while (end < reading.size() && (IsAsciiLetter(reading[end]) || reading[end] == ':')) {
            letters += static_cast<char>(reading[end++]);
        }
        const bool digit = end < reading.size() && reading[end] >= '0' && reading[end] <= '9';
        const std::u32string zhuyin =
            digit ? SyllableToZhuyin(letters, static_cast<int>(reading[end] - '0'), first)
                  : std::u32string();
        if (!zhuyin.empty()) {
            result.text += zhuyin;
        } else {
            // A letters-plus-digit piece that fails is recorded and copied with its digit ("ma7" →
            // unconverted "ma7"); letters with no digit after them ("OK") are copied without being
            // recorded.
            if (digit) {
                result.unconverted.push_back(letters + static_cast<char>(reading[end]));
                letters += static_cast<char>(reading[end]);
            }
            result.text.append(letters.begin(), letters.end());
        }
        // Skips the tone digit. Any letter piece, converted or not, ends the `first` state.
        i = end + (digit ? 1 : 0);
        first = false;
    }
    return result;
}

namespace {

// The Bopomofo letter block, U+3105 to U+312F.
constexpr char32_t kFirstBopomofo = 0x3105;
constexpr char32_t kLastBopomofo = 0x312F;
constexpr char32_t kNeutralDot = kZhuyinToneMarks[4];
// No syllable is written with more letters than this.
constexpr std::size_t kLongestZhuyinSyllable = 4;

bool IsBopomofoLetter(char32_t c) {
    return c >= kFirstBopomofo && c <= kLastBopomofo;
}

// The tone 1-4 of a mark after a syllable; 0 for anything else.
int ToneOfMark(char32_t c) {
    // Only the four marks after a syllable are matched, including ˉ for tone 1; the neutral dot
    // gives 0 and is handled apart.
    for (int tone = 1; tone <= 4; ++tone) {
        if (kZhuyinToneMarks[tone - 1] == c) {
            return tone;
        }
    }
    return 0;
}

// The letters of every syllable (as SyllableToZhuyin writes them, tone 1)
// with its pinyin; the first syllable that writes them wins.
const std::map<std::u32string, std::string>& ZhuyinSyllables() {
    // Built once, on the first call. The keys are tone-1 spellings, so they carry no marks.
    // emplace keeps the first syllable for duplicate letters. Because `first` defaults to true, a
    // lone "r" yields nothing and gets no entry.
    static const std::map<std::u32string, std::string> table = [] {
        std::map<std::u32string, std::string> map;
        for (std::string_view syllable : PinyinSyllables()) {
            const std::u32string letters = SyllableToZhuyin(syllable, 1);
            if (!letters.empty()) {
                map.emplace(letters, std::string(syllable));
            }
        }
        return map;
    }();
    return table;
}

// One syllable of a run: its pinyin and where its letters start.
struct CutSyllable {
    std::string pinyin;
    std::size_t start = 0;
};

// Letters cut into the fewest syllables; nullopt when they are none.
std::optional<std::vector<CutSyllable>> CutZhuyin(std::u32string_view letters) {
    // Shortest-path dynamic programming over letter positions; n + 1 means "unreachable", since no
    // cut needs more than n syllables.
    const auto& table = ZhuyinSyllables();
    const std::size_t n = letters.size();
    // fewest[i]: the fewest syllables that write letters [0, i); from[i] where
    // the last of them starts.
    std::vector<std::size_t> fewest(n + 1, n + 1);
    std::vector<std::size_t> from(n + 1, 0);
    fewest[0] = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (fewest[i] > n) {
            continue;
        }
        // Candidates are at most four letters long. The strict < keeps the earliest-found cut on
        // ties. Example: ㄓㄨㄥㄍㄨㄛ is cut as zhong guo (2 syllables) rather than ㄓ, ㄨㄥ, ㄍㄨㄛ (3).
        for (std::size_t len = 1; len <= kLongestZhuyinSyllable && i + len <= n; ++len) {
            if (table.contains(std::u32string(letters.substr(i, len))) &&
                fewest[i] + 1 < fewest[i + len]) {
                fewest[i + len] = fewest[i] + 1;
                from[i + len] = i;
            }
        }
    }
    if (fewest[n] > n) {
        return std::nullopt;
    }
    std::vector<CutSyllable> syllables;
    // Walks back from the end through `from`, so the syllables come out last first and are
    // reversed below; `at` cannot throw because every piece on the path was found in the table.
    for (std::size_t end = n; end > 0; end = from[end]) {
        syllables.push_back(
            {table.at(std::u32string(letters.substr(from[end], end - from[end]))), from[end]});
    }
    std::reverse(syllables.begin(), syllables.end());
    return syllables;
}

struct ZhuyinSyllable {
    std::string pinyin;  // 'v' for u-umlaut
    int tone = 1;
    bool marked = false;    // by a tone mark or the dot
    std::size_t start = 0;  // in the run: its dot or its first letter
};

// One run of letters and marks as syllables; nullopt when it is none.
// `afterSyllable`: a syllable stands before the run with only spaces between.
std::optional<std::vector<ZhuyinSyllable>> ParseZhuyinRun(std::u32string_view run,
                                                          bool afterSyllable) {
    std::vector<ZhuyinSyllable> syllables;
    bool neutralNext = false;
    std::size_t dotAt = 0;
    std::size_t k = 0;
    while (k < run.size()) {
        const char32_t c = run[k];
        // A dot makes the next syllable neutral; two dots with no letters between them mean the
        // run is no syllables.
        if (c == kNeutralDot) {
            if (neutralNext) {
                return std::nullopt;
            }
            neutralNext = true;
            dotAt = k;
            ++k;
            continue;
        }
        // A tone mark belongs to the syllable just before it. It is rejected when there is none,
        // when that syllable already has a mark, or when a dot is still pending.
        if (const int tone = ToneOfMark(c); tone != 0) {
            if (syllables.empty() || syllables.back().marked || neutralNext) {
                return std::nullopt;
            }
            syllables.back().tone = tone;
            syllables.back().marked = true;
            ++k;
            continue;
        }
        // Letters run up to the next mark or dot and are cut together, so a mark after several
        // syllables tones only the last ("ㄓㄨㄥㄍㄨㄛˊ" → zhong1 guo2) and a dot before them tones only
        // the first.
        std::size_t end = k;
        while (end < run.size() && IsBopomofoLetter(run[end])) {
            ++end;
        }
        const auto cut = CutZhuyin(run.substr(k, end - k));
        if (!cut) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < cut->size(); ++i) {
            const bool neutral = neutralNext && i == 0;
            syllables.push_back({(*cut)[i].pinyin, neutral ? 5 : 1, neutral,
                                 neutral ? dotAt : k + (*cut)[i].start});
        }
        neutralNext = false;
        k = end;
    }
    // A dot after the last syllable makes that syllable neutral when it has no mark yet.
    if (neutralNext) {  // a dot after the last syllable
        if (syllables.empty() || syllables.back().marked) {
            return std::nullopt;
        }
        syllables.back().tone = 5;
        syllables.back().marked = true;
    }
    // An unmarked "er" after another syllable becomes the erhua ending "r5" ("ㄏㄨㄚˋㄦ" → hua4 r5).
    // The run's first syllable is changed only when a syllable came just before the run.
    for (std::size_t i = afterSyllable ? 0 : 1; i < syllables.size(); ++i) {
        if (syllables[i].pinyin == "er" && !syllables[i].marked) {
            syllables[i] = {"r", 5, true,
                            syllables[i].start};  // the erhua ending of the syllable before
        }
    }
    return syllables;
}

// Writes 'v' back as "u:" and then appends the tone digit: "lv" with tone 4 → "lu:4".
void AppendSyllable(std::u32string& out, const ZhuyinSyllable& syllable) {
    for (char c : syllable.pinyin) {
        if (c == 'v') {
            out += U"u:";
        } else {
            out += static_cast<char32_t>(c);
        }
    }
    out += static_cast<char32_t>(U'0' + syllable.tone);
}

}  // namespace

bool IsZhuyin(char32_t c) {
    return IsBopomofoLetter(c) || c == kNeutralDot || ToneOfMark(c) != 0;
}

// Syllables are separated from each other, and from letters or digits on either side, by one
// inserted space.
std::u32string ZhuyinToPinyin(std::u32string_view reading) {
    const auto isAlnum = [](char32_t c) {
        return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
    };
    std::u32string out;
    bool afterSyllable = false;  // a syllable was written, only spaces since
    std::size_t i = 0;
    while (i < reading.size()) {
        if (!IsZhuyin(reading[i])) {
            // Only spaces keep the link to the previous syllable that an erhua ㄦ needs.
            afterSyllable = afterSyllable && reading[i] == U' ';
            out += reading[i++];
            continue;
        }
        std::size_t end = i;
        while (end < reading.size() && IsZhuyin(reading[end])) {
            ++end;
        }
        const std::u32string_view run = reading.substr(i, end - i);
        if (const auto syllables = ParseZhuyinRun(run, afterSyllable)) {
            for (const ZhuyinSyllable& syllable : *syllables) {
                // A space is added only when the output so far ends in a letter or digit, so
                // syllables inside a run come out spaced ("zhong1 guo2").
                if (!out.empty() && isAlnum(out.back())) {
                    out += U' ';
                }
                AppendSyllable(out, syllable);
            }
            if (end < reading.size() && isAlnum(reading[end])) {
                out += U' ';
            }
            afterSyllable = true;
        } else {
            // A run that is no syllables is copied unchanged and breaks the erhua link.
            out += run;
            afterSyllable = false;
        }
        i = end;
    }
    return out;
}

// Breaks are allowed everywhere by default; inside a parsed run only each syllable's start (its
// dot or first letter) stays breakable.
std::vector<bool> ZhuyinLineBreaks(std::u32string_view text) {
    std::vector<bool> breaks(text.size(), true);
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsZhuyin(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsZhuyin(text[end])) {
            ++end;
        }
        const std::u32string_view run = text.substr(i, end - i);
        if (const auto syllables = ParseZhuyinRun(run, false)) {
            for (std::size_t k = 1; k < run.size(); ++k) {
                breaks[i + k] = false;
            }
            for (const ZhuyinSyllable& syllable : *syllables) {
                // An erhua ending stays with its syllable.
                if (syllable.pinyin != "r") {
                    // The run's first character is never cleared, so a break before the run stays
                    // allowed.
                    breaks[i + syllable.start] = true;
                }
            }
        } else {
            // No syllables to go by: at least the marks stay with the letters.
            for (std::size_t k = 1; k < run.size(); ++k) {
                // Without syllables, a break is allowed before a character unless it is a tone
                // mark or comes right after a dot.
                breaks[i + k] = ToneOfMark(run[k]) == 0 && run[k - 1] != kNeutralDot;
            }
        }
        i = end;
    }
    return breaks;
}
