// Fuzzes the reading cleaner of `taldoru-tool import`: pinyin tone marks to
// tone numbers (ToneMarksToNumbers) and the reading field as a whole
// (CleanReading). The input is UTF-8 when it decodes, else each byte is a
// code point. Checks that a reading of plain ASCII stays as it is, that no
// marked vowel or 'ü' is left, that a second pass changes nothing, and that
// the cleaned reading has no line breaks and no blanks at its ends.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/codepage.h"
#include "fuzzinput.h"
#include "lesson/lessonimport.h"
#include "lesson/pinyin.h"

namespace {

using fuzzinput::Check;

// Whether `c` carries a tone mark or an umlaut the lesson form has no letter
// for: the Latin letters with grave, acute, caron, macron or diaeresis that
// pinyin uses.
bool IsMarked(char32_t c) {
    const std::u32string_view marked =
        U"\u0101\u00E1\u01CE\u00E0\u0100\u00C1\u01CD\u00C0\u0113\u00E9\u011B\u00E8\u0112\u00C9"
        U"\u011A\u00C8\u012B\u00ED\u01D0\u00EC\u012A\u00CD\u01CF\u00CC\u014D\u00F3\u01D2\u00F2"
        U"\u014C\u00D3\u01D1\u00D2\u016B\u00FA\u01D4\u00F9\u016A\u00DA\u01D3\u00D9\u01D6\u01D8"
        U"\u01DA\u01DC\u01D5\u01D7\u01D9\u01DB\u00FC\u00DC";
    return marked.find(c) != std::u32string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::u32string reading;
    if (const std::optional<std::u32string> decoded = Utf8ToUtf32(bytes)) {
        reading = *decoded;
    } else {
        reading.assign(data, data + size);
    }
    const std::u32string numbered = ToneMarksToNumbers(reading);
    bool ascii = true;
    for (const char32_t c : reading) {
        ascii = ascii && c < 0x80;
    }
    if (ascii) {
        Check(numbered == reading);
    }
    for (const char32_t c : numbered) {
        Check(!IsMarked(c));
    }
    Check(ToneMarksToNumbers(numbered) == numbered);

    const std::u32string cleaned = CleanReading(reading);
    for (const char32_t c : cleaned) {
        Check(c != '\n' && c != '\r' && c != 0x2028 && c != 0x2029);
    }
    if (!cleaned.empty()) {
        for (const char32_t end : {cleaned.front(), cleaned.back()}) {
            Check(end != ' ' && end != '\t' && end != 0xA0 && end != 0x3000);
        }
    }
    return 0;
}
