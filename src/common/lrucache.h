#pragma once
// CLruCache: values by key within a budget of cost (bytes, say), the least
// recently used going first when the budget is exceeded. Qt-free.
//
// Find and Put count as a use. A value whose cost alone exceeds the budget is
// still kept, alone, until the next Put. Pointers returned stay valid until
// the next Put or Clear (Find never evicts). Not for two threads at once.

#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

template <typename Key, typename Value, typename Hash = std::hash<Key>>
class CLruCache {
  public:
    explicit CLruCache(std::size_t budget) : budget_(budget) {}

    // The value of `key`, now the most recently used; null when absent.
    Value* Find(const Key& key) {
        const auto found = index_.find(key);
        if (found == index_.end()) {
            return nullptr;
        }
        entries_.splice(entries_.begin(), entries_, found->second);
        return &found->second->value;
    }

    // Stores `value` under `key` (replacing one stored there), then drops the
    // least recently used others until the total cost is within the budget.
    Value& Put(const Key& key, Value value, std::size_t cost) {
        if (const auto found = index_.find(key); found != index_.end()) {
            total_ -= found->second->cost;
            entries_.erase(found->second);
            index_.erase(found);
        }
        entries_.push_front(Entry{key, std::move(value), cost});
        index_.emplace(key, entries_.begin());
        total_ += cost;
        while (total_ > budget_ && entries_.size() > 1) {
            const Entry& last = entries_.back();
            total_ -= last.cost;
            index_.erase(last.key);
            entries_.pop_back();
        }
        return entries_.front().value;
    }

    void Clear() {
        index_.clear();
        entries_.clear();
        total_ = 0;
    }

    std::size_t Size() const { return entries_.size(); }
    std::size_t TotalCost() const { return total_; }
    std::size_t Budget() const { return budget_; }

  private:
    struct Entry {
        Key key;
        Value value;
        std::size_t cost;
    };

    std::size_t budget_;
    std::size_t total_ = 0;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
};
