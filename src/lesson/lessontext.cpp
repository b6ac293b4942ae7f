/*
 * Turns lesson cells back into Unicode through iconv converters chosen by the lesson type's
 * encoding. A single-byte cell stays as it is when it is ASCII and becomes U+FFFD otherwise. A
 * two-byte cell is decoded as a pair of bytes. In every type whose encoding is EUC-JP, a pair of
 * 7-bit bytes is first raised by 0x80 so that it reads as EUC-JP; this covers JIS cells and the
 * EUC reading separator. Callers can pass their own converter to reuse one across many rows.
 */
#include "lesson/lessontext.h"

#include <cstring>

#include "common/encodingconverter.h"
#include "lesson/lessontype.h"

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

bool Is7Bit(std::uint8_t b) {
    // 0x21–0x7E is the byte range of a JIS pair. A byte outside it leaves the pair unchanged.
    return b >= 0x21 && b <= 0x7E;
}

bool IsEucJp(LessonType type) {
    // Compares the encoding name, not the type, so EUC, JIS, SJIS and Unicode lessons all count.
    return std::strcmp(EncodingNameFor(type), "EUC-JP") == 0;
}

// The bytes a two-byte cell decodes as: JIS cells (`eucJp`, IsEucJp) are
// 7-bit pairs of EUC-JP codes.
std::string CellBytes(const JpnChar& cell, bool eucJp) {
    std::uint8_t b1 = cell.first;
    std::uint8_t b2 = cell.second;
    if (eucJp && Is7Bit(b1) && Is7Bit(b2)) {
        // Example: the EUC-JP reading separator, cell 0x21 0x28, is decoded as bytes 0xA1 0xA8.
        b1 = static_cast<std::uint8_t>(b1 + 0x80);
        b2 = static_cast<std::uint8_t>(b2 + 0x80);
    }
    return {static_cast<char>(b1), static_cast<char>(b2)};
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
    const bool eucJp = IsEucJp(type);
    std::string out;
    for (const JpnChar& cell : cells) {
        if (cell.IsSingleByte()) {
            if (cell.second < 0x80) {
                out += static_cast<char>(cell.second);
            } else {
                // Single-byte cells of 0x80 and above are never passed to iconv.
                out += kReplacement;
            }
            continue;
        }
        // A pair that fails to convert adds U+FFFD and decoding goes on with the next cell.
        if (!converter.Append(CellBytes(cell, eucJp), out)) {
            out += kReplacement;
        }
    }
    return out;
}

CEncodingConverter MakeCodePointConverter(LessonType type) {
    return CEncodingConverter(EncodingNameFor(type), kUtf32);
}

std::optional<char32_t> CellToCodePoint(const JpnChar& cell, LessonType type,
                                        CEncodingConverter& toUtf32) {
    if (cell.IsSingleByte()) {
        return std::nullopt;
    }
    return DecodeChar(toUtf32, CellBytes(cell, IsEucJp(type)));
}
