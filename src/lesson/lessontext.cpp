#include "lesson/lessontext.h"

#include <cstring>

#include "common/encodingconverter.h"
#include "lesson/lessontype.h"

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

bool Is7Bit(std::uint8_t b) {
    return b >= 0x21 && b <= 0x7E;
}

}  // namespace

CEncodingConverter MakeCellConverter(LessonType type) {
    return CEncodingConverter(EncodingNameFor(type), "UTF-8");
}

std::string CellsToUtf8(const JpnCharList& cells, LessonType type) {
    CEncodingConverter converter = MakeCellConverter(type);
    return CellsToUtf8(cells, type, converter);
}

std::string CellsToUtf8(const JpnCharList& cells, LessonType type, CEncodingConverter& converter) {
    const bool eucJp = std::strcmp(EncodingNameFor(type), "EUC-JP") == 0;
    std::string out;
    for (const JpnChar& cell : cells) {
        if (cell.IsSingleByte()) {
            if (cell.second < 0x80) {
                out += static_cast<char>(cell.second);
            } else {
                out += kReplacement;
            }
            continue;
        }
        std::uint8_t b1 = cell.first;
        std::uint8_t b2 = cell.second;
        if (eucJp && Is7Bit(b1) && Is7Bit(b2)) {
            b1 = static_cast<std::uint8_t>(b1 + 0x80);
            b2 = static_cast<std::uint8_t>(b2 + 0x80);
        }
        const char in[2] = {static_cast<char>(b1), static_cast<char>(b2)};
        if (!converter.Append(std::string_view(in, sizeof in), out)) {
            out += kReplacement;
        }
    }
    return out;
}
