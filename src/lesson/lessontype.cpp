#include "lesson/lessontype.h"

#include <string_view>

namespace {

struct Extension {
    std::string_view text;  // from the '.' on, lower case
    int type;
};

constexpr Extension kExtensions[] = {
    {".kf", kLessonTypeEuc},   {".kg", kLessonTypeEuc},     {".jis", kLessonTypeJis},
    {".b5", kLessonTypeBig5},  {".gb", kLessonTypeGb},      {".euk", kLessonTypeEucKr},
    {".sjs", kLessonTypeSjis}, {".uc", kLessonTypeUnicode}, {".uni", kLessonTypeUnicode},
};

}  // namespace

int GetLessonType(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) {
        return kLessonTypeEuc;
    }
    std::string ext = path.substr(dot);
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    for (const Extension& e : kExtensions) {
        if (ext == e.text) {
            return e.type;
        }
    }
    return kLessonTypeEuc;
}

JpnChar ReadingSeparatorFor(int type) {
    // EUC-JP lessons get the full-width semicolon (JIS X 0208 row 1, cell 8).
    return type == kLessonTypeEuc ? JpnChar::Double(0x21, 0x28) : JpnChar::Single(';');
}

const char* EncodingNameFor(int type) {
    switch (type) {
        case kLessonTypeBig5:
            return "BIG5";
        case kLessonTypeGb:
            return "GB2312";
        case kLessonTypeEucKr:
            return "EUC-KR";
        default:
            // EUC, Shift-JIS (decoded as EUC), JIS (7-bit pairs + 0x80) and the
            // unread Unicode types, which fall back to the EUC decoder.
            return "EUC-JP";
    }
}
