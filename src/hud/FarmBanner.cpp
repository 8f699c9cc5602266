#include "hud/FarmBanner.h"

#include "hud/TimedHint.h"

namespace gf {

void FarmBanner::Start() {
    if (TimedHint* hint = banner.get()) hint->Show(farmName);
}

}  // namespace gf
