// Zhuyin from numbered pinyin: every kind of syllable, the tones, erhua and
// whole readings; and back to pinyin, with where a line may break in it.

#include <gtest/gtest.h>

#include "common/codepage.h"
#include "lesson/pinyin.h"
#include "lesson/zhuyin.h"

namespace {

std::string Z(const std::string& reading) {
    return Utf32ToUtf8(PinyinToZhuyin(*Utf8ToUtf32(reading)).text);
}

TEST(Zhuyin, EverySyllableType) {
    const struct {
        const char* pinyin;
        const char* zhuyin;
    } cases[] = {
        // Each initial.
        {"ba1", "ㄅㄚ"},
        {"pa1", "ㄆㄚ"},
        {"ma1", "ㄇㄚ"},
        {"fa1", "ㄈㄚ"},
        {"da1", "ㄉㄚ"},
        {"ta1", "ㄊㄚ"},
        {"na1", "ㄋㄚ"},
        {"la1", "ㄌㄚ"},
        {"ge1", "ㄍㄜ"},
        {"ke1", "ㄎㄜ"},
        {"he1", "ㄏㄜ"},
        {"ji1", "ㄐㄧ"},
        {"qi1", "ㄑㄧ"},
        {"xi1", "ㄒㄧ"},
        {"zha1", "ㄓㄚ"},
        {"cha1", "ㄔㄚ"},
        {"sha1", "ㄕㄚ"},
        {"re4", "ㄖㄜˋ"},
        {"za1", "ㄗㄚ"},
        {"ca1", "ㄘㄚ"},
        {"sa1", "ㄙㄚ"},
        // The initial alone (the "empty rhyme").
        {"zhi1", "ㄓ"},
        {"chi1", "ㄔ"},
        {"shi4", "ㄕˋ"},
        {"ri4", "ㄖˋ"},
        {"zi3", "ㄗˇ"},
        {"ci2", "ㄘˊ"},
        {"si1", "ㄙ"},
        // Simple and compound finals.
        {"bo1", "ㄅㄛ"},
        {"mai3", "ㄇㄞˇ"},
        {"bei3", "ㄅㄟˇ"},
        {"hao3", "ㄏㄠˇ"},
        {"dou1", "ㄉㄡ"},
        {"kan4", "ㄎㄢˋ"},
        {"men2", "ㄇㄣˊ"},
        {"tang2", "ㄊㄤˊ"},
        {"leng3", "ㄌㄥˇ"},
        {"dong1", "ㄉㄨㄥ"},
        {"er4", "ㄦˋ"},
        // i-, u- and u-umlaut medials, the abridged iu, ui, un.
        {"jia1", "ㄐㄧㄚ"},
        {"xie4", "ㄒㄧㄝˋ"},
        {"piao4", "ㄆㄧㄠˋ"},
        {"liu4", "ㄌㄧㄡˋ"},
        {"tian1", "ㄊㄧㄢ"},
        {"lin2", "ㄌㄧㄣˊ"},
        {"liang3", "ㄌㄧㄤˇ"},
        {"ming2", "ㄇㄧㄥˊ"},
        {"xiong2", "ㄒㄩㄥˊ"},
        {"gua1", "ㄍㄨㄚ"},
        {"guo2", "ㄍㄨㄛˊ"},
        {"kuai4", "ㄎㄨㄞˋ"},
        {"dui4", "ㄉㄨㄟˋ"},
        {"duan3", "ㄉㄨㄢˇ"},
        {"chun1", "ㄔㄨㄣ"},
        {"zhuang4", "ㄓㄨㄤˋ"},
        // u after j, q, x is u-umlaut; after n and l it is written u:.
        {"ju2", "ㄐㄩˊ"},
        {"que4", "ㄑㄩㄝˋ"},
        {"xuan3", "ㄒㄩㄢˇ"},
        {"jun1", "ㄐㄩㄣ"},
        {"nu:3", "ㄋㄩˇ"},
        {"lu:4", "ㄌㄩˋ"},
        {"lu:e4", "ㄌㄩㄝˋ"},
        {"nu3", "ㄋㄨˇ"},
        {"lv4", "ㄌㄩˋ"},
        // y and w.
        {"yi1", "ㄧ"},
        {"ya2", "ㄧㄚˊ"},
        {"ye3", "ㄧㄝˇ"},
        {"yao4", "ㄧㄠˋ"},
        {"you3", "ㄧㄡˇ"},
        {"yan2", "ㄧㄢˊ"},
        {"yin1", "ㄧㄣ"},
        {"yang2", "ㄧㄤˊ"},
        {"ying1", "ㄧㄥ"},
        {"yong4", "ㄩㄥˋ"},
        {"yu2", "ㄩˊ"},
        {"yue4", "ㄩㄝˋ"},
        {"yuan2", "ㄩㄢˊ"},
        {"yun2", "ㄩㄣˊ"},
        {"wu3", "ㄨˇ"},
        {"wa2", "ㄨㄚˊ"},
        {"wo3", "ㄨㄛˇ"},
        {"wai4", "ㄨㄞˋ"},
        {"wei4", "ㄨㄟˋ"},
        {"wan3", "ㄨㄢˇ"},
        {"wen4", "ㄨㄣˋ"},
        {"wang2", "ㄨㄤˊ"},
        {"weng1", "ㄨㄥ"},
        // Syllables without initial or final.
        {"a1", "ㄚ"},
        {"e4", "ㄜˋ"},
        {"o2", "ㄛˊ"},
        {"ai4", "ㄞˋ"},
        {"ou3", "ㄡˇ"},
        {"ang2", "ㄤˊ"},
        {"m2", "ㄇˊ"},
        {"n2", "ㄋˊ"},
        {"hm5", "˙ㄏㄇ"},
        // Tones: first unmarked, neutral before, the others after.
        {"ma2", "ㄇㄚˊ"},
        {"ma3", "ㄇㄚˇ"},
        {"ma4", "ㄇㄚˋ"},
        {"ma5", "˙ㄇㄚ"},
        // Capitals, and erhua written into the syllable.
        {"Zhong1", "ㄓㄨㄥ"},
        {"hua4r", "ㄏㄨㄚˋr"},
        {"huar4", "ㄏㄨㄚˋㄦ"},
        {"nar3", "ㄋㄚˇㄦ"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Z(c.pinyin), c.zhuyin) << c.pinyin;
    }
}

// u-umlaut written "u:" or 'v' converts as the plain "u" after y does, as it
// does after l and n.
TEST(Zhuyin, UmlautAfterYAsAfterL) {
    const struct {
        const char* letters;
        const char* same;
    } cases[] = {
        {"yu:", "yu"},  {"yv", "yu"},      {"YU:", "yu"},   {"yu:e", "yue"},
        {"yve", "yue"}, {"yu:an", "yuan"}, {"yu:n", "yun"}, {"lu:", "lv"},
    };
    for (const auto& c : cases) {
        for (int tone = 1; tone <= 5; ++tone) {
            const std::u32string expected = SyllableToZhuyin(c.same, tone);
            ASSERT_FALSE(expected.empty()) << c.same;
            EXPECT_EQ(SyllableToZhuyin(c.letters, tone), expected) << c.letters << tone;
        }
    }
    EXPECT_EQ(Z("yu:2 lu:4"), "ㄩˊ ㄌㄩˋ");
}

TEST(Zhuyin, WholeReadings) {
    const struct {
        const char* pinyin;
        const char* zhuyin;
        std::vector<std::string> unconverted;
    } cases[] = {
        {"xue2 sheng5", "ㄒㄩㄝˊ ˙ㄕㄥ", {}},
        {"yi1 dian3 r5", "ㄧ ㄉㄧㄢˇ ㄦ", {}},  // erhua: ㄦ, no mark
        {"hao3/hao4", "ㄏㄠˇ/ㄏㄠˋ", {}},
        {"Ka3 er3 · Ma3 ke4 si1", "ㄎㄚˇ ㄦˇ · ㄇㄚˇ ㄎㄜˋ ㄙ", {}},
        {"A A zhi4", "A A ㄓˋ", {}},  // letters without a tone stay
        {"xx5 ma1", "xx5 ㄇㄚ", {"xx5"}},
        {"r5", "r5", {"r5"}},  // an erhua ending needs a syllable before it
        {"ma6 ma0", "ma6 ma0", {"ma6", "ma0"}},
    };
    for (const auto& c : cases) {
        const ZhuyinReading z = PinyinToZhuyin(*Utf8ToUtf32(c.pinyin));
        EXPECT_EQ(Utf32ToUtf8(z.text), c.zhuyin) << c.pinyin;
        EXPECT_EQ(z.unconverted, c.unconverted) << c.pinyin;
    }
}

std::string P(const std::string& reading) {
    return Utf32ToUtf8(ZhuyinToPinyin(*Utf8ToUtf32(reading)));
}

TEST(Zhuyin, BackToPinyinForEverySyllableAndTone) {
    for (const std::string_view syllable : PinyinSyllables()) {
        for (int tone = 1; tone <= 5; ++tone) {
            const std::u32string zhuyin = SyllableToZhuyin(syllable, tone);
            ASSERT_FALSE(zhuyin.empty()) << syllable;
            // Back and forth again: the same letters and mark (two syllables
            // that write the same letters come back as the first of them).
            const std::u32string pinyin = ZhuyinToPinyin(zhuyin);
            EXPECT_EQ(PinyinToZhuyin(pinyin).text, zhuyin) << syllable << tone;
            EXPECT_EQ(pinyin.back(), static_cast<char32_t>(U'0' + tone)) << syllable << tone;
        }
    }
}

TEST(Zhuyin, WholeReadingsBackToPinyin) {
    const struct {
        const char* zhuyin;
        const char* pinyin;
    } cases[] = {
        {"ㄒㄩㄝˊ ˙ㄕㄥ", "xue2 sheng5"},
        {"ㄒㄩㄝˊㄕㄥ", "xue2 sheng1"},
        {"ㄓㄨㄥㄍㄨㄛˊ", "zhong1 guo2"},
        {"ㄌㄩˋ", "lu:4"},
        {"ㄐㄩˊ", "ju2"},
        {"ㄧ ㄉㄧㄢˇ ㄦ", "yi1 dian3 r5"},  // as PinyinToZhuyin writes erhua
        {"ㄧ ㄉㄧㄢˇㄦ", "yi1 dian3 r5"},
        {"ㄏㄠˇ/ㄏㄠˋ", "hao3/hao4"},
        {"ㄇㄚ˙", "ma5"},  // a dot after the last syllable
        {"A ㄓˋ", "A zhi4"},
        {"ㄓˋA", "zhi4 A"},
        // No syllables: left as they stand.
        {"ˊㄇㄚ", "ˊㄇㄚ"},
        {"ㄇㄚˊˇ", "ㄇㄚˊˇ"},
        {"˙˙ㄇㄚ", "˙˙ㄇㄚ"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(P(c.zhuyin), c.pinyin) << c.zhuyin;
    }
}

TEST(Zhuyin, LinesBreakOnlyBetweenSyllables) {
    const struct {
        const char* text;
        const char* breaks;  // '|' where a line may break before the character, '.' not
    } cases[] = {
        {"ㄒㄩㄝˊㄕㄥ", "|...|."},
        {"ㄓㄨㄥㄍㄨㄛˊ", "|..|..."},
        {"˙ㄇㄚㄇㄚ", "|..|."},
        {"ㄏㄨㄚˋㄦ ㄇㄚ", "|....||."},
        {"ab ㄇㄚˇ", "||||.."},
        // No syllables: only the marks keep to their letters.
        {"ㄇㄚˊˇ", "||.."},
    };
    for (const auto& c : cases) {
        const std::vector<bool> breaks = ZhuyinLineBreaks(*Utf8ToUtf32(c.text));
        std::string shown;
        for (bool b : breaks) {
            shown += b ? '|' : '.';
        }
        EXPECT_EQ(shown, c.breaks) << c.text;
    }
}

}  // namespace
