/*
 * Writes the farm's name once, at start, to whichever targets are set.
 */
#include "hud/FarmBanner.h"

#include "hud/TimedHint.h"
#include "platform/ui.h"

namespace gf {

void FarmBanner::Start() {
    if (TimedHint* hint = banner.get()) hint->Show(farmName);
    if (Text* text = label.get()) text->text = farmName;
}

}  // namespace gf
