#pragma once
// CStrokeList: the strokes of one character in stroke order, each a CCellList,
// with an iteration cursor. The list owns its strokes (held by value). Fresh
// lists have room for 64 strokes and grow by 64.

#include <cstddef>
#include <cstdint>

#include "common/ptrarray.h"
#include "strokes/celllist.h"

class CStrokeList {
  public:
    CStrokeList() : strokes_(64, 64) {}

    std::size_t GetCount() const { return strokes_.GetCount(); }
    std::size_t GetCapacity() const { return strokes_.GetCapacity(); }
    const CCellList& operator[](std::size_t i) const { return strokes_[i]; }

    void Add(CCellList stroke) { strokes_.Add(std::move(stroke)); }
    void RemoveAll() { strokes_.RemoveAll(); }

    // A walk: Reset(), then Next() until it returns nullptr. The stroke may be
    // walked in turn; the pointer stays valid until the list changes.
    void Reset() { cursor_ = 0; }
    CCellList* Next();
    std::uint32_t GetCursor() const { return cursor_; }

    auto begin() const { return strokes_.begin(); }
    auto end() const { return strokes_.end(); }

  protected:
    CPtrArray<CCellList> strokes_;
    std::uint32_t cursor_ = 0;  // index of the next stroke to hand out
};
