/*
 * Turns the gap between two clock readings into growing time for saved crops. Counted bounds the
 * gap; Apply scales it by game speed, writes the new elapsed times into the record in place and
 * tallies the crops per kind.
 */
#include "core/TimeAway.h"

#include <algorithm>
#include <cmath>

#include "core/ItemObjectData.h"

namespace gf {

double TimeAway::Counted(double lastSave, double now) {
    if (lastSave <= 0 || !std::isfinite(lastSave) || !std::isfinite(now)) return 0;
    return std::clamp(now - lastSave, 0.0, kMaxSeconds);
}

AwayReport TimeAway::Apply(GameData& data, double seconds, float timeScale) {
    AwayReport report;
    report.seconds = seconds;
    if (seconds <= 0 || !data.ItemObjects) return report;
    const double gameSeconds = seconds * std::max(0.0f, timeScale);
    for (const auto entry : *data.ItemObjects) {
        const std::shared_ptr<ItemObjectData>& crop = entry.value;
        // Written as a negated less-than so that a NaN in either time skips the crop, just as a
        // ripe one is skipped.
        if (!crop || !(crop->TimeElapsed < crop->GrowingTime)) continue;
        // Ripe is as far as a crop goes: it stops at its growing time, never past it.
        const double elapsed = std::min<double>(crop->TimeElapsed + gameSeconds, crop->GrowingTime);
        crop->TimeElapsed = static_cast<float>(elapsed);
        const std::string kind = crop->ItemType.FullName();
        ++report.cooked[kind];
        ++report.cookedInAll;
        if (!(crop->TimeElapsed < crop->GrowingTime)) {
            ++report.ready[kind];
            ++report.readyInAll;
        }
    }
    return report;
}

}  // namespace gf
