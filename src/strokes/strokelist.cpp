/*
 * Hands out strokes one at a time, advancing a cursor until the end.
 */
#include "strokes/strokelist.h"

CCellList* CStrokeList::Next() {
    if (cursor_ >= strokes_.GetCount()) {
        return nullptr;
    }
    return &strokes_[cursor_++];
}
