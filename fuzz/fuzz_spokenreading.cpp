// Fuzzes the reading as espeak-ng says it (SpokenReadingFor) for each kind of
// lesson, and Zhuyin back to pinyin with its line breaks. Checks that a
// Mandarin text is only numbered syllables ("a-z" then a tone 1-5, an erhua
// 'r' after it) with single spaces between them, that a Japanese or Korean
// text holds no letter, digit or markup, that nothing said is empty, and that
// the line breaks have one entry a character.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/codepage.h"
#include "fuzzinput.h"
#include "lesson/lessontype.h"
#include "lesson/spokenreading.h"
#include "lesson/zhuyin.h"

namespace {

using fuzzinput::Check;

// "xue2 sheng1", "hua4r": words of lower-case letters, one tone digit, maybe
// an 'r'; one space between words, none at the ends.
bool IsNumberedPinyin(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= 'a' && text[i] <= 'z') {
            ++i;
        }
        if (i == start || i == text.size() || text[i] < '1' || text[i] > '5') {
            return false;
        }
        ++i;
        if (i < text.size() && text[i] == 'r') {
            ++i;
        }
        if (i < text.size()) {
            if (text[i] != ' ' || i + 1 == text.size()) {
                return false;
            }
            ++i;
        }
    }
    return !text.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const LessonType type :
         {LessonType::kBig5, LessonType::kGb, LessonType::kEuc, LessonType::kEucKr}) {
        const std::optional<SpokenReading> spoken = SpokenReadingFor(bytes, type);
        if (!spoken) {
            continue;
        }
        Check(!spoken->text.empty());
        if (spoken->voice == kMandarinVoice) {
            Check(IsNumberedPinyin(spoken->text));
            continue;
        }
        for (const char c : spoken->text) {
            const auto byte = static_cast<unsigned char>(c);
            Check(byte >= 0x80 || c == ' ');
        }
    }
    std::u32string reading;
    if (const std::optional<std::u32string> decoded = Utf8ToUtf32(bytes)) {
        reading = *decoded;
    } else {
        reading.assign(data, data + size);
    }
    ZhuyinToPinyin(reading);
    Check(ZhuyinLineBreaks(reading).size() == reading.size());
    return 0;
}
