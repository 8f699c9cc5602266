// ObjectStorage: the field's shared particle effects (plot purchase, harvest, planting) and
// the one way to play a copy of one somewhere.
#pragma once

#include "core/Singleton.h"
#include "platform/engine.h"

namespace gf {

class ObjectStorage : public Singleton<ObjectStorage> {
  public:
    static constexpr const char* kTypeName = "ObjectStorage";

    // Authored effect templates; each copy plays when made and removes itself when done.
    TemplateRef areaBuyParticle;
    TemplateRef harvestParticle;
    TemplateRef plantParticle;

    // A copy of the effect at a world position, turned by Euler angles in degrees. Nothing
    // keeps it; it is returned for whoever wants to look. Null for a missing effect.
    GameObject* PlayParticle(const TemplateRef& particle, Vector3 position, Vector3 rotation);
};

}  // namespace gf
