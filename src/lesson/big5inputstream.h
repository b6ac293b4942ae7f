#pragma once
// BIG5InputStream: the Big5 decoder. Single-byte 0x0A-0x7E; lead bytes
// 0xA1-0xFE; trail bytes 0x40-0x7E and 0xA1-0xFE (so a trail byte may look like
// '[' or ']' and still belongs to its character).

#include "lesson/jpninputstream.h"

class BIG5InputStream final : public JpnInputStream {
  public:
    using JpnInputStream::JpnInputStream;
    std::optional<DecodedChar> ReadChar() override;

    // ReadChar without the virtual call, for the card reader's inner loops.
    std::optional<DecodedChar> ReadNext() {
        return DecodeEucFamily(NextByte(), 0xA1, 0xFE, [](int b) {
            return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE);
        });
    }
};
