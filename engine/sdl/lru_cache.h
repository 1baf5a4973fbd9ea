#pragma once
// A map that forgets the least recently used entries once it holds more than its budget. Each
// entry has a cost (bytes of texture memory, or 1); the value's destructor frees what it owns.
// Entries also remember the generation (a drawn frame, say) in which they were last used, so
// what a closed screen left behind can be dropped (EraseUnusedSince).

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <utility>

namespace engine::sdl {

template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
  public:
    explicit LruCache(std::size_t budget) : budget_(budget) {}

    // The value under `key`, now the most recently used; null when absent.
    Value* Find(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) {
            ++misses_;
            return nullptr;
        }
        ++hits_;
        order_.splice(order_.begin(), order_, it->second);
        it->second->generation = generation_;
        return &it->second->value;
    }

    // Stores `value` under `key` (replacing what was there) and evicts old entries until the
    // budget holds again; the new entry itself is never evicted by its own insertion.
    Value& Insert(const Key& key, Value value, std::size_t cost = 1) {
        Erase(key);
        order_.push_front(Entry{key, std::move(value), cost, generation_});
        index_.emplace(key, order_.begin());
        total_ += cost;
        ++inserts_;
        Trim();
        return order_.front().value;
    }

    // The key of the least recently used entry (the next to be evicted); null when empty.
    const Key* OldestKey() const { return order_.empty() ? nullptr : &order_.back().key; }

    bool Erase(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        total_ -= it->second->cost;
        order_.erase(it->second);
        index_.erase(it);
        return true;
    }

    void Clear() {
        index_.clear();
        order_.clear();
        total_ = 0;
    }

    // Uses from now on belong to a new generation; returns it.
    std::uint64_t NextGeneration() { return ++generation_; }
    std::uint64_t Generation() const { return generation_; }
    // Drops every entry not used in `generation` or later; returns how many went.
    std::size_t EraseUnusedSince(std::uint64_t generation) {
        std::size_t n = 0;
        while (!order_.empty() && order_.back().generation < generation) {
            // Most recently used first, so the stale ones are all at the back.
            Entry& last = order_.back();
            total_ -= last.cost;
            index_.erase(last.key);
            order_.pop_back();
            ++evictions_;
            ++n;
        }
        return n;
    }

    void SetBudget(std::size_t budget) {
        budget_ = budget;
        Trim();
    }

    std::size_t Size() const { return index_.size(); }
    std::size_t Cost() const { return total_; }
    std::size_t Budget() const { return budget_; }
    std::uint64_t Hits() const { return hits_; }
    std::uint64_t Misses() const { return misses_; }
    std::uint64_t Inserts() const { return inserts_; }
    std::uint64_t Evictions() const { return evictions_; }

  private:
    struct Entry {
        Key key;
        Value value;
        std::size_t cost;
        std::uint64_t generation;
    };

    void Trim() {
        while (total_ > budget_ && order_.size() > 1) {
            Entry& last = order_.back();
            total_ -= last.cost;
            index_.erase(last.key);
            order_.pop_back();
            ++evictions_;
        }
    }

    std::size_t budget_;
    std::size_t total_ = 0;
    std::uint64_t generation_ = 0;
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
    std::uint64_t hits_ = 0, misses_ = 0, inserts_ = 0, evictions_ = 0;
};

}  // namespace engine::sdl
