// The grill heard: a sizzle that grows with the cuts cooking on the field and a quiet yard round
// it, two loops on sources of their own (not the sound pool's). It listens to the sound switch
// every frame: muted, both are stopped; on again, they start where the field stands.
//
// The loops begin with the player's first touch: until then a browser keeps the page silent
// and its sounds are still on their way, and a loop asked for before its clip is there would
// stay silent.
//
// The field is looked over a few times a second, not every frame: a cell's cut changes at a
// touch or at a ripening, and the sizzle eases to its new loudness anyway.
#pragma once

#include "platform/audio.h"
#include "platform/engine.h"

namespace gf {

class Map;

class GrillSounds : public Component {
  public:
    static constexpr const char* kTypeName = "GrillSounds";

    Ref<Map> map;
    Ref<AudioSource> sizzle, ambience;
    float sizzleVolume = 0.3f;    // with a full grill
    float ambienceVolume = 0.1f;  // always, while the sound is on
    int fullSizzleCells = 9;      // this many cells cooking sizzle at full volume
    float lookEvery = 0.25f;      // seconds between looks over the field

    void Update() override;

    // How loud the sizzle should be with `cooking` cells under cuts still cooking: silent with
    // none, then from a quarter of `volume` up with the square root of the share of `full`, so
    // the first cuts are heard well and a crowded grill does not roar.
    static float SizzleFor(int cooking, int full, float volume);

    // Cells of the field whose cut is still cooking.
    static int CookingCells(const Map& map);

  private:
    float target_ = 0;  // where the sizzle is going
    float level_ = 0;   // where it is
    bool touched_ = false;
    float sinceLook_ = 0;
    bool looked_ = false;
};

}  // namespace gf
