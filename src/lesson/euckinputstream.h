#pragma once
// EUCKInputStream: the EUC-KR: single-byte 0x0A-0x7E, lead and trail bytes 0xA1-0xFE.

#include "lesson/jpninputstream.h"

class EUCKInputStream : public JpnInputStream {
  public:
    using JpnInputStream::JpnInputStream;
    std::optional<DecodedChar> ReadChar() override;
};
