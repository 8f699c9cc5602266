/*
 * Flattens a record into plain vectors on the saving thread and later builds an equal object graph
 * from them for the serializer. Take empties a recycled snapshot, fills it and hands it out as
 * const, so the methods that make bytes only read it. Crops and their list slots lie in parallel
 * vectors without stored offsets, so Record must walk them in exactly the order Take filled them.
 * When the last reference goes, the pointer's deleter puts the snapshot back in a mutex-guarded
 * pool.
 */
#include "core/SaveSnapshot.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "core/GameDataSerializer.h"

namespace gf {

namespace {

// Copies of shared objects by identity, so that what one object was stays one object.
template <class T>
class Copies {
  public:
    // The address serves only as a map key and is never followed here, so Record can still group
    // by it after the game has dropped the original. A null object gives null without calling
    // `make`.
    template <class Make>
    std::shared_ptr<T> Of(const void* object, Make make) {
        if (!object) return nullptr;
        auto [it, inserted] = made_.try_emplace(object);
        if (inserted) it->second = make();
        return it->second;
    }

  private:
    std::unordered_map<const void*, std::shared_ptr<T>> made_;
};

// Members that may share an object must be passed the same `copies`: the three event lists all use
// `ints`, so if two of them are one list, it is copied once and both point to that copy.
template <class T>
std::shared_ptr<T> CopyOf(const std::shared_ptr<T>& object, Copies<T>& copies) {
    return copies.Of(object.get(), [&] { return std::make_shared<T>(*object); });
}

using BonusList = std::vector<std::pair<CropBonuses::Key, float>>;

// The bonuses as a flat list; the last take's list again while their stamp is the same (the
// takes are on the game's thread).
std::shared_ptr<const BonusList> BonusesOf(const CropBonuses& bonuses) {
    thread_local uint64_t lastStamp = 0;  // no bonuses have it
    thread_local std::shared_ptr<const BonusList> last;
    if (!last || bonuses.Stamp() != lastStamp) {
        // A changed stamp makes a new list instead of refilling the old one, which an earlier
        // snapshot may still be reading on the writer thread.
        last = std::make_shared<const BonusList>(bonuses.begin(), bonuses.end());
        lastStamp = bonuses.Stamp();
    }
    return last;
}

}  // namespace

// The snapshots let go of, for the next takes. Let go of on the writer thread, taken on the game's.
struct SaveSnapshot::Spares {
    static constexpr size_t kMost = 2;
    std::mutex mutex;
    std::vector<std::unique_ptr<SaveSnapshot>> kept;

    // A recycled snapshot still holds its previous contents; Take clears or overwrites them.
    std::unique_ptr<SaveSnapshot> Next() {
        std::lock_guard<std::mutex> lock(mutex);
        if (kept.empty()) return std::make_unique<SaveSnapshot>();
        auto s = std::move(kept.back());
        kept.pop_back();
        return s;
    }
    void Keep(SaveSnapshot* s) {
        // Declared before the lock, so it is destroyed after it: when the pool is full, the
        // surplus snapshot's large buffers are freed with the mutex already released.
        std::unique_ptr<SaveSnapshot> owned(s);
        std::lock_guard<std::mutex> lock(mutex);
        if (kept.size() < kMost) kept.push_back(std::move(owned));
    }
};

// Clearing a vector keeps its capacity, which is the point of recycling. `plain_` and `extras_`
// are left alone because Take assigns both.
void SaveSnapshot::Clear() {
    cellShape_ = {};
    cropShape_ = {};
    cells_.clear();
    crops_.clear();
    usedCells_.clear();
    wholeLists_.clear();
    cropBonuses_.reset();
}

std::shared_ptr<const SaveSnapshot> SaveSnapshot::Take(const GameData& record, GameExtras* extras) {
    // Shared with every snapshot out, so that one let go of after the last save has a home.
    static const auto spares = std::make_shared<Spares>();
    std::unique_ptr<SaveSnapshot> s = spares->Next();
    s->Clear();
    GameData& plain = s->plain_;
    plain = record;
    // The assignment above copied pointers to the live dictionaries. They are dropped here so that
    // the snapshot holds nothing the game goes on changing.
    plain.MapCells = nullptr;
    plain.ItemObjects = nullptr;
    // The small collections are copied whole, keeping what they shared.
    Copies<NetDictionary<std::string, int32_t>> upgrades;
    Copies<NetList<std::string>> strings;
    Copies<NetList<int32_t>> ints;
    plain.UpgradeData = CopyOf(record.UpgradeData, upgrades);
    plain.UnlockedItems = CopyOf(record.UnlockedItems, strings);
    plain.levelStartEventLevels = CopyOf(record.levelStartEventLevels, ints);
    plain.levelEndEventLevels = CopyOf(record.levelEndEventLevels, ints);
    plain.levelFailEventLevels = CopyOf(record.levelFailEventLevels, ints);

    // A null dictionary leaves `present` false and comes back null; an empty one sets it and comes
    // back empty.
    if (const auto* cells = record.MapCells.get()) {
        s->cellShape_ = {true, cells->Version(), cells->HashSize()};
        s->cells_.reserve(static_cast<size_t>(cells->Count()));
        for (const auto& e : *cells)
            s->cells_.push_back(
                {e.key, e.value.get(), e.value ? e.value->CellType : gf::CellType::Empty});
    }
    if (const auto* crops = record.ItemObjects.get()) {
        s->cropShape_ = {true, crops->Version(), crops->HashSize()};
        s->crops_.reserve(static_cast<size_t>(crops->Count()));
        s->usedCells_.reserve(static_cast<size_t>(crops->Count()));
        s->wholeLists_.reserve(static_cast<size_t>(crops->Count()));
        for (const auto& e : *crops) {
            Crop& crop = s->crops_.emplace_back();
            crop.key = e.key;
            bool whole = false;
            const ItemObjectData* data = e.value.get();
            // A null crop still adds its key and its bit, keeping `wholeLists_` in step with
            // `crops_`, but no slots.
            if (!data) {
                s->wholeLists_.push_back(whole);
                continue;
            }
            crop.object = data;
            crop.kind = data->ItemType;
            crop.growingTime = data->GrowingTime;
            crop.earning = data->Earning;
            crop.timeElapsed = data->TimeElapsed;
            if (const NetList<Coord>* list = data->UsedCells.get()) {
                crop.cells = list;
                crop.capacity = list->Capacity();
                crop.count = list->Count();
                crop.version = list->Version();
                // A list of values holds Capacity() slots; most of a crop's past its cells were
                // never written.
                const Coord* slots = list->Slots().data();
                const Coord* past = slots + crop.count;
                // With capacity 8 and count 5, five slots are stored if slots 5 to 7 are empty
                // Coords; a leftover in slot 6 makes it all eight.
                whole =
                    std::any_of(past, slots + crop.capacity, [](Coord c) { return c != Coord(); });
                s->usedCells_.insert(s->usedCells_.end(), slots,
                                     whole ? slots + crop.capacity : past);
            }
            s->wholeLists_.push_back(whole);
        }
    }
    if (extras) {
        auto bonuses = std::move(extras->cropBonuses);
        s->extras_ = *extras;  // into the kept extras' own buffers when there are some
        // The map must be back before BonusesOf reads its stamp and entries on the next line.
        extras->cropBonuses = std::move(bonuses);
        s->cropBonuses_ = BonusesOf(extras->cropBonuses);
    } else {
        s->extras_.reset();
    }
    // The deleter runs on whichever thread drops the last reference, hence the mutex in Spares.
    return std::shared_ptr<const SaveSnapshot>(
        s.release(), [keeper = spares](SaveSnapshot* done) { keeper->Keep(done); });
}

void SaveSnapshot::Prepare(const GameData& record) {
    Take(record, nullptr);  // let go of at once: back with the spares, its buffers kept
}

std::shared_ptr<GameData> SaveSnapshot::Record() const {
    auto record = std::make_shared<GameData>(plain_);
    if (cellShape_.present) {
        auto cells = std::make_shared<NetDictionary<Coord, std::shared_ptr<MapCellData>>>();
        cells->BeginRestore(cellShape_.hashSize);
        cells->Reserve(static_cast<int32_t>(cells_.size()));
        // Local to the call, so two calls never share rebuilt cells.
        Copies<MapCellData> made;
        for (const Cell& c : cells_)
            cells->Add(c.key,
                       made.Of(c.object, [&] { return std::make_shared<MapCellData>(c.type); }));
        cells->EndRestore(cellShape_.version);
        record->MapCells = std::move(cells);
    }
    if (cropShape_.present) {
        auto crops = std::make_shared<NetDictionary<Coord, std::shared_ptr<ItemObjectData>>>();
        crops->BeginRestore(cropShape_.hashSize);
        crops->Reserve(static_cast<int32_t>(crops_.size()));
        Copies<ItemObjectData> made;
        Copies<NetList<Coord>> lists;
        size_t next = 0;  // the next crop's slots in usedCells_
        for (size_t i = 0; i < crops_.size(); ++i) {
            const Crop& c = crops_[i];
            const auto first = usedCells_.begin() + static_cast<std::ptrdiff_t>(next);
            const bool whole = wholeLists_[i];
            // Advances outside the lambdas, which are skipped for an object already made, although
            // Take stored its slots again. Two crops sharing a list of 3 cells take 6 slots:
            // `next` goes 0, 3, 6 and the second three are passed over.
            if (c.cells) next += static_cast<size_t>(whole ? c.capacity : c.count);
            crops->Add(c.key, made.Of(c.object, [&] {
                auto list = lists.Of(c.cells, [&] {
                    // Every slot starts as an empty Coord, which restores the tail Take left out:
                    // for capacity 8 and count 5, five are copied and three stay empty.
                    std::vector<Coord> slots(static_cast<size_t>(c.capacity));
                    std::copy(first, first + (whole ? c.capacity : c.count), slots.begin());
                    return std::make_shared<NetList<Coord>>(NetList<Coord>::FromSaved(
                        std::move(slots), c.capacity, c.count, c.version));
                });
                return std::make_shared<ItemObjectData>(std::move(list), c.kind, c.growingTime,
                                                        c.earning, c.timeElapsed);
            }));
        }
        // The taken version goes in after the adds, so the file carries that number whatever the
        // rebuilding did.
        crops->EndRestore(cropShape_.version);
        record->ItemObjects = std::move(crops);
    }
    return record;
}

std::string SaveSnapshot::RecordBytes() const {
    return GameDataSerializer::Serialize(*Record());
}

std::string SaveSnapshot::ExtrasBytes() const {
    if (!extras_) return {};
    // The bonuses are merged into a copy, leaving the const snapshot as taken. `cropBonuses_` is
    // set whenever `extras_` is, since Take fills them together.
    GameExtras extras = *extras_;
    for (const auto& [key, multiplier] : *cropBonuses_)
        extras.cropBonuses.insert_or_assign(key, multiplier);
    return extras.Serialize();
}

}  // namespace gf
