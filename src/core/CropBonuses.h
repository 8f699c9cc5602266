// CropBonuses: the full-plot bonus each growing crop was given (GameExtras::cropBonuses), by its
// farm (the level index) and its start cell, in key order, read like the std::map it holds.
//
// Every state of it has a stamp no other state had: a copy keeps the stamp of what it copied and
// every change gives a new one, so two equal stamps are the same bonuses. A save compares stamps
// to see that the bonuses did not change since the last save without reading them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>

namespace gf {

class CropBonuses {
  public:
    using Key = std::tuple<int32_t, int32_t, int32_t>;  // level, row, column
    using Map = std::map<Key, float>;

    CropBonuses();
    CropBonuses(const CropBonuses&) = default;
    CropBonuses& operator=(const CropBonuses&) = default;
    // What is moved from is left empty, with a stamp of its own.
    CropBonuses(CropBonuses&& other) noexcept;
    CropBonuses& operator=(CropBonuses&& other) noexcept;

    const Map& Entries() const { return map_; }
    Map::const_iterator begin() const { return map_.begin(); }
    Map::const_iterator end() const { return map_.end(); }
    Map::const_iterator find(const Key& key) const { return map_.find(key); }
    std::size_t count(const Key& key) const { return map_.count(key); }
    std::size_t size() const { return map_.size(); }
    bool empty() const { return map_.empty(); }

    void insert_or_assign(const Key& key, float multiplier);
    void erase(const Key& key);
    void clear();
    // Trades the bonuses for `other`.
    void swap(Map& other);

    uint64_t Stamp() const { return stamp_; }

  private:
    static uint64_t NextStamp();

    Map map_;
    uint64_t stamp_;
};

}  // namespace gf
