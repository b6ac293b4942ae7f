#pragma once
// EUCKInputStream: the EUC-KR decoder. Single-byte 0x0A-0x7E; lead and trail
// bytes 0xA1-0xFE.

#include "lesson/jpninputstream.h"

class EUCKInputStream final : public JpnInputStream {
  public:
    using JpnInputStream::JpnInputStream;
    std::optional<DecodedChar> ReadChar() override;

    // ReadChar without the virtual call, for the card reader's inner loops.
    std::optional<DecodedChar> ReadNext() {
        return DecodeEucFamily(NextByte(), 0xA1, 0xFE,
                               [](int b) { return b >= 0xA1 && b <= 0xFE; });
    }
};
