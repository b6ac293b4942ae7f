/*
 * Keeps one function-local static table for the process; Remove drops the first entry with that
 * address, RemoveWindow all entries of a window, and Find answers from the earliest match.
 */
#include "window/windowtable.h"

CWindowTable& CWindowTable::Instance() {
    static CWindowTable table;
    return table;
}

void CWindowTable::Add(WindowTableEntry* entry) {
    entries_.Add(entry);
}

void CWindowTable::Remove(const WindowTableEntry* entry) {
    for (std::size_t i = 0; i < entries_.GetCount(); ++i) {
        if (entries_[i] == entry) {
            entries_.RemoveAt(i);
            return;
        }
    }
}

void CWindowTable::RemoveWindow(const QWidget* window) {
    // Counts down so that RemoveAt, which shifts later entries down, never skips an entry not yet
    // checked.
    for (std::size_t i = entries_.GetCount(); i-- > 0;) {
        if (entries_[i]->window == window) {
            entries_.RemoveAt(i);
        }
    }
}

CBaseWindow* CWindowTable::Find(const QWidget* window) const {
    for (const WindowTableEntry* entry : entries_) {
        if (entry->window == window) {
            return entry->object;
        }
    }
    return nullptr;
}
