#include "lesson/lessontype.h"

#include <ostream>
#include <string_view>

#include "common/asciicase.h"

namespace {

// One row a type: the extensions that select it, its double-byte encoding and
// its name for people. Unknown types read as the first row.
struct LessonTypeInfo {
    LessonType type;
    std::string_view extensions[2];  // from the '.' on, lower case; unused ones empty
    const char* encoding;
    const char* displayName;
};

constexpr LessonTypeInfo kLessonTypes[] = {
    {LessonType::kEuc, {".kf", ".kg"}, "EUC-JP", "EUC-JP"},
    // JIS cells are 7-bit pairs, decoded as EUC-JP after adding 0x80 to both.
    {LessonType::kJis, {".jis"}, "EUC-JP", "JIS"},
    {LessonType::kBig5, {".b5"}, "BIG5", "Big5"},
    {LessonType::kGb, {".gb"}, "GB2312", "GB2312"},
    {LessonType::kEucKr, {".euk"}, "EUC-KR", "EUC-KR"},
    {LessonType::kSjis, {".sjs"}, "EUC-JP", "EUC-JP, from the .sjs extension"},
    // Not read; anything that asks falls back to the EUC decoder's encoding.
    {LessonType::kUnicode, {".uc", ".uni"}, "EUC-JP", "Unicode, not read"},
};

const LessonTypeInfo& InfoFor(LessonType type) {
    for (const LessonTypeInfo& info : kLessonTypes) {
        if (info.type == type) {
            return info;
        }
    }
    return kLessonTypes[0];
}

}  // namespace

LessonType GetLessonType(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) {
        return LessonType::kEuc;
    }
    const std::string ext = AsciiLower(path.substr(dot));
    for (const LessonTypeInfo& info : kLessonTypes) {
        for (std::string_view known : info.extensions) {
            if (ext == known) {  // ext starts with the dot, so never matches an unused slot
                return info.type;
            }
        }
    }
    return LessonType::kEuc;
}

JpnChar ReadingSeparatorFor(LessonType type) {
    // EUC-JP lessons get the full-width semicolon (JIS X 0208 row 1, cell 8).
    return type == LessonType::kEuc ? JpnChar::Double(0x21, 0x28) : JpnChar::Single(';');
}

const char* EncodingNameFor(LessonType type) {
    return InfoFor(type).encoding;
}

const char* LessonTypeName(LessonType type) {
    return InfoFor(type).displayName;
}

std::ostream& operator<<(std::ostream& out, LessonType type) {
    return out << LessonTypeCode(type);
}
