/*
 * Implements the virtual ReadChar by forwarding to the inline EUC-JP decoder.
 */
#include "lesson/eucinputstream.h"

std::optional<DecodedChar> EUCInputStream::ReadChar() {
    return ReadNext();
}
