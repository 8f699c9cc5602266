/*
 * Each frame Update decides whether sound may play, and at intervals turns the count of cooking
 * cells into a target loudness. The current level moves towards that target by a bounded step, and
 * Keep then brings both loops in line, touching a source only to start it, stop it or change its
 * volume noticeably.
 */
#include "crops/GrillSounds.h"

#include <algorithm>
#include <cmath>

#include "crops/ItemObject.h"
#include "feedback/SoundController.h"
#include "grid/Map.h"
#include "grid/MapCell.h"
#include "platform/input.h"

namespace gf {

namespace {

// How fast the sizzle follows the field, in volume per second: it swells as cuts go down and
// fades as they come off, rather than jumping.
constexpr float kEase = 0.6f;

void Keep(AudioSource* source, bool on, float volume) {
    if (!source) return;
    if (!on) {
        if (source->isPlaying()) source->Stop();
        return;
    }
    if (!source->isPlaying()) {
        source->volume = volume;
        source->Play();
    } else if (std::fabs(source->volume - volume) > 0.005f) {
        source->SetVolume(volume);
    }
}

}  // namespace

float GrillSounds::SizzleFor(int cooking, int full, float volume) {
    if (cooking <= 0) return 0;
    float share =
        std::min(1.0f, static_cast<float>(cooking) / static_cast<float>(std::max(1, full)));
    // With 1 of 9 cells cooking at volume 0.3, the share's root is 1/3, so the result is 0.3 * 0.5
    // = 0.15.
    return volume * (0.25f + 0.75f * std::sqrt(share));
}

int GrillSounds::CookingCells(const Map& map) {
    int cooking = 0;
    for (const Ref<MapCell>& ref : map.Cells()) {
        const MapCell* cell = ref.get();
        const ItemObject* crop = cell ? cell->AssignedItemObject() : nullptr;
        cooking += crop && crop->Status() == ItemStatus::Growing;
    }
    return cooking;
}

void GrillSounds::Update() {
    touched_ = touched_ || Input::touchCount() > 0 || Input::GetMouseButton(0);
    const SoundController* sound = SoundController::Instance();
    const bool on = touched_ && sound && !sound->mute;
    sinceLook_ += scene().unscaledDeltaTime();
    // looked_ makes the first frame look at once instead of waiting out lookEvery.
    if (!looked_ || sinceLook_ >= lookEvery) {
        const Map* field = map.get();
        target_ = SizzleFor(field ? CookingCells(*field) : 0, fullSizzleCells, sizzleVolume);
        sinceLook_ = 0;
        looked_ = true;
    }
    const float step = kEase * sizzleVolume * scene().unscaledDeltaTime();
    // The min and max stop the step at the target, so the level cannot swing around it.
    level_ = level_ < target_ ? std::min(target_, level_ + step) : std::max(target_, level_ - step);
    if (!on) level_ = 0;  // back on, it swells again from silence
    Keep(sizzle.get(), on && level_ > 0.001f, level_);
    Keep(ambience.get(), on && ambienceVolume > 0, ambienceVolume);
}

}  // namespace gf
