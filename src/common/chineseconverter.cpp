/*
 * Wraps one OpenCC handle, opened for a single conversion direction, in a move-only owner that
 * closes it exactly once. Open() picks the configuration file and reports a failure as a Status.
 * Convert() checks the input as UTF-8 without zero bytes before OpenCC sees it, and copies
 * OpenCC's output before freeing it.
 */
#include "common/chineseconverter.h"

#include <opencc.h>

#include <utility>

#include "common/codepage.h"

namespace {

const char* ConfigFor(ChineseScript target) {
    return target == ChineseScript::kTraditional ? "s2twp.json" : "tw2s.json";
}

}  // namespace

Result<CChineseConverter> CChineseConverter::Open(ChineseScript target) {
    const opencc_t handle = opencc_open(ConfigFor(target));
    // OpenCC reports failure with a handle of -1, not with null.
    if (handle == reinterpret_cast<opencc_t>(-1)) {
        const char* why = opencc_error();
        return Status::Error(
            ErrorKind::kUnsupported,
            std::string("OpenCC cannot open ") + ConfigFor(target) +
                (why != nullptr && *why != '\0' ? std::string(": ") + why : std::string()));
    }
    return CChineseConverter(handle);
}

// The source is left null so its destructor does not close the handle that moved here.
CChineseConverter::CChineseConverter(CChineseConverter&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

CChineseConverter& CChineseConverter::operator=(CChineseConverter&& other) noexcept {
    if (this != &other) {
        // The handle this object already holds is closed before it takes over the other's;
        // otherwise it would leak.
        if (handle_ != nullptr) {
            opencc_close(handle_);
        }
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

CChineseConverter::~CChineseConverter() {
    if (handle_ != nullptr) {
        opencc_close(handle_);
    }
}

std::optional<std::string> CChineseConverter::Convert(std::string_view utf8) const {
    // Utf8ToUtf32 is used only as a validity check here; its result is discarded.
    if (handle_ == nullptr || utf8.find('\0') != std::string_view::npos || !Utf8ToUtf32(utf8)) {
        return std::nullopt;
    }
    const std::string input(utf8);  // OpenCC reads up to a terminating zero
    char* converted = opencc_convert_utf8(handle_, input.c_str(), input.size());
    if (converted == nullptr) {
        return std::nullopt;
    }
    // Copied out before the free, since the buffer belongs to OpenCC.
    std::string out(converted);
    opencc_convert_utf8_free(converted);
    return out;
}
