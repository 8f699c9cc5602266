/*
 * Registers the controller, then applies the authored speed to the scene.
 */
#include "core/TimeController.h"

namespace gf {

void TimeController::Awake() {
    Singleton::Awake();
    scene().SetTimeScale(_timeScale);
}

}  // namespace gf
