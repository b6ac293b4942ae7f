#pragma once
// CWindowTable: the process-wide map from a window handle (the host QWidget) to
// the CBaseWindow object behind it.
//
// A growable array of entry pointers, searched linearly from the first entry.
// Entries belong to their windows; the table only points at them. User-interface
// thread only.

#include <QWidget>
#include <cstddef>

#include "common/ptrarray.h"

class CBaseWindow;

struct WindowTableEntry {
    QWidget* window = nullptr;
    CBaseWindow* object = nullptr;
};

class CWindowTable {
  public:
    static CWindowTable& Instance();

    void Add(WindowTableEntry* entry);
    // Removes the entry; later entries move down. Absent: no change.
    void Remove(const WindowTableEntry* entry);
    // Removes every entry of `window`.
    void RemoveWindow(const QWidget* window);

    // The object of `window`, or nullptr when it has no entry.
    CBaseWindow* Find(const QWidget* window) const;

    std::size_t GetCount() const { return entries_.GetCount(); }

  private:
    CWindowTable() = default;

    CPtrArray<WindowTableEntry*> entries_{64, 64};
};
