#pragma once
// CStorableCellList: a cell list in the data-file form, one count byte then
// the cells: compact, one byte (x << 4) | y per cell (x, y in 0-15); wide, a
// byte x then a byte y (0-255).

#include <cstdint>
#include <vector>

#include "strokes/celllist.h"
#include "strokes/storable.h"

class CStorableCellList : public IStorable, public CCellList {
  public:
    int Write(CFile& file, bool compact) const override;
    bool Read(CFile& file, bool compact) override;

    // The bytes Write() would write; false (out untouched) when the list
    // cannot be stored in that form.
    bool Encode(bool compact, std::vector<std::uint8_t>& out) const;
};
