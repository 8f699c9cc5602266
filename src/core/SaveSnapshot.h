// SaveSnapshot: what one save writes, taken in the frame that saves and made into bytes later, on
// the files' writer thread where the host runs one (platform/files.h), so a large farm's save
// costs its frame only the copy.
//
// Taking it copies plain values: a cell is its coordinate and type, a crop its numbers and the
// slots of its cell list, the extras a copy. The game may change or drop the record the moment
// it is taken. The bytes are the ones GameDataSerializer writes for the record as it was: the
// record is built again with the same values, the same bookkeeping in every dictionary and list
// (versions, sizes, order) and one object wherever the record shared one, and written by the same
// writer, so the file is the same to the byte.
//
// A snapshot let go of keeps its buffers for a later one (two are kept: one being written while
// the next is taken), so a save writes into memory the last saves already touched rather than
// into fresh pages and allocations of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/GameData.h"
#include "core/GameExtras.h"
#include "platform/type.h"

namespace gf {

class SaveSnapshot {
  public:
    // `extras` may be null: a save of the record alone. Their crop bonuses are copied as a flat
    // list (the map is lent out while the rest is copied, and is back before this returns):
    // copying the map node by node would cost the frame several times as much. Bonuses with the
    // stamp of the last take's are not read again: the snapshots share that take's list.
    static std::shared_ptr<const SaveSnapshot> Take(const GameData& record, GameExtras* extras);

    // Makes the buffers a take of `record` fills, and keeps them for the next take: a load does
    // it, so that the first save of a large farm does not make them in its frame.
    static void Prepare(const GameData& record);

    // The record as it was taken, a graph of its own.
    std::shared_ptr<GameData> Record() const;
    std::string RecordBytes() const;

    bool HasExtras() const { return extras_.has_value(); }
    // Empty without extras.
    std::string ExtrasBytes() const;

  private:
    struct Spares;
    // Back to as it is before a first take, its buffers kept.
    void Clear();

    // `object` is the identity of the record's value (null for a null one), so that values the
    // record shared are one object again.
    struct Cell {
        Coord key;
        const void* object;
        gf::CellType type;
    };
    struct Crop {
        Coord key;
        const void* object = nullptr;
        const void* cells = nullptr;  // the cell list's identity
        Type kind;
        float growingTime = 0;
        int32_t earning = 0;
        float timeElapsed = 0;
        int32_t capacity = 0, count = 0, version = 0;  // of the cell list
    };
    // A dictionary's own numbers; `present` false for a null one.
    struct Shape {
        bool present = false;
        int32_t version = 0;
        int32_t hashSize = 0;
    };

    GameData plain_;  // the members; the small collections copied, the two large ones null
    Shape cellShape_, cropShape_;
    std::vector<Cell> cells_;
    std::vector<Crop> crops_;
    // Each cell list's slots in order: the cells in it, then the slots past them only when one
    // of those holds something else than an empty Coord (`wholeLists_`, a bit a crop).
    std::vector<Coord> usedCells_;
    std::vector<bool> wholeLists_;
    std::optional<GameExtras> extras_;  // without its crop bonuses
    std::shared_ptr<const std::vector<std::pair<CropBonuses::Key, float>>> cropBonuses_;
};

}  // namespace gf
