#include "hud/MutedIcon.h"

#include "flow/UIController.h"
#include "platform/ui.h"

namespace gf {

void MutedIcon::LateUpdate() {
    Image* image = icon.get();
    if (!image) return;
    image->sprite = image->color == UIController::kIconOffColor ? off : on;
}

}  // namespace gf
