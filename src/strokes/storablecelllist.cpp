/*
 * Converts a cell list to and from its data-file bytes: Encode checks the list and builds them,
 * Write passes the list to WriteEncoded, and Read rebuilds the list from the file.
 */
#include "strokes/storablecelllist.h"

#include "strokes/strokeformat.h"

bool CStorableCellList::Encode(bool compact, std::vector<std::uint8_t>& out) const {
    if (GetCount() > strokeformat::kMaxListCount) {
        return false;
    }
    // Compact cells hold x and y in four bits each and wide cells in a byte each. All cells are
    // checked before any byte is pushed, so out is untouched on failure.
    const int limit = compact ? strokeformat::kCompactGrid : 256;
    for (const CCell& c : *this) {
        if (c.x < 0 || c.x >= limit || c.y < 0 || c.y >= limit) {
            return false;
        }
    }
    out.push_back(static_cast<std::uint8_t>(GetCount()));
    for (const CCell& c : *this) {
        if (compact) {
            // Example: cell (3, 10) packs to 3 << 4 | 10 = 58.
            out.push_back(static_cast<std::uint8_t>(c.x << 4 | c.y));
        } else {
            out.push_back(static_cast<std::uint8_t>(c.x));
            out.push_back(static_cast<std::uint8_t>(c.y));
        }
    }
    return true;
}

int CStorableCellList::Write(CFile& file, bool compact) const {
    return WriteEncoded(*this, file, compact);
}

bool CStorableCellList::Read(CFile& file, bool compact) {
    RemoveAll();
    const int n = file.ReadByte();
    if (n < 0) {
        return false;
    }
    if (GetCapacity() < static_cast<std::size_t>(n)) {
        cells_.Grow(static_cast<std::size_t>(n) - GetCapacity());
    }
    for (int i = 0; i < n; ++i) {
        CCell cell;
        if (compact) {
            const int b = file.ReadByte();
            if (b < 0) {
                return false;
            }
            cell.x = b >> 4;
            cell.y = b & 15;
        } else {
            const int x = file.ReadByte();
            // A missing x makes y -1, so one check covers the file ending at either byte.
            const int y = x < 0 ? -1 : file.ReadByte();
            if (y < 0) {
                return false;
            }
            cell.x = x;
            cell.y = y;
        }
        Add(cell);
    }
    return true;
}
