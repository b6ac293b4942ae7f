/*
 * Converts one character at a time between an encoding and Unicode, using two iconv descriptors
 * opened from and to UTF-32LE, one for each direction. Decode() and Encode() both go through
 * Convert(). Convert() resets the descriptor's shift state, converts the whole input into a small
 * buffer and flushes any closing shift sequence. Every failure along the way becomes nullopt.
 */
#include "codeconv.h"

#include <cstdint>
#include <vector>

namespace {

// The value that iconv_open returns when it cannot open a converter.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Converts all of `in`; nullopt when iconv refuses any of it.
std::optional<std::string> Convert(iconv_t cd, const std::string& in) {
    if (cd == kNoConverter) {
        return std::nullopt;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial shift state
    // A writable copy, because iconv takes a non-const input pointer.
    std::vector<char> source(in.begin(), in.end());
    char out[64];
    char* inPtr = source.data();
    size_t inLeft = source.size();
    char* outPtr = out;
    size_t outLeft = sizeof out;
    // Output that overruns the 64-byte buffer makes iconv fail, and any input left unconverted
    // also counts as a failure.
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) {
        return std::nullopt;
    }
    // Flushing with no input writes whatever a stateful encoding needs to return to its initial
    // state.
    if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
        return std::nullopt;
    }
    return std::string(out, outPtr);
}

}  // namespace

CCodeConverter::CCodeConverter(const std::string& encoding)
    : toUnicode_(iconv_open("UTF-32LE", encoding.c_str())),
      fromUnicode_(iconv_open(encoding.c_str(), "UTF-32LE")) {}

CCodeConverter::~CCodeConverter() {
    if (toUnicode_ != kNoConverter) {
        iconv_close(toUnicode_);
    }
    if (fromUnicode_ != kNoConverter) {
        iconv_close(fromUnicode_);
    }
}

bool CCodeConverter::IsOpen() const {
    return toUnicode_ != kNoConverter && fromUnicode_ != kNoConverter;
}

std::optional<char32_t> CCodeConverter::Decode(const std::string& bytes) {
    std::optional<std::string> utf32 = Convert(toUnicode_, bytes);
    // Four bytes of UTF-32LE means exactly one character. Empty input gives 0 bytes and two
    // characters give 8, and both come back as nullopt.
    if (!utf32 || utf32->size() != 4) {
        return std::nullopt;
    }
    auto byte = [&](int i) {
        return static_cast<char32_t>(static_cast<std::uint8_t>((*utf32)[i]));
    };
    // Assembled little-endian: the bytes 7D 59 00 00 give U+597D.
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

std::optional<std::string> CCodeConverter::Encode(char32_t ch) {
    std::string utf32(4, '\0');
    for (int i = 0; i < 4; ++i) {
        utf32[i] = static_cast<char>((ch >> (8 * i)) & 0xFF);
    }
    std::optional<std::string> bytes = Convert(fromUnicode_, utf32);
    // Empty output means the character has no bytes in the encoding, so it is treated as having
    // none.
    if (!bytes || bytes->empty()) {
        return std::nullopt;
    }
    return bytes;
}
