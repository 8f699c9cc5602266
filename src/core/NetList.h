// NetList<T>: a list that keeps the bookkeeping of .NET's List<T> (as Mono's runtime has it),
// because the save file stores that bookkeeping: "_items" (length = capacity), "_size" and
// "_version". A record loaded and saved again must write the same three values.
//
// What a reader must know before changing it:
// - Capacity grows 0 -> 4 -> 8 -> 16 ... on Add; every Add, Set, RemoveAt and Clear bumps
//   Version (Clear even on an empty list).
// - For value elements (ints, Coord) the slots past Count() keep whatever was there (Mono
//   does not clear them on RemoveAt/Clear) and are written to the file as they are. For
//   strings the unused slots are empty (null in the file), so only Count() strings are stored.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace gf {

template <class T>
class NetList {
  public:
    // Strings are references in .NET: slots past the size are cleared, so they are not kept.
    static constexpr bool kKeepsTail = !std::is_same_v<T, std::string>;

    NetList() = default;

    int32_t Count() const { return size_; }
    int32_t Capacity() const { return capacity_; }
    int32_t Version() const { return version_; }

    const T& operator[](int32_t index) const { return items_[static_cast<size_t>(index)]; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + size_; }

    void Add(T item) {
        if (size_ == capacity_) Grow(size_ + 1);
        if constexpr (kKeepsTail) {
            items_[static_cast<size_t>(size_)] = std::move(item);
        } else {
            items_.push_back(std::move(item));
        }
        ++size_;
        BumpVersion();
    }

    // list[index] = item. Does nothing for an index outside the list.
    void Set(int32_t index, T item) {
        if (index < 0 || index >= size_) return;
        items_[static_cast<size_t>(index)] = std::move(item);
        BumpVersion();
    }

    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    int32_t IndexOf(const T& item) const {
        for (int32_t i = 0; i < size_; ++i)
            if (items_[static_cast<size_t>(i)] == item) return i;
        return -1;
    }

    // Does nothing for an index outside the list.
    void RemoveAt(int32_t index) {
        if (index < 0 || index >= size_) return;
        auto first = items_.begin() + index;
        std::move(first + 1, items_.begin() + size_, first);
        --size_;
        if constexpr (!kKeepsTail) items_.pop_back();
        BumpVersion();
    }

    void Clear() {
        size_ = 0;
        if constexpr (!kKeepsTail) items_.clear();
        BumpVersion();
    }

    // The whole backing array as the file sees it: Capacity() slots for value elements.
    // For strings only the first Count() exist; the rest are null.
    const std::vector<T>& Slots() const { return items_; }

    // Rebuilds a list from its saved fields. `slots` holds `capacity` values for value
    // elements, or the first `size` strings. The caller has checked 0 <= size <= capacity.
    static NetList FromSaved(std::vector<T> slots, int32_t capacity, int32_t size,
                             int32_t version) {
        NetList list;
        list.items_ = std::move(slots);
        list.capacity_ = capacity;
        list.size_ = size;
        list.version_ = version;
        return list;
    }

  private:
    void BumpVersion() { version_ = static_cast<int32_t>(static_cast<uint32_t>(version_) + 1u); }

    void Grow(int32_t min) {
        constexpr int32_t kMaxArrayLength = 0x7FEFFFFF;
        int64_t next = capacity_ == 0 ? 4 : int64_t{capacity_} * 2;
        if (next > kMaxArrayLength) next = kMaxArrayLength;
        if (next < min) next = min;
        capacity_ = static_cast<int32_t>(next);
        if constexpr (kKeepsTail) {
            // A new .NET array: the used part is copied, the rest starts at default values.
            std::vector<T> grown(static_cast<size_t>(capacity_));
            std::move(items_.begin(), items_.begin() + size_, grown.begin());
            items_ = std::move(grown);
        } else {
            items_.reserve(static_cast<size_t>(capacity_));
        }
    }

    std::vector<T> items_;
    int32_t capacity_ = 0;
    int32_t size_ = 0;
    int32_t version_ = 0;
};

}  // namespace gf
