#pragma once
// CStorableStrokeList: a stroke list in the data-file form, one count byte
// then each stroke as a cell list (CStorableCellList) with the same compact
// flag. Large stroke data are read with wide cells.

#include <cstdint>
#include <vector>

#include "strokes/storable.h"
#include "strokes/strokelist.h"

class CStorableStrokeList : public IStorable, public CStrokeList {
  public:
    int Write(CFile& file, bool compact) const override;
    // A stroke cut short by the end of the file is dropped: the list keeps the
    // strokes read completely.
    bool Read(CFile& file, bool compact) override;

    // The bytes Write() would write; false (out untouched) when the list
    // cannot be stored in that form.
    bool Encode(bool compact, std::vector<std::uint8_t>& out) const;
};
