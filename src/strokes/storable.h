#pragma once
// IStorable: a list that can be written to and read from an open file at the
// file's current position. The file is borrowed; the caller positions it
// (for a record, at its data offset) and closes it.

#include <cstdint>
#include <vector>

#include "common/file.h"

class IStorable {
  public:
    virtual ~IStorable() = default;

    // Writes the list; nonzero on success. Nothing is written when the list
    // cannot be stored in the format (more than 255 items, a coordinate out of
    // range for the cell form).
    virtual int Write(CFile& file, bool compact) const = 0;
    // Replaces the list's contents with the record read. True when the whole
    // record was read; when the file ends inside it, the list keeps the items
    // read completely and the result is false. Never reads past the record.
    virtual bool Read(CFile& file, bool compact) = 0;
};

// Write() for a list that encodes itself (`list.Encode(compact, bytes)`, false
// when it cannot be stored): all its bytes in one write, or nothing; 1 on
// success, else 0.
template <typename List>
int WriteEncoded(const List& list, CFile& file, bool compact) {
    std::vector<std::uint8_t> bytes;
    if (!list.Encode(compact, bytes)) {
        return 0;
    }
    return file.Write(bytes.data(), bytes.size()) ? 1 : 0;
}
