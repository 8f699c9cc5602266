/*
 * Gives the map a fresh number from one shared counter after each change, even one without effect,
 * such as erasing an absent key.
 */
#include "core/CropBonuses.h"

#include <atomic>
#include <utility>

namespace gf {

uint64_t CropBonuses::NextStamp() {
    // Changed on the game's thread and, in a copy being written, on the files' writer thread.
    static std::atomic<uint64_t> last{0};
    // The atomic add alone keeps stamps unique; no other data depends on its order.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

CropBonuses::CropBonuses() : stamp_(NextStamp()) {}

CropBonuses::CropBonuses(CropBonuses&& other) noexcept
    : map_(std::move(other.map_)), stamp_(other.stamp_) {
    // A moved-from std::map has unspecified contents, so it is emptied explicitly.
    other.map_.clear();
    other.stamp_ = NextStamp();
}

CropBonuses& CropBonuses::operator=(CropBonuses&& other) noexcept {
    // Without this check a self-move would clear the bonuses.
    if (this == &other) return *this;
    map_ = std::move(other.map_);
    stamp_ = other.stamp_;
    other.map_.clear();
    other.stamp_ = NextStamp();
    return *this;
}

void CropBonuses::insert_or_assign(const Key& key, float multiplier) {
    map_.insert_or_assign(key, multiplier);
    stamp_ = NextStamp();
}

void CropBonuses::erase(const Key& key) {
    map_.erase(key);
    stamp_ = NextStamp();
}

void CropBonuses::clear() {
    map_.clear();
    stamp_ = NextStamp();
}

void CropBonuses::swap(Map& other) {
    map_.swap(other);
    stamp_ = NextStamp();
}

}  // namespace gf
