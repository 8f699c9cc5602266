// NetDictionary<K, V>: a hash map that keeps the enumeration order and bookkeeping of .NET's
// Dictionary<TKey, TValue> (as Mono's runtime has it), because the save file stores them:
// "KeyValuePairs" in enumeration order, "Version" and "HashSize".
//
// What a reader must know before changing it:
// - Entries live in one array in insertion order; Remove frees a slot onto a free list
//   (last freed, first reused) and the next Add fills that slot, so it enumerates where the
//   removed entry was. This is .NET's order exactly; do not "compact" it.
// - HashSize is the size .NET's bucket array would have: 0 until the first Add, then primes
//   3, 7, 17, 37, 89, ... (GetPrime/ExpandPrime). Our own lookup index is separate (a power of
//   two), so lookups stay O(1) whatever HashSize a file claims.
// - Set (dict[key] = value), Add, Remove of a present key and Clear bump Version.
//
// Range-for yields entries with `.key` (const) and `.value`:
//     for (const auto& e : dict) use(e.key, e.value);
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace gf {

namespace netdetail {
int32_t GetPrime(int32_t min);
int32_t ExpandPrime(int32_t oldSize);
}  // namespace netdetail

template <class K, class V, class Hash = std::hash<K>>
class NetDictionary {
    struct Slot {
        K key{};
        V value{};
        size_t hash = 0;
        int32_t next = -1;  // next slot in the same bucket, or the next free slot
        bool used = false;
    };

  public:
    // The memory one entry takes, its slot and its share of the index (at most two buckets).
    static constexpr size_t kBytesPerEntry = sizeof(Slot) + 2 * sizeof(int32_t);

    template <class Value>
    struct EntryRef {
        const K& key;
        Value& value;
    };

    template <class SlotPtr, class Value>
    class Iterator {
      public:
        Iterator(SlotPtr slot, SlotPtr end) : slot_(slot), end_(end) { Skip(); }
        EntryRef<Value> operator*() const { return {slot_->key, slot_->value}; }
        Iterator& operator++() {
            ++slot_;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& o) const { return slot_ == o.slot_; }
        bool operator!=(const Iterator& o) const { return slot_ != o.slot_; }

      private:
        void Skip() {
            while (slot_ != end_ && !slot_->used) ++slot_;
        }
        SlotPtr slot_;
        SlotPtr end_;
    };

    using iterator = Iterator<Slot*, V>;
    using const_iterator = Iterator<const Slot*, const V>;

    int32_t Count() const { return count_ - freeCount_; }
    int32_t Version() const { return version_; }
    int32_t HashSize() const { return hashSize_; }

    iterator begin() { return {slots_.data(), slots_.data() + slots_.size()}; }
    iterator end() { return {slots_.data() + slots_.size(), slots_.data() + slots_.size()}; }
    const_iterator begin() const { return {slots_.data(), slots_.data() + slots_.size()}; }
    const_iterator end() const {
        return {slots_.data() + slots_.size(), slots_.data() + slots_.size()};
    }

    V* Find(const K& key) {
        int32_t i = FindSlot(key, Hash{}(key));
        return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)].value;
    }
    const V* Find(const K& key) const {
        int32_t i = FindSlot(key, Hash{}(key));
        return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)].value;
    }
    bool Contains(const K& key) const { return Find(key) != nullptr; }

    // dict[key] = value: replaces the value of a present key, else adds the pair.
    void Set(const K& key, V value) { Insert(key, std::move(value), false); }

    // Adds a new pair; returns false (and changes nothing) when the key is already present.
    bool Add(const K& key, V value) { return Insert(key, std::move(value), true); }

    bool Remove(const K& key) {
        size_t hash = Hash{}(key);
        if (buckets_.empty()) return false;
        int32_t* link = &buckets_[hash & (buckets_.size() - 1)];
        while (*link >= 0) {
            Slot& s = slots_[static_cast<size_t>(*link)];
            if (s.hash == hash && s.key == key) {
                int32_t index = *link;
                *link = s.next;
                s.used = false;
                s.key = K{};
                s.value = V{};
                s.next = freeList_;
                freeList_ = index;
                ++freeCount_;
                BumpVersion();
                return true;
            }
            link = &s.next;
        }
        return false;
    }

    void Clear() {
        if (count_ > 0) {
            slots_.clear();
            std::fill(buckets_.begin(), buckets_.end(), -1);
            count_ = 0;
            freeList_ = -1;
            freeCount_ = 0;
        }
        BumpVersion();  // Mono bumps even when there was nothing to clear
    }

    // Loading a saved dictionary, the way .NET rebuilds one: an empty table of the saved
    // HashSize (0: none), the pairs added in file order, then the saved Version.
    void BeginRestore(int32_t savedHashSize) {
        *this = NetDictionary();
        if (savedHashSize > 0) hashSize_ = netdetail::GetPrime(savedHashSize);
    }
    void EndRestore(int32_t savedVersion) { version_ = savedVersion; }
    // Room for `count` entries, made at once, the index included.
    void Reserve(int32_t count) {
        if (count <= 0) return;
        slots_.reserve(static_cast<size_t>(count));
        size_t n = buckets_.empty() ? 8 : buckets_.size();
        while (n < static_cast<size_t>(count)) n *= 2;
        if (n != buckets_.size()) Index(n);
    }

  private:
    void BumpVersion() { version_ = static_cast<int32_t>(static_cast<uint32_t>(version_) + 1u); }

    int32_t FindSlot(const K& key, size_t hash) const {
        if (buckets_.empty()) return -1;
        for (int32_t i = buckets_[hash & (buckets_.size() - 1)]; i >= 0;) {
            const Slot& s = slots_[static_cast<size_t>(i)];
            if (s.hash == hash && s.key == key) return i;
            i = s.next;
        }
        return -1;
    }

    bool Insert(const K& key, V value, bool addOnly) {
        size_t hash = Hash{}(key);
        if (int32_t i = FindSlot(key, hash); i >= 0) {
            if (addOnly) return false;
            slots_[static_cast<size_t>(i)].value = std::move(value);
            BumpVersion();
            return true;
        }
        if (hashSize_ == 0) hashSize_ = netdetail::GetPrime(0);
        int32_t index;
        if (freeCount_ > 0) {
            index = freeList_;
            freeList_ = slots_[static_cast<size_t>(index)].next;
            --freeCount_;
        } else {
            if (count_ == hashSize_) hashSize_ = netdetail::ExpandPrime(count_);
            index = count_++;
            slots_.emplace_back();
        }
        // Rehash before the new slot is marked used, so it is linked exactly once below.
        if (static_cast<size_t>(Count()) > buckets_.size()) Rehash();
        Slot& s = slots_[static_cast<size_t>(index)];
        s.key = key;
        s.value = std::move(value);
        s.hash = hash;
        s.used = true;
        size_t b = hash & (buckets_.size() - 1);
        s.next = buckets_[b];
        buckets_[b] = index;
        BumpVersion();
        return true;
    }

    // Our own index: a power of two at least the number of entries. Slots are not moved.
    void Rehash() {
        size_t n = buckets_.empty() ? 8 : buckets_.size() * 2;
        while (n < static_cast<size_t>(Count())) n *= 2;
        Index(n);
    }
    // Links every slot in use into `n` buckets.
    void Index(size_t n) {
        buckets_.assign(n, -1);
        for (size_t i = 0; i < slots_.size(); ++i) {
            Slot& s = slots_[i];
            if (!s.used) continue;
            size_t b = s.hash & (n - 1);
            s.next = buckets_[b];
            buckets_[b] = static_cast<int32_t>(i);
        }
    }

    std::vector<Slot> slots_;
    std::vector<int32_t> buckets_;
    int32_t count_ = 0;  // slots in use or freed
    int32_t freeList_ = -1;
    int32_t freeCount_ = 0;
    int32_t version_ = 0;
    int32_t hashSize_ = 0;
};

}  // namespace gf
