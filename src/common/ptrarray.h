#pragma once
// CPtrArray: the growable list behind every list of the program.
//
// A thin template over std::vector that counts its own capacity: appending to
// a full array grows the capacity by exactly the growth step, and Grow() adds
// exactly what a reader knows it will add, so GetCapacity() is predictable.
// That capacity is an account, not memory: the storage behind it is the
// vector's, room for 16 entries at the first Add() and then doubling, so a
// card's list of two cells costs 16 cells, not 64, an empty list nothing, and
// a long list is not copied at every step. Pointer lists do not own what they
// point to; the owner of the array frees its elements.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

template <typename T>
class CPtrArray {
  public:
    explicit CPtrArray(std::size_t initialCapacity = 64, std::size_t growBy = 64)
        : capacity_(initialCapacity), growBy_(growBy == 0 ? 1 : growBy) {}

    std::size_t GetCount() const { return items_.size(); }
    std::size_t GetCapacity() const { return capacity_; }
    std::size_t GetGrowBy() const { return growBy_; }
    bool IsEmpty() const { return items_.empty(); }

    T& operator[](std::size_t i) { return items_[i]; }
    const T& operator[](std::size_t i) const { return items_[i]; }

    void Add(T value) {
        if (items_.size() == capacity_) {
            Grow(growBy_);
        }
        if (items_.empty() && items_.capacity() == 0) {
            items_.reserve(std::min(capacity_, kFirstStorage));
        }
        items_.push_back(std::move(value));
    }

    // Grows the capacity by exactly `extra` entries.
    void Grow(std::size_t extra) { capacity_ += extra; }

    // Removes entry i; later entries move down by one. Out of range: no change.
    void RemoveAt(std::size_t i) {
        if (i < items_.size()) {
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    // Removes the first entry equal to value; returns whether one was found.
    bool Remove(const T& value) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (items_[i] == value) {
                RemoveAt(i);
                return true;
            }
        }
        return false;
    }

    void RemoveAll() { items_.clear(); }

    // Sets the array to `size` entries, filling new ones with `fill`; grows the
    // capacity to exactly `size` when needed.
    void SetSize(std::size_t size, T fill = T{}) {
        if (size > capacity_) {
            capacity_ = size;
        }
        items_.resize(size, fill);
    }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    const std::vector<T>& Items() const { return items_; }

  private:
    // Entries the first Add() makes room for: most of a card's rows fit.
    static constexpr std::size_t kFirstStorage = 16;

    std::vector<T> items_;
    std::size_t capacity_;
    std::size_t growBy_;
};

using CByteArray = CPtrArray<std::uint8_t>;
using CFloatArray = CPtrArray<float>;
