#include "lesson/eucinputstream.h"

std::optional<DecodedChar> EUCInputStream::ReadChar() {
    const int b1 = NextByte();
    if (b1 == 0x8F) {
        // JIS X 0212 prefix: handed out alone; the two bytes after it are
        // decoded by the next calls.
        return Single(b1);
    }
    if (b1 == 0x8E) {
        const int b2 = NextByte();
        if (b2 < 0 || b2 >= 0xA0) {
            return std::nullopt;  // half-width katakana are not supported
        }
        return Single(b2);
    }
    return DecodeEucFamily(b1, 0xA0, 0xFF, [](int b) { return b >= 0xA0; });
}
