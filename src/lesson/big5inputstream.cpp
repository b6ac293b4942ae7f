/*
 * Implements the virtual ReadChar by forwarding to the inline Big5 decoder.
 */
#include "lesson/big5inputstream.h"

std::optional<DecodedChar> BIG5InputStream::ReadChar() {
    return ReadNext();
}
