// A card's reading as espeak-ng says it: the Mandarin text from numbered
// pinyin, tone marks and Zhuyin (u-umlaut, erhua, the neutral tone, the first
// of several readings, notes and Latin words left out), kana and hangul for
// the Japanese and Korean types, and the espeak-ng command line.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "common/codepage.h"
#include "lesson/lessontype.h"
#include "lesson/speechcommand.h"
#include "lesson/spokenreading.h"
#include "support/tempdir.h"

namespace {

std::string Said(const std::string& reading) {
    return MandarinSpokenText(*Utf8ToUtf32(reading));
}

struct ReadingCase {
    const char* reading;
    const char* said;  // "" for nothing
};

TEST(SpokenReading, MandarinReadingsAsTheVoiceReadsThem) {
    const ReadingCase cases[] = {
        // Numbered pinyin, written apart or together.
        {"xue2 sheng1", "xue2 sheng1"},
        {"xue2sheng1", "xue2 sheng1"},
        {"Zhong1guo2", "zhong1 guo2"},
        // Tone marks, precomposed and combining.
        {"xué shēng", "xue2 sheng1"},
        {"Zhōngguó", "zhong1 guo2"},
        {"ma\xCC\x84", "ma1"},
        // Zhuyin: marks after the syllable, none for the first tone, the dot
        // before a neutral syllable, syllables written together.
        {"ㄒㄩㄝˊ ㄕㄥ", "xue2 sheng1"},
        {"ㄓㄨㄥㄍㄨㄛˊ", "zhong1 guo2"},
        {"ㄋㄧˇㄏㄠˇ", "ni3 hao3"},
        {"ㄇㄚ ˙ㄇㄚ", "ma1 ma5"},
        {"ㄇㄚˉ", "ma1"},
        {"ㄕˋ", "shi4"},
        {"ㄦˋ", "er4"},
        // u-umlaut: 'v' after l and n, 'u' after j, q, x and y.
        {"lu:4", "lv4"},
        {"lv4", "lv4"},
        {"lü4", "lv4"},
        {"lǜ", "lv4"},
        {"nǚ", "nv3"},
        {"lüe4", "lve4"},
        {"ㄌㄩˋ", "lv4"},
        {"ㄋㄩㄝˋ", "nve4"},
        {"ju2", "ju2"},
        {"ㄐㄩˊ", "ju2"},
        {"qu:4", "qu4"},
        {"xu:e2", "xue2"},
        // Erhua: an 'r' after the tone digit.
        {"hua4r", "hua4r"},
        {"huar4", "hua4r"},
        {"huār", "hua1r"},
        {"yi1 dian3 r5", "yi1 dian3r"},
        {"yi1 dian3r", "yi1 dian3r"},
        {"ㄏㄨㄚˋㄦ", "hua4r"},
        {"ㄧ ㄉㄧㄢˇㄦ", "yi1 dian3r"},
        {"hua4 r5 r5 ma1", "hua4r ma1"},  // one ending a syllable
        // The neutral tone: 5, also for a lone syllable without a tone.
        {"ma5", "ma5"},
        {"māma", "ma1 ma5"},
        {"ni3 hao3 ma", "ni3 hao3 ma5"},
        {"wǒ de", "wo3 de5"},
        // The first of several readings ('/' in the file, ';' as the reader
        // keeps it); an empty first one gives way to the next.
        {"xing2/hang2", "xing2"},
        {"xing2;hang2", "xing2"},
        {"ㄒㄧㄥˊ/ㄏㄤˊ", "xing2"},
        {"/hang2", "hang2"},
        // Notes in brackets, nested or cut short, in half or full width.
        {"yi1 (also yao1/yi4)", "yi1"},
        {"dian4 nao3 （computer）", "dian4 nao3"},
        {"hao3 [colloquial [sic]] ma5", "hao3 ma5"},
        {"ren2 (note", "ren2"},
        // Latin words, numbers and no tones are left out.
        {"ka3 la1 O K", "ka3 la1"},
        {"T xu4", "xu4"},
        {"MP3 bo1 fang4 qi4", "bo1 fang4 qi4"},
        {"ka3la1OK", ""},
        {"ma7", ""},
        {"hello", ""},
        {"Beijing", ""},
        {"", ""},
        // Apostrophes and hyphens part syllables.
        {"Xi1'an1", "xi1 an1"},
        {"yi1-ge4", "yi1 ge4"},
        // Full-width letters and GB2312's pinyin alpha and script g.
        {"ｍａ１", "ma1"},
        {"\xC9\xA1u\xC3\xB3", "guo2"},
        {"h\xC9\x91o3", "hao3"},
    };
    for (const ReadingCase& c : cases) {
        EXPECT_EQ(Said(c.reading), c.said) << c.reading;
    }
}

TEST(SpokenReading, VoiceByLessonType) {
    const struct {
        const char* reading;
        LessonType type;
        std::optional<SpokenReading> said;
    } cases[] = {
        {"xue2 sheng1", LessonType::kBig5, SpokenReading{kMandarinVoice, "xue2 sheng1"}},
        {"xué shēng", LessonType::kGb, SpokenReading{kMandarinVoice, "xue2 sheng1"}},
        {"にほん/にっぽん", LessonType::kEuc, SpokenReading{kJapaneseVoice, "にほん"}},
        {"にほん；にっぽん", LessonType::kJis, SpokenReading{kJapaneseVoice, "にほん"}},
        {"コーヒー", LessonType::kSjis, SpokenReading{kJapaneseVoice, "コーヒー"}},
        {"ほん・だな (note)", LessonType::kEuc, SpokenReading{kJapaneseVoice, "ほん だな"}},
        {"안녕하세요", LessonType::kEucKr, SpokenReading{kKoreanVoice, "안녕하세요"}},
        {"한국 어", LessonType::kEucKr, SpokenReading{kKoreanVoice, "한국 어"}},
        // Readings that are not kana or hangul say nothing.
        {"日本", LessonType::kEuc, std::nullopt},
        {"nihon", LessonType::kJis, std::nullopt},
        {"にほん2", LessonType::kEuc, std::nullopt},
        {"annyeonghaseyo", LessonType::kEucKr, std::nullopt},
        {"ma1", LessonType::kEucKr, std::nullopt},
        // Nothing to say, no type, no valid UTF-8.
        {"hello", LessonType::kBig5, std::nullopt},
        {"ma1", LessonType::kNone, std::nullopt},
        {"ma1", LessonType::kUnicode, std::nullopt},
        {"ma1 \xFF", LessonType::kBig5, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SpokenReadingFor(c.reading, c.type), c.said) << c.reading << " " << c.type;
    }
}

TEST(SpeechCommand, OneArgumentVectorWithTheTextLast) {
    const SpokenReading reading{kMandarinVoice, "xue2 sheng1"};
    EXPECT_EQ(SpeechCommandLine("/usr/bin/espeak-ng", reading, {}),
              (std::vector<std::string>{"/usr/bin/espeak-ng", "-v", "cmn-latn-pinyin", "--",
                                        "xue2 sheng1"}));
    EXPECT_EQ(SpeechCommandLine("espeak-ng", reading, {SpeechOutput::kWavFile, "-x.wav"}),
              (std::vector<std::string>{"espeak-ng", "-v", "cmn-latn-pinyin", "-w", "-x.wav", "--",
                                        "xue2 sheng1"}));
    EXPECT_EQ(SpeechCommandLine("espeak-ng", {kJapaneseVoice, "にほん"},
                                {SpeechOutput::kStandardOutput, ""}),
              (std::vector<std::string>{"espeak-ng", "-v", "ja", "--stdout", "--", "にほん"}));
}

TEST(SpeechCommand, FindsTheProgramAlongThePathOrByName) {
    TempDir dir;
    const std::string fake = dir.Write("espeak-ng", "#!/bin/sh\n");
    ::chmod(fake.c_str(), 0755);
    dir.Write("not-a-program", "");

    const Result<std::string> found = FindSpeechProgram({"", "/nonexistent:" + dir.path(), ""});
    ASSERT_TRUE(found.Ok()) << found.Message();
    EXPECT_EQ(*found, fake);
    // Named by the variable: a path as it stands, a bare name along PATH.
    EXPECT_EQ(FindSpeechProgram({fake, "", ""}).ValueOr(""), fake);
    EXPECT_EQ(FindSpeechProgram({"espeak-ng", dir.path(), ""}).ValueOr(""), fake);

    // Missing, or not executable: not found, and the message says what to
    // install.
    for (const SpeechEnvironment& missing :
         {SpeechEnvironment{"", "/nonexistent", ""},
          SpeechEnvironment{dir.File("not-a-program"), dir.path(), ""},
          SpeechEnvironment{dir.path(), dir.path(), ""}}) {
        const Result<std::string> none = FindSpeechProgram(missing);
        EXPECT_FALSE(none.Ok()) << missing.program << " " << missing.searchPath;
        EXPECT_EQ(none.Kind(), ErrorKind::kNotFound);
        EXPECT_NE(none.Message().find("install the package espeak-ng"), std::string::npos)
            << none.Message();
    }
}

}  // namespace
