#pragma once
// CCodeConverter: one character between a multi-byte East Asian encoding and
// Unicode, through iconv. Shared by the data generators (fonts, stroke data).
// Not thread-safe; each converter owns its two iconv descriptors.

#include <iconv.h>

#include <optional>
#include <string>

class CCodeConverter {
  public:
    // `encoding` is an iconv name ("BIG5", "EUC-JP", ...). Check IsOpen().
    explicit CCodeConverter(const std::string& encoding);
    ~CCodeConverter();
    CCodeConverter(const CCodeConverter&) = delete;
    CCodeConverter& operator=(const CCodeConverter&) = delete;

    bool IsOpen() const;

    // The one Unicode character that the bytes encode; nullopt when they are
    // not exactly one character of the encoding.
    std::optional<char32_t> Decode(const std::string& bytes);
    // The bytes of `ch` in the encoding; nullopt when it has none.
    std::optional<std::string> Encode(char32_t ch);

  private:
    iconv_t toUnicode_;
    iconv_t fromUnicode_;
};
