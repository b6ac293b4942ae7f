/*
 * Maps each ErrorKind to a short English name.
 */
#include "common/status.h"

std::string_view ErrorKindName(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::kNotFound:
            return "not found";
        case ErrorKind::kUnreadable:
            return "unreadable";
        case ErrorKind::kMalformed:
            return "malformed";
        case ErrorKind::kUnsupported:
            return "unsupported";
        case ErrorKind::kUnwritable:
            return "unwritable";
        case ErrorKind::kBusy:
            return "busy";
        case ErrorKind::kInvalid:
            return "invalid";
        case ErrorKind::kInternal:
            // kInternal breaks out to the shared fallback, which also names any value outside the
            // listed enumerators; no default case is written.
            break;
    }
    return "internal error";
}
