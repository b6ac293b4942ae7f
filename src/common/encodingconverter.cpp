/*
 * Owns one iconv descriptor, which the constructor opens and the destructor closes, as does a move
 * assignment over it; any object moved from is set to kClosed. Append runs iconv through a
 * 256-byte stack buffer, first over the input and then as a flush back to the initial shift state,
 * and truncates its output on failure. DecodeChar and EncodeChar wrap Convert for one character
 * and pack the four little-endian UTF-32 bytes by hand.
 */
#include "common/encodingconverter.h"

#include <cerrno>
#include <cstdint>
#include <utility>

namespace {

// The value iconv_open returns on failure, so to IsOpen a converter that failed to open looks the
// same as one moved from.
const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);
constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

}  // namespace

CEncodingConverter::CEncodingConverter(const std::string& from, const std::string& to)
    : cd_(iconv_open(to.c_str(), from.c_str())) {}

CEncodingConverter::~CEncodingConverter() {
    if (cd_ != kClosed) {
        iconv_close(cd_);
    }
}

CEncodingConverter::CEncodingConverter(CEncodingConverter&& other) noexcept
    : cd_(std::exchange(other.cd_, kClosed)) {}

CEncodingConverter& CEncodingConverter::operator=(CEncodingConverter&& other) noexcept {
    if (this != &other) {
        if (cd_ != kClosed) {
            iconv_close(cd_);
        }
        cd_ = std::exchange(other.cd_, kClosed);
    }
    return *this;
}

bool CEncodingConverter::IsOpen() const {
    return cd_ != kClosed;
}

bool CEncodingConverter::Append(std::string_view in, std::string& out, std::size_t* stoppedAt) {
    if (!IsOpen()) {
        if (stoppedAt != nullptr) {
            *stoppedAt = 0;
        }
        return false;
    }
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // the initial shift state
    const std::size_t start = out.size();
    // iconv takes a non-const pointer but never writes through it.
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    // Empty input goes straight to the final flush (a null *src would mean that).
    bool flushing = srcLeft == 0;
    for (;;) {
        char buffer[256];
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        const std::size_t result = flushing ? iconv(cd_, nullptr, nullptr, &dst, &dstLeft)
                                            : iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
        // errno is read at once, before the append below can change it.
        const int error = errno;
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        // A failed call with E2BIG only means the buffer filled: its bytes are already appended,
        // and the loop calls iconv again from where src stopped.
        if (result != kFailed) {
            if (flushing) {
                return true;
            }
            flushing = true;  // all input taken: return to the initial shift state
        } else if (error != E2BIG) {
            // srcLeft counts what iconv did not take, so in.size() - srcLeft is the first
            // unconverted byte; a failure during the flush reports in.size().
            out.resize(start);
            if (stoppedAt != nullptr) {
                *stoppedAt = in.size() - srcLeft;
            }
            return false;
        }
    }
}

std::optional<std::string> CEncodingConverter::Convert(std::string_view in) {
    std::string out;
    if (!Append(in, out)) {
        return std::nullopt;
    }
    return out;
}

std::optional<char32_t> DecodeChar(CEncodingConverter& toUtf32, std::string_view bytes) {
    const std::optional<std::string> utf32 = toUtf32.Convert(bytes);
    if (!utf32 || utf32->size() != 4) {
        return std::nullopt;
    }
    char32_t ch = 0;
    // In little-endian order byte 3 is the most significant, so bytes 41 00 00 00 give 0x00000041,
    // 'A'.
    for (int i = 3; i >= 0; --i) {
        ch = ch << 8 | static_cast<std::uint8_t>((*utf32)[static_cast<std::size_t>(i)]);
    }
    return ch;
}

std::optional<std::string> EncodeChar(CEncodingConverter& fromUtf32, char32_t ch) {
    char utf32[4];
    for (int i = 0; i < 4; ++i) {
        utf32[i] = static_cast<char>((ch >> (8 * i)) & 0xFF);
    }
    std::optional<std::string> bytes = fromUtf32.Convert(std::string_view(utf32, sizeof utf32));
    if (!bytes || bytes->empty()) {
        return std::nullopt;
    }
    return bytes;
}
