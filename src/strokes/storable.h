#pragma once
// IStorable: a list that can be written to and read from an open file at the
// file's current position. The file is borrowed; the caller positions it
// (for a record, at its data offset) and closes it.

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
