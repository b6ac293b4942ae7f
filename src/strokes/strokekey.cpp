/*
 * Maps a lesson character to its Big5 stroke-data key. Big5 lessons use the code as it is; other
 * types decode the two bytes to a Unicode character and encode that to Big5. Converters are cached
 * per thread: one decoder per encoding name plus one Big5 encoder.
 */
#include "strokes/strokekey.h"

#include <cstring>
#include <map>
#include <string_view>

#include "common/encodingconverter.h"
#include "lesson/lessontype.h"
#include "strokes/datafile.h"

namespace {

// Bytes 0x21 to 0x7E, the printable non-space ASCII range.
bool Is7Bit(std::uint8_t b) {
    return b >= 0x21 && b <= 0x7E;
}

// The converters of one thread: one from each lesson encoding met so far to
// Unicode, and one from Unicode to Big5.
class CStrokeKeyConverters {
  public:
    CStrokeKeyConverters() : toBig5_(kUtf32, EncodingNameFor(LessonType::kBig5)) {}

    std::optional<std::uint32_t> KeyFor(const JpnChar& c, const char* encoding) {
        std::uint8_t b1 = c.first;
        std::uint8_t b2 = c.second;
        // Adding 0x80 to each byte turns a 7-bit cell into EUC-JP bytes; for example, 0x30 0x21
        // becomes 0xB0 0xA1.
        if (std::strcmp(encoding, "EUC-JP") == 0 && Is7Bit(b1) && Is7Bit(b2)) {
            b1 = static_cast<std::uint8_t>(b1 + 0x80);
            b2 = static_cast<std::uint8_t>(b2 + 0x80);
        }
        const char bytes[2] = {static_cast<char>(b1), static_cast<char>(b2)};
        const std::optional<char32_t> ch =
            DecodeChar(DecoderFor(encoding), std::string_view(bytes, sizeof bytes));
        if (!ch) {
            return std::nullopt;
        }
        const std::optional<std::string> big5 = EncodeChar(toBig5_, *ch);
        if (!big5 || big5->size() != 2) {
            return std::nullopt;  // not in Big5, or only as a single byte (ASCII)
        }
        return CharKey(static_cast<std::uint8_t>((*big5)[0]),
                       static_cast<std::uint8_t>((*big5)[1]));
    }

  private:
    CEncodingConverter& DecoderFor(const char* encoding) {
        auto it = decoders_.find(encoding);
        if (it == decoders_.end()) {
            // try_emplace builds the converter in place from the name. std::less<> lets find take
            // the const char* without making a string.
            it = decoders_.try_emplace(encoding, encoding, kUtf32).first;
        }
        return it->second;
    }

    std::map<std::string, CEncodingConverter, std::less<>> decoders_;
    CEncodingConverter toBig5_;
};

}  // namespace

std::optional<std::uint32_t> StrokeKeyFor(const JpnChar& c, LessonType lessonType) {
    if (lessonType == LessonType::kBig5) {
        return CharKey(c);
    }
    if (c.IsSingleByte()) {
        return std::nullopt;  // ASCII: no double-byte Big5 form
    }
    // thread_local gives each thread its own converters, so none are shared across threads.
    thread_local CStrokeKeyConverters converters;
    return converters.KeyFor(c, EncodingNameFor(lessonType));
}

std::optional<std::string> StrokeKeyTextFor(const JpnChar& c, LessonType lessonType) {
    const std::optional<std::uint32_t> key = StrokeKeyFor(c, lessonType);
    if (!key) {
        return std::nullopt;
    }
    return FormatCharKey(*key);
}
