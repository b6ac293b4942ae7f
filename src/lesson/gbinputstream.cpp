#include "lesson/gbinputstream.h"

std::optional<DecodedChar> GBInputStream::ReadChar() {
    return DecodeEucFamily(NextByte(), 0xA0, 0xFF, [](int b) { return b >= 0xA0; });
}
