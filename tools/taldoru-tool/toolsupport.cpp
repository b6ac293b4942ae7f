#include "toolsupport.h"

#include <algorithm>
#include <cstdio>

#include "common/searchpath.h"
#include "lesson/lessontype.h"
#include "strokes/datafile.h"

std::optional<std::string> TakeOption(std::vector<std::string>& args, const std::string& name,
                                      bool* missingValue) {
    if (missingValue != nullptr) {
        *missingValue = false;
    }
    std::optional<std::string> value;
    for (std::size_t i = 0; i < args.size();) {
        if (args[i] == name) {
            if (i + 1 >= args.size()) {
                if (missingValue != nullptr) {
                    *missingValue = true;
                }
                args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            value = args[i + 1];
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                       args.begin() + static_cast<std::ptrdiff_t>(i + 2));
            continue;
        }
        if (args[i].rfind(name + "=", 0) == 0) {
            value = args[i].substr(name.size() + 1);
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    return value;
}

bool TakeFlag(std::vector<std::string>& args, const std::string& flag) {
    bool found = false;
    for (std::size_t i = 0; i < args.size();) {
        if (args[i] == flag) {
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
            found = true;
        } else {
            ++i;
        }
    }
    return found;
}

bool TakeDataDirOption(std::vector<std::string>& args) {
    bool missing = false;
    const auto dir = TakeOption(args, "--data-dir", &missing);
    if (missing) {
        std::fprintf(stderr, "taldoru-tool: --data-dir needs a directory\n");
        return false;
    }
    SetSearchPath(BuildSearchPath(dir));
    return true;
}

std::optional<std::uint16_t> ParseCodeArgument(const std::string& text) {
    std::string_view digits = text;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
    }
    const auto key = digits.size() <= 4 ? ParseCharKey(digits) : std::nullopt;
    if (!key) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(*key);
}

namespace {

// The type of a --type value; nullopt when it names no type with an encoding.
std::optional<int> ParseLessonType(const std::string& text) {
    if (text.size() == 4 && text.find_first_not_of("0123456789") == std::string::npos) {
        const int code = std::stoi(text);
        if (code >= kLessonTypeEuc && code < kLessonTypeUnicode) {
            return code;
        }
        return std::nullopt;
    }
    std::string ext = text.empty() || text[0] != '.' ? "." + text : text;
    if (ext.find('.', 1) != std::string::npos) {
        return std::nullopt;
    }
    for (char& c : ext) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    // Every unknown extension reads as EUC; here only the named ones count.
    if (ext == ".kf" || ext == ".kg" || ext == ".euc") {
        return kLessonTypeEuc;
    }
    const int type = GetLessonType(ext);
    if (type == kLessonTypeEuc || type == kLessonTypeUnicode) {
        return std::nullopt;
    }
    return type;
}

}  // namespace

bool TakeLessonTypeOption(std::vector<std::string>& args, const char* command, int& type) {
    bool missing = false;
    const auto text = TakeOption(args, "--type", &missing);
    type = kLessonTypeBig5;
    if (!text && !missing) {
        return true;
    }
    const std::optional<int> parsed = text ? ParseLessonType(*text) : std::nullopt;
    if (!parsed) {
        std::fprintf(stderr,
                     "taldoru-tool %s: --type needs a lesson type: b5, gb, euk, kf, jis, sjs or a "
                     "type code 3001-3006\n",
                     command);
        return false;
    }
    type = *parsed;
    return true;
}

std::vector<unsigned char> ReadAll(CFile& file) {
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    for (;;) {
        const std::size_t got = file.Read(buffer, sizeof buffer);
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

long LineOf(const std::vector<unsigned char>& bytes, std::int64_t offset) {
    const auto end = bytes.begin() + std::min<std::int64_t>(offset, std::ssize(bytes));
    return 1 + static_cast<long>(std::count(bytes.begin(), end, '\n'));
}

bool OnlyWhiteSpace(const std::vector<unsigned char>& bytes, std::int64_t from) {
    return std::all_of(bytes.begin() + std::min<std::int64_t>(from, std::ssize(bytes)), bytes.end(),
                       [](unsigned char c) {
                           return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' ||
                                  c == '\v';
                       });
}
