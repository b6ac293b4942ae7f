/*
 * Next hands out cells in order, and returns nullptr past the last.
 */
#include "strokes/celllist.h"

const CCell* CCellList::Next() {
    if (cursor_ >= cells_.GetCount()) {
        return nullptr;
    }
    return &cells_[cursor_++];
}
