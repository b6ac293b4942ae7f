#include "lesson/zhuyin.h"

#include <algorithm>
#include <utility>

#include "lesson/pinyin.h"

namespace {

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

constexpr char32_t kErhua = U'ㄦ';

std::u32string_view Find(const Pair* begin, const Pair* end, std::string_view pinyin) {
    const Pair* p =
        std::find_if(begin, end, [pinyin](const Pair& pair) { return pair.pinyin == pinyin; });
    return p == end ? std::u32string_view() : p->zhuyin;
}

// Initial and final letters of a valid syllable (lower case, 'v' for ü).
std::u32string Letters(const std::string& s) {
    if (const auto whole = Find(std::begin(kWhole), std::end(kWhole), s); !whole.empty()) {
        return std::u32string(whole);
    }
    std::string_view initial;
    std::u32string out;
    for (const Pair& p : kInitials) {
        if (s.starts_with(p.pinyin)) {
            initial = p.pinyin;
            out = p.zhuyin;
            break;
        }
    }
    std::string final(s.substr(initial.size()));
    if (final == "i" && (initial == "zh" || initial == "ch" || initial == "sh" || initial == "r" ||
                         initial == "z" || initial == "c" || initial == "s")) {
        return out;  // the "empty rhyme": the initial alone
    }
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
    if (!initial.empty()) {  // the abridged finals after an initial
        if (final == "iu") {
            final = "iou";
        } else if (final == "ui") {
            final = "uei";
        } else if (final == "un") {
            final = "uen";
        }
    }
    const auto f = Find(std::begin(kFinals), std::end(kFinals), final);
    if (f.empty()) {
        return {};
    }
    return out + std::u32string(f);
}

std::string Normalized(std::string_view letters) {
    std::string s;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const char c = letters[i];
        if (c == ':') {
            continue;  // "u:" -> 'v' below
        }
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        const bool umlaut = lower == 'u' && i + 1 < letters.size() && letters[i + 1] == ':';
        s += umlaut ? 'v' : lower;
    }
    return s;
}

}  // namespace

std::u32string SyllableToZhuyin(std::string_view letters, int tone, bool first) {
    if (tone < 1 || tone > 5 || letters.empty()) {
        return {};
    }
    for (char c : letters) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ':')) {
            return {};
        }
    }
    const std::string s = Normalized(letters);
    if (s == "r") {
        return first ? std::u32string() : std::u32string(1, kErhua);
    }
    bool erhua = false;
    std::string base = s;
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
    if (tone == 5) {
        out += kZhuyinToneMarks[4];
    }
    out += body;
    if (tone >= 2 && tone <= 4) {
        out += kZhuyinToneMarks[tone - 1];
    }
    if (erhua) {
        out += kErhua;
    }
    return out;
}

ZhuyinReading PinyinToZhuyin(std::u32string_view reading) {
    const auto isLetter = [](char32_t c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    ZhuyinReading result;
    bool first = true;  // no syllable yet in this alternative
    std::size_t i = 0;
    while (i < reading.size()) {
        if (!isLetter(reading[i])) {
            first = first || reading[i] == '/';
            result.text += reading[i++];
            continue;
        }
        std::size_t end = i;
        std::string letters;
        while (end < reading.size() && (isLetter(reading[end]) || reading[end] == ':')) {
            letters += static_cast<char>(reading[end++]);
        }
        const bool digit = end < reading.size() && reading[end] >= '0' && reading[end] <= '9';
        const std::u32string zhuyin =
            digit ? SyllableToZhuyin(letters, static_cast<int>(reading[end] - '0'), first)
                  : std::u32string();
        if (!zhuyin.empty()) {
            result.text += zhuyin;
        } else {
            if (digit) {
                result.unconverted.push_back(letters + static_cast<char>(reading[end]));
                letters += static_cast<char>(reading[end]);
            }
            result.text.append(letters.begin(), letters.end());
        }
        i = end + (digit ? 1 : 0);
        first = false;
    }
    return result;
}
