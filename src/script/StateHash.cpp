/*
 * Folds the scene and the field into one 64-bit number by feeding values, in a fixed order,
 * through a running hash. Of walks the objects first, then the money, then the map's cells; Hex
 * turns the result into text. The order and width of what is fed are part of the result, so
 * changing either changes every hash, and only hashes made by the same code can be compared.
 */
#include "script/StateHash.h"

#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "core/GameController.h"
#include "core/GameData.h"
#include "crops/ItemObject.h"
#include "grid/Map.h"
#include "grid/MapCell.h"

namespace gf {

namespace {

// FNV-1a, 64 bits: small, and the same on every machine.
class Fnv {
  public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= p[i];
            hash_ *= 0x100000001b3ULL;
        }
    }
    // The length goes in first so that neighbouring texts cannot run together: "ab" then "c"
    // hashes differently from "a" then "bc".
    void Text(const std::string& s) {
        Int(static_cast<std::int64_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    // Flags, enums and counts are all widened to eight bytes here, so each takes the same room in
    // the stream.
    void Int(std::int64_t v) { Bytes(&v, sizeof v); }
    // Hashing bits is stricter than comparing values: 0.0 and -0.0 compare equal but hash
    // differently.
    void Float(float f) {
        std::uint32_t bits;  // the web's library has no std::bit_cast yet
        std::memcpy(&bits, &f, sizeof bits);
        Int(bits);
    }
    void Vector(Vector3 v) {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
    std::uint64_t value() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

}  // namespace

std::uint64_t StateHash::Of(const Scene& scene, const GameScene& game) {
    Fnv h;
    // The objects that carry components, in creation order: that is every object the game
    // moves, shows or hides.
    std::unordered_set<const GameObject*> seen;
    for (const Component* c : scene.components()) {
        const GameObject& object = c->gameObject();
        // An object with several components is hashed once, at its first one. The set is only
        // asked about membership and never walked, so memory addresses do not reach the hash.
        if (!seen.insert(&object).second) continue;
        const Transform& t = object.transform();
        const Quaternion q = t.rotation();
        h.Text(object.name);
        h.Int(object.activeSelf());
        h.Vector(t.position());
        h.Float(q.x);
        h.Float(q.y);
        h.Float(q.z);
        h.Float(q.w);
        h.Vector(t.localScale());
    }
    if (const GameController* controller = game.game.get())
        if (const GameData* data = controller->GetGameData()) h.Int(data->money);
    if (const Map* map = game.map.get()) {
        for (const Ref<MapCell>& ref : map->Cells()) {
            const MapCell* cell = ref.get();
            if (!cell) continue;
            h.Int(cell->Coord().Row);
            h.Int(cell->Coord().Column);
            h.Int(static_cast<std::int64_t>(cell->CellType()));
            const ItemObject* crop = cell->AssignedItemObject();
            h.Text(crop ? crop->gameObject().name : "");
            if (!crop) continue;
            h.Int(static_cast<std::int64_t>(crop->Status()));
            h.Float(crop->TimeElapsed());
            h.Float(crop->CurrentMultiplier());
        }
    }
    return h.value();
}

std::string StateHash::Hex(std::uint64_t hash) {
    // Sixteen digits and the terminator. Zero padding keeps the length fixed: 255 gives
    // "00000000000000ff".
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace gf
