#include "lesson/big5inputstream.h"

std::optional<DecodedChar> BIG5InputStream::ReadChar() {
    return DecodeEucFamily(NextByte(), 0xA1, 0xFE, [](int b) {
        return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE);
    });
}
