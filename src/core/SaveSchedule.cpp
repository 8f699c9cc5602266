#include "core/SaveSchedule.h"

namespace gf {

namespace {

template <class Container>
int64_t VersionOf(const std::shared_ptr<Container>& c) {
    // A container replaced by another counts as a change as well as one that changed.
    if (!c) return -1;
    const auto place = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(c.get()));
    return static_cast<int64_t>(place << 32 | static_cast<uint32_t>(c->Version()));
}

}  // namespace

SaveSchedule::Mark SaveSchedule::MarkOf(const GameData& d) {
    // Every member but the seconds played (stage), the name and the version, which play does
    // not change.
    return {d.highScore,
            d.numberOfSessions,
            d.money,
            d.adsDisabled,
            d.level,
            d.audioMuted,
            d.hapticMuted,
            d.AttemptCount,
            VersionOf(d.UpgradeData),
            VersionOf(d.MapCells),
            VersionOf(d.ItemObjects),
            d.HasBonusTutorialShown,
            VersionOf(d.UnlockedItems),
            VersionOf(d.levelStartEventLevels),
            VersionOf(d.levelEndEventLevels),
            VersionOf(d.levelFailEventLevels),
            d.UpgradeData ? d.UpgradeData->Count() : -1,
            d.MapCells ? d.MapCells->Count() : -1,
            d.ItemObjects ? d.ItemObjects->Count() : -1,
            d.UnlockedItems ? d.UnlockedItems->Count() : -1};
}

bool SaveSchedule::Due(const GameData& data, double seconds) {
    sinceSave_ += seconds;
    const Mark now = MarkOf(data);
    if (!known_) {
        // The record as the first frame finds it is the one on disk, restored into the scene
        // (the start-up's own bookkeeping is not play).
        saved_ = seen_ = now;
        known_ = true;
    }
    if (now != seen_) {
        seen_ = now;
        sinceLastChange_ = 0;
        if (!pending_) sinceFirstChange_ = 0;
        pending_ = now != saved_;
    } else {
        sinceLastChange_ += seconds;
    }
    if (pending_) sinceFirstChange_ += seconds;
    if (pending_ && (sinceLastChange_ >= kSettle || sinceFirstChange_ >= kMostUnsaved)) return true;
    return sinceSave_ >= kBackstop;
}

void SaveSchedule::Saved(const GameData& data) {
    saved_ = seen_ = MarkOf(data);
    known_ = true;
    pending_ = false;
    sinceSave_ = sinceFirstChange_ = sinceLastChange_ = 0;
}

}  // namespace gf
