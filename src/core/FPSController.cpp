#include "core/FPSController.h"

#include "platform/application.h"

namespace gf {

void FPSController::Start() {
    Application::SetTargetFrameRate(targetFPS);
    // With vertical sync on the display's rate would win over the target.
    Application::SetVSyncCount(0);
}

}  // namespace gf
