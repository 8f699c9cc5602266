/*
 * Makes a new scene object for each call; an empty template is logged and returns before it is
 * dereferenced.
 */
#include "crops/ObjectStorage.h"

namespace gf {

GameObject* ObjectStorage::PlayParticle(const TemplateRef& particle, Vector3 position,
                                        Vector3 rotation) {
    if (!particle) {
        Log::Error("ObjectStorage: no particle effect to play");
        return nullptr;
    }
    return scene().Instantiate(*particle, position, rotation);
}

}  // namespace gf
