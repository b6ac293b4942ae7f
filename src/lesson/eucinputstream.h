#pragma once
// EUCInputStream: the EUC-JP decoder, also used for the Shift-JIS type (there is
// no Shift-JIS decoder). Single-byte 0x0A-0x7E, lead and trail bytes 0xA0-0xFF;
// 0x8E drops a half-width katakana or passes one other byte through; 0x8F comes
// out as a single-byte character of its own.

#include "lesson/jpninputstream.h"

class EUCInputStream final : public JpnInputStream {
  public:
    using JpnInputStream::JpnInputStream;
    std::optional<DecodedChar> ReadChar() override;

    // ReadChar without the virtual call, for the card reader's inner loops.
    std::optional<DecodedChar> ReadNext() {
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
};
