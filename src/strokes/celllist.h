#pragma once
// CCellList: the cells of one character or one stroke, in drawing order, with
// an iteration cursor. The list owns its cells (held by value). Fresh lists
// have room for 64 cells and grow by 64.

#include <cstddef>
#include <cstdint>

#include "common/ptrarray.h"
#include "strokes/cell.h"

class CCellList {
  public:
    CCellList() : cells_(64, 64) {}

    std::size_t GetCount() const { return cells_.GetCount(); }
    std::size_t GetCapacity() const { return cells_.GetCapacity(); }
    const CCell& operator[](std::size_t i) const { return cells_[i]; }

    void Add(CCell cell) { cells_.Add(cell); }
    void RemoveAll() { cells_.RemoveAll(); }

    // A walk: Reset(), then Next() until it returns nullptr. The pointer stays
    // valid until the list changes.
    void Reset() { cursor_ = 0; }
    const CCell* Next();
    std::uint32_t GetCursor() const { return cursor_; }

    auto begin() const { return cells_.begin(); }
    auto end() const { return cells_.end(); }

  protected:
    CPtrArray<CCell> cells_;
    std::uint32_t cursor_ = 0;  // index of the next cell to hand out
};
