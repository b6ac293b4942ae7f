#include "lesson/euckinputstream.h"

std::optional<DecodedChar> EUCKInputStream::ReadChar() {
    return DecodeEucFamily(NextByte(), 0xA1, 0xFE, [](int b) { return b >= 0xA1 && b <= 0xFE; });
}
