#include "lesson/lessontext.h"

#include <iconv.h>
#include <cstring>

#include "lesson/lessontype.h"

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

bool Is7Bit(std::uint8_t b) {
    return b >= 0x21 && b <= 0x7E;
}

class Converter {
  public:
    explicit Converter(const char* from) : cd_(iconv_open("UTF-8", from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(cd_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Appends the UTF-8 of one two-byte character; false when it does not decode.
    bool Append(const char (&in)[2], std::string& out) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            return false;
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buffer[16];
        char* src = const_cast<char*>(in);
        std::size_t srcLeft = 2;
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) ||
            srcLeft != 0) {
            return false;
        }
        out.append(buffer, sizeof buffer - dstLeft);
        return true;
    }

  private:
    iconv_t cd_;
};

}  // namespace

std::string CellsToUtf8(const JpnCharList& cells, int type) {
    const char* encoding = EncodingNameFor(type);
    const bool eucJp = std::strcmp(encoding, "EUC-JP") == 0;
    Converter converter(encoding);
    std::string out;
    for (const JpnChar& cell : cells) {
        if (cell.IsSingleByte()) {
            if (cell.second < 0x80) {
                out += static_cast<char>(cell.second);
            } else {
                out += kReplacement;
            }
            continue;
        }
        std::uint8_t b1 = cell.first;
        std::uint8_t b2 = cell.second;
        if (eucJp && Is7Bit(b1) && Is7Bit(b2)) {
            b1 = static_cast<std::uint8_t>(b1 + 0x80);
            b2 = static_cast<std::uint8_t>(b2 + 0x80);
        }
        const char in[2] = {static_cast<char>(b1), static_cast<char>(b2)};
        if (!converter.Append(in, out)) {
            out += kReplacement;
        }
    }
    return out;
}
