/*
 * Converts pinyin between its tone-mark and tone-number forms, and checks syllables against a
 * table of every Mandarin syllable. ToneMarksToNumbers splits a reading into letters and other
 * characters, folding precomposed or combining tone marks into the letter, and groups the letters
 * into words. A word with a mark is cut into table syllables by a shortest-path search, with a
 * vowel-based guess when no cut exists. SplitNumberedPinyin puts spaces between numbered syllables
 * written together. Both rely on IsPinyinSyllable, which searches the sorted list PinyinSyllables
 * builds once.
 */
#include "lesson/pinyin.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "common/asciicase.h"

namespace {

// Every syllable of Standard Mandarin in pinyin, 'v' for 'ü'.
constexpr std::string_view kSyllables =
    "a ai an ang ao ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu ca cai can "
    "cang cao ce cei cen ceng cha chai chan chang chao che chen cheng chi chong chou chu chua "
    "chuai chuan chuang chui chun chuo ci cong cou cu cuan cui cun cuo da dai dan dang dao de "
    "dei den deng di dia dian diao die ding diu dong dou du duan dui dun duo e ei en eng er fa "
    "fan fang fei fen feng fo fou fu ga gai gan gang gao ge gei gen geng gong gou gu gua guai "
    "guan guang gui gun guo ha hai han hang hao he hei hen heng hm hng hong hou hu hua huai "
    "huan huang hui hun huo ji jia jian jiang jiao jie jin jing jiong jiu ju juan jue jun ka "
    "kai kan kang kao ke kei ken keng kong kou ku kua kuai kuan kuang kui kun kuo la lai lan "
    "lang lao le lei leng li lia lian liang liao lie lin ling liu lo long lou lu luan lun luo "
    "lv lve m ma mai man mang mao me mei men meng mi mian miao mie min ming miu mo mou mu n na "
    "nai nan nang nao ne nei nen neng ng ni nian niang niao nie nin ning niu nong nou nu nuan "
    "nun nuo nv nve o ou pa pai pan pang pao pei pen peng pi pian piao pie pin ping po pou pu "
    "qi qia qian qiang qiao qie qin qing qiong qiu qu quan que qun ran rang rao re ren reng ri "
    "rong rou ru rua ruan rui run ruo sa sai san sang sao se sen seng sha shai shan shang shao "
    "she shei shen sheng shi shou shu shua shuai shuan shuang shui shun shuo si song sou su "
    "suan sui sun suo ta tai tan tang tao te tei teng ti tian tiao tie ting tong tou tu tuan "
    "tui tun tuo wa wai wan wang wei wen weng wo wu xi xia xian xiang xiao xie xin xing xiong "
    "xiu xu xuan xue xun ya yan yang yao ye yi yin ying yo yong you yu yuan yue yun za zai zan "
    "zang zao ze zei zen zeng zha zhai zhan zhang zhao zhe zhei zhen zheng zhi zhong zhou zhu "
    "zhua zhuai zhuan zhuang zhui zhun zhuo zi zong zou zu zuan zui zun zuo";
// The longest syllables in the table, such as "zhuang", have six letters, so CutSyllables never
// tries a longer piece.
constexpr std::size_t kLongestSyllable = 6;

}  // namespace

const std::vector<std::string_view>& PinyinSyllables() {
    // Built on the first call and sorted so IsPinyinSyllable can binary_search it; a static local
    // is initialised once even with several threads. The last word has no space after it: find
    // gives npos, substr takes the rest, and rest is emptied, which ends the loop.
    static const std::vector<std::string_view> sorted = [] {
        std::vector<std::string_view> list;
        std::string_view rest = kSyllables;
        while (!rest.empty()) {
            const std::size_t space = rest.find(' ');
            list.push_back(rest.substr(0, space));
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        }
        std::sort(list.begin(), list.end());
        return list;
    }();
    return sorted;
}

namespace {

// One letter of the reading with its mark taken off.
struct Letter {
    char32_t base = 0;  // an ASCII letter ('u' or 'U' for 'ü')
    int tone = 0;       // 1-4, 0 for none
    bool umlaut = false;
};

struct MarkedVowel {
    char32_t ch;
    char32_t base;
    int tone;
    bool umlaut;
};

// Each precomposed letter with its plain base, tone and umlaut flag. The two umlaut entries with
// tone 0 carry only the diaeresis, and marked m and n appear with bases 'm'/'M' and 'n'/'N'.
constexpr MarkedVowel kMarked[] = {
    {0x0101, 'a', 1, false}, {0x00E1, 'a', 2, false}, {0x01CE, 'a', 3, false},
    {0x00E0, 'a', 4, false}, {0x0100, 'A', 1, false}, {0x00C1, 'A', 2, false},
    {0x01CD, 'A', 3, false}, {0x00C0, 'A', 4, false}, {0x0113, 'e', 1, false},
    {0x00E9, 'e', 2, false}, {0x011B, 'e', 3, false}, {0x00E8, 'e', 4, false},
    {0x0112, 'E', 1, false}, {0x00C9, 'E', 2, false}, {0x011A, 'E', 3, false},
    {0x00C8, 'E', 4, false}, {0x012B, 'i', 1, false}, {0x00ED, 'i', 2, false},
    {0x01D0, 'i', 3, false}, {0x00EC, 'i', 4, false}, {0x012A, 'I', 1, false},
    {0x00CD, 'I', 2, false}, {0x01CF, 'I', 3, false}, {0x00CC, 'I', 4, false},
    {0x014D, 'o', 1, false}, {0x00F3, 'o', 2, false}, {0x01D2, 'o', 3, false},
    {0x00F2, 'o', 4, false}, {0x014C, 'O', 1, false}, {0x00D3, 'O', 2, false},
    {0x01D1, 'O', 3, false}, {0x00D2, 'O', 4, false}, {0x016B, 'u', 1, false},
    {0x00FA, 'u', 2, false}, {0x01D4, 'u', 3, false}, {0x00F9, 'u', 4, false},
    {0x016A, 'U', 1, false}, {0x00DA, 'U', 2, false}, {0x01D3, 'U', 3, false},
    {0x00D9, 'U', 4, false}, {0x01D6, 'u', 1, true},  {0x01D8, 'u', 2, true},
    {0x01DA, 'u', 3, true},  {0x01DC, 'u', 4, true},  {0x01D5, 'U', 1, true},
    {0x01D7, 'U', 2, true},  {0x01D9, 'U', 3, true},  {0x01DB, 'U', 4, true},
    {0x00FC, 'u', 0, true},  {0x00DC, 'U', 0, true},  {0x1E3F, 'm', 2, false},
    {0x1E3E, 'M', 2, false}, {0x0144, 'n', 2, false}, {0x0148, 'n', 3, false},
    {0x01F9, 'n', 4, false}, {0x0143, 'N', 2, false}, {0x0147, 'N', 3, false},
    {0x01F8, 'N', 4, false},
};

// The tone of a combining accent; 0 for others.
int CombiningTone(char32_t ch) {
    // These accents count only when Tokenize finds them right after a letter; anywhere else they
    // stay as other characters.
    switch (ch) {
        case 0x0304:
            return 1;
        case 0x0301:
            return 2;
        case 0x030C:
            return 3;
        case 0x0300:
            return 4;
        default:
            return 0;
    }
}
constexpr char32_t kCombiningDiaeresis = 0x0308;

char Lower(char32_t c) {
    return static_cast<char>(AsciiLower(c));
}

bool IsVowel(const Letter& l) {
    // 'ü' has base 'u' and so counts as a vowel; 'v' does not.
    const char c = Lower(l.base);
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// The reading as letters and other characters (letter.base == 0 marks another
// character, kept in `other`).
struct Token {
    Letter letter;
    char32_t other = 0;
    bool IsLetter() const { return letter.base != 0; }
};

std::vector<Token> Tokenize(std::u32string_view reading) {
    std::vector<Token> tokens;
    for (char32_t ch : reading) {
        // A combining tone mark attaches to the letter token before it, and a second one on the
        // same letter replaces the first. The diaeresis attaches only to u or U.
        const bool afterLetter = !tokens.empty() && tokens.back().IsLetter();
        if (const int tone = CombiningTone(ch); tone != 0 && afterLetter) {
            tokens.back().letter.tone = tone;
            continue;
        }
        if (ch == kCombiningDiaeresis && afterLetter && Lower(tokens.back().letter.base) == 'u') {
            tokens.back().letter.umlaut = true;
            continue;
        }
        Token token;
        if (IsAsciiLetter(ch)) {
            token.letter.base = ch;
        } else if (const auto* m = std::find_if(std::begin(kMarked), std::end(kMarked),
                                                [ch](const MarkedVowel& v) { return v.ch == ch; });
                   m != std::end(kMarked)) {
            token.letter = Letter{m->base, m->tone, m->umlaut};
        } else {
            // Anything else becomes an other token, which ends a word: spaces, digits, punctuation
            // and combining marks that follow no letter.
            token.other = ch;
        }
        tokens.push_back(token);
    }
    return tokens;
}

// Cuts a word into syllables: the ends of the syllables, or nullopt. Of the
// possible cuts it takes the one with the fewest syllables that begin with a
// vowel (pinyin puts an apostrophe there), then the fewest syllables, and
// never two tone marks in one syllable.
std::optional<std::vector<std::size_t>> CutSyllables(const std::vector<Letter>& word) {
    const std::size_t n = word.size();
    struct Best {
        bool reached = false;
        int vowelStarts = 0;
        int count = 0;
        std::size_t from = 0;
    };
    // best[j] is the best cut found for the first j letters, with from marking where its last
    // syllable starts. Every step goes forward, so best[i] is final when the outer loop reaches i.
    std::vector<Best> best(n + 1);
    best[0].reached = true;
    for (std::size_t i = 0; i < n; ++i) {
        if (!best[i].reached) {
            continue;
        }
        std::string s;
        int marks = 0;
        for (std::size_t j = i; j < n && j - i < kLongestSyllable; ++j) {
            // A letter with umlaut is spelled 'v', as in the table. Passing i == 0 lets
            // IsPinyinSyllable refuse "r" as a word's first syllable.
            s += word[j].umlaut ? 'v' : Lower(word[j].base);
            marks += word[j].tone != 0 ? 1 : 0;
            // Once a piece holds two tone marks, every longer piece from i does too, so the inner
            // loop stops.
            if (marks > 1) {
                break;
            }
            if (!IsPinyinSyllable(s, i == 0)) {
                continue;
            }
            // Only vowel-initial syllables after the first are counted. For "xian" the single
            // syllable wins over "xi"+"an", which has one. Only a strictly better cut replaces b,
            // so ties keep the one found first.
            const int vowelStarts = best[i].vowelStarts + (i > 0 && IsVowel(word[i]) ? 1 : 0);
            const int count = best[i].count + 1;
            Best& b = best[j + 1];
            if (!b.reached || vowelStarts < b.vowelStarts ||
                (vowelStarts == b.vowelStarts && count < b.count)) {
                b = Best{true, vowelStarts, count, i};
            }
        }
    }
    if (!best[n].reached) {
        return std::nullopt;
    }
    std::vector<std::size_t> ends;
    // Walks back through the from links and reverses, so the ends come out ascending; "nihao"
    // gives 2 and 5.
    for (std::size_t end = n; end > 0; end = best[end].from) {
        ends.push_back(end);
    }
    std::reverse(ends.begin(), ends.end());
    return ends;
}

// Where the syllable of the marked vowel at `k` ends when the word cuts into
// no syllables: after the vowels that follow it and a final n, ng or r that
// does not begin the next syllable.
std::size_t GuessSyllableEnd(const std::vector<Letter>& word, std::size_t k) {
    const std::size_t n = word.size();
    std::size_t end = k + 1;
    // Untoned vowels after the mark stay in its syllable; a toned vowel starts the next one.
    while (end < n && IsVowel(word[end]) && word[end].tone == 0) {
        ++end;
    }
    const auto vowelAt = [&](std::size_t i) { return i < n && IsVowel(word[i]); };
    if (end < n) {
        const char c = Lower(word[end].base);
        // An n or ng before a vowel begins the next syllable and is left out. With "ang" followed
        // by "zi" the end moves past "ng", but for "ane" it stays after "a".
        if (c == 'n' && end + 1 < n && Lower(word[end + 1].base) == 'g' && !vowelAt(end + 2)) {
            end += 2;
        } else if ((c == 'n' || c == 'r') && !vowelAt(end + 1)) {
            end += 1;
        }
    }
    return end;
}

void AppendLetter(std::u32string& out, const Letter& l) {
    // 'ü' is written as its base followed by ':', the spelling IsPinyinSyllable reads back as 'v'.
    out += l.base;
    if (l.umlaut) {
        out += U':';
    }
}

// A word that carries a tone mark, with its numbers. `digitFollows`: the
// reading already has a digit right after the word.
void AppendMarkedWord(std::u32string& out, const std::vector<Letter>& word, bool digitFollows) {
    if (const auto ends = CutSyllables(word)) {
        std::size_t start = 0;
        for (std::size_t end : *ends) {
            // A syllable with no mark gets tone 5. CutSyllables never puts two marks in one
            // syllable, so the mark found is the only one; "nǐhǎo" becomes "ni3hao3".
            int tone = 5;
            for (std::size_t i = start; i < end; ++i) {
                AppendLetter(out, word[i]);
                tone = word[i].tone != 0 ? word[i].tone : tone;
            }
            // The last syllable's number is left out when a digit already follows the word, so
            // "hǎo3" gives "hao3" and not "hao33".
            if (!(end == word.size() && digitFollows)) {
                out += static_cast<char32_t>(U'0' + tone);
            }
            start = end;
        }
        return;
    }
    // With no cut, letters before a marked vowel are copied bare, and each marked vowel writes its
    // guessed syllable with its own tone. Letters after the last such syllable get no number.
    std::size_t i = 0;
    while (i < word.size()) {
        if (word[i].tone == 0) {
            AppendLetter(out, word[i++]);
            continue;
        }
        const std::size_t end = GuessSyllableEnd(word, i);
        const int tone = word[i].tone;
        for (; i < end; ++i) {
            AppendLetter(out, word[i]);
        }
        if (!(end == word.size() && digitFollows)) {
            out += static_cast<char32_t>(U'0' + tone);
        }
    }
}

}  // namespace

bool IsPinyinSyllable(std::string_view syllable, bool first) {
    std::string s;
    for (std::size_t i = 0; i < syllable.size(); ++i) {
        // "u:" is read as one 'v', the spelling used by CutSyllables and the table.
        if (syllable[i] == 'u' && i + 1 < syllable.size() && syllable[i + 1] == ':') {
            s += 'v';
            ++i;
        } else {
            s += syllable[i];
        }
    }
    if (s.empty()) {
        return false;
    }
    if (s == "r") {
        return !first;  // the retroflex ending of the syllable before it
    }
    // After j, q, x and y the 'ü' is written 'u' in the table.
    if (s[0] == 'j' || s[0] == 'q' || s[0] == 'x' || s[0] == 'y') {
        // The table writes 'ü' as 'u' after these letters. So "xu:e" becomes "xve" and then "xue",
        // which is found, while "lu:e" stays "lve", which the table has as it is.
        std::replace(s.begin(), s.end(), 'v', 'u');
    }
    return std::binary_search(PinyinSyllables().begin(), PinyinSyllables().end(),
                              std::string_view(s));
}

std::u32string SplitNumberedPinyin(std::u32string_view reading) {
    const auto inRun = [](char32_t c) {
        // A run is letters, ':' and digits, so "ni3hao3" is one run. Spaces and punctuation around
        // runs are copied unchanged.
        return IsAsciiLetter(c) || c == U':' || (c >= U'0' && c <= U'9');
    };
    std::u32string out;
    std::size_t i = 0;
    while (i < reading.size()) {
        if (!inRun(reading[i])) {
            out += reading[i++];
            continue;
        }
        std::size_t end = i;
        while (end < reading.size() && inRun(reading[end])) {
            ++end;
        }
        const std::u32string_view run = reading.substr(i, end - i);
        // Pieces end at each digit: letters (and ':'), then one tone digit.
        std::vector<std::u32string_view> pieces;
        bool cut = true;
        std::size_t start = 0;
        // The loop stops at the first digit that fails: a tone outside 1-5, no letters before it
        // as in "33", or letters that form no syllable.
        for (std::size_t k = 0; k < run.size() && cut; ++k) {
            if (run[k] < U'0' || run[k] > U'9') {
                continue;
            }
            std::string letters;
            for (std::size_t m = start; m < k; ++m) {
                letters += Lower(run[m]);
            }
            cut = run[k] >= U'1' && run[k] <= U'5' && k > start &&
                  IsPinyinSyllable(letters, pieces.empty());
            pieces.push_back(run.substr(start, k + 1 - start));
            start = k + 1;
        }
        // Spaces go in only when every digit closed a syllable, the run ends with a digit, and
        // there are at least two pieces. "ni3hao3" becomes "ni3 hao3", while "ni3hao", "mp3" and a
        // lone "ni3" are copied unchanged.
        if (cut && start == run.size() && pieces.size() > 1) {
            for (std::size_t p = 0; p < pieces.size(); ++p) {
                out += p > 0 ? U" " : U"";
                out += pieces[p];
            }
        } else {
            out += run;
        }
        i = end;
    }
    return out;
}

std::u32string ToneMarksToNumbers(std::u32string_view reading) {
    const std::vector<Token> tokens = Tokenize(reading);
    std::u32string out;
    std::size_t i = 0;
    while (i < tokens.size()) {
        if (!tokens[i].IsLetter()) {
            out += tokens[i++].other;
            continue;
        }
        std::vector<Letter> word;
        bool marked = false;
        for (; i < tokens.size() && tokens[i].IsLetter(); ++i) {
            word.push_back(tokens[i].letter);
            marked = marked || tokens[i].letter.tone != 0;
        }
        // A word with no tone mark is copied letter by letter, with 'ü' turned into "u:" by
        // AppendLetter.
        if (!marked) {
            for (const Letter& l : word) {
                AppendLetter(out, l);
            }
            continue;
        }
        // Only the token right after the word is checked; a digit there is taken as the word's
        // last tone, already written.
        const bool digitFollows =
            i < tokens.size() && tokens[i].other >= U'0' && tokens[i].other <= U'9';
        AppendMarkedWord(out, word, digitFollows);
    }
    return out;
}
