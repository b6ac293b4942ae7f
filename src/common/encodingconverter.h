#pragma once
// CEncodingConverter: text from one character encoding to another through one
// iconv descriptor, opened once and reused for any number of conversions.
//
// Every conversion starts from the initial shift state and ends back in it, so
// conversions are independent of each other and of earlier failures. Only the
// bytes of the given input are read. Failures are return values; nothing
// throws. A converter is not to be used from two threads at once.

#include <iconv.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class CEncodingConverter {
  public:
    // Converts from `from` to `to`, both iconv names ("UTF-8", "BIG5",
    // "EUC-JP", "ISO-2022-JP", kUtf32, ...). Check IsOpen().
    CEncodingConverter(const std::string& from, const std::string& to);
    ~CEncodingConverter();
    CEncodingConverter(CEncodingConverter&& other) noexcept;
    CEncodingConverter& operator=(CEncodingConverter&& other) noexcept;
    CEncodingConverter(const CEncodingConverter&) = delete;
    CEncodingConverter& operator=(const CEncodingConverter&) = delete;

    // False when iconv knows no such conversion (or the converter was moved
    // from); every conversion then fails.
    bool IsOpen() const;

    // Appends the conversion of all of `in` to `out`. False when the converter
    // is not open or some of `in` does not convert: a sequence invalid in the
    // source encoding, a character the target lacks, or input ending inside a
    // character. On failure `out` is unchanged and `*stoppedAt`, when given, is
    // the offset in `in` of the first byte that did not convert.
    bool Append(std::string_view in, std::string& out, std::size_t* stoppedAt = nullptr);

    // The conversion of all of `in`; nullopt on failure (as for Append).
    std::optional<std::string> Convert(std::string_view in);

  private:
    iconv_t cd_;
};

// The Unicode side of DecodeChar and EncodeChar: UTF-32, little-endian, no
// byte-order mark.
inline constexpr const char* kUtf32 = "UTF-32LE";

// The one Unicode character that `bytes` encode, through a converter to
// kUtf32; nullopt when they are not exactly one character.
std::optional<char32_t> DecodeChar(CEncodingConverter& toUtf32, std::string_view bytes);

// The bytes of `ch`, through a converter from kUtf32; nullopt when the target
// encoding has no such character.
std::optional<std::string> EncodeChar(CEncodingConverter& fromUtf32, char32_t ch);
