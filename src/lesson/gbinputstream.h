#pragma once
// GBInputStream: the GB2312 decoder. Single-byte 0x0A-0x7E; lead and trail
// bytes 0xA0-0xFF.

#include "lesson/jpninputstream.h"

class GBInputStream final : public JpnInputStream {
  public:
    using JpnInputStream::JpnInputStream;
    std::optional<DecodedChar> ReadChar() override;

    // ReadChar without the virtual call, for the card reader's inner loops.
    std::optional<DecodedChar> ReadNext() {
        return DecodeEucFamily(NextByte(), 0xA0, 0xFF, [](int b) { return b >= 0xA0; });
    }
};
