#include "toolsupport.h"

#include <cstdio>

#include "app/searchpath.h"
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
