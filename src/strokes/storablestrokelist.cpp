/*
 * Stores a list of strokes as a count byte followed by each stroke's cell list, and uses
 * CStorableCellList for each stroke's bytes in both directions.
 */
#include "strokes/storablestrokelist.h"

#include "strokes/storablecelllist.h"
#include "strokes/strokeformat.h"

bool CStorableStrokeList::Encode(bool compact, std::vector<std::uint8_t>& out) const {
    if (GetCount() > strokeformat::kMaxListCount) {
        return false;
    }
    // Bytes go to a local buffer and are appended only when every stroke encodes, so a stroke with
    // a cell out of range leaves out untouched.
    std::vector<std::uint8_t> bytes;
    bytes.push_back(static_cast<std::uint8_t>(GetCount()));
    for (const CCellList& stroke : *this) {
        CStorableCellList storable;
        static_cast<CCellList&>(storable) = stroke;
        if (!storable.Encode(compact, bytes)) {
            return false;
        }
    }
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
}

int CStorableStrokeList::Write(CFile& file, bool compact) const {
    return WriteEncoded(*this, file, compact);
}

bool CStorableStrokeList::Read(CFile& file, bool compact) {
    RemoveAll();
    const int s = file.ReadByte();
    if (s < 0) {
        return false;
    }
    for (int i = 0; i < s; ++i) {
        CStorableCellList stroke;
        if (!stroke.Read(file, compact)) {
            return false;
        }
        // Only a stroke read in full gets here; its cell-list part is moved into the list.
        Add(std::move(static_cast<CCellList&>(stroke)));
    }
    return true;
}
