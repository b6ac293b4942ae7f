/*
 * Routes the virtual ReadChar to the inline EUC-KR decoding in ReadNext.
 */
#include "lesson/euckinputstream.h"

std::optional<DecodedChar> EUCKInputStream::ReadChar() {
    return ReadNext();
}
