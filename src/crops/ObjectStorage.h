// ObjectStorage: the field's shared particle effects (plot purchase, harvest, planting) and
// the one way to play a copy of one somewhere.
#pragma once

#include <vector>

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
    // The most copies of one effect a frame plays: a whole field harvested at once puffs on
    // its first crops, not on thousands (their particles would cost more than the frame).
    int mostCopiesPerFrame = 24;

    // A copy of the effect at a world position, turned by Euler angles in degrees. Nothing
    // keeps it; it is returned for whoever wants to look. Null for a missing effect, or when
    // the frame has played its copies of it.
    GameObject* PlayParticle(const TemplateRef& particle, Vector3 position, Vector3 rotation);

  private:
    struct Played {
        const Template* effect;
        int copies;
    };
    long long _playedFrame = -1;
    std::vector<Played> _played;  // this frame's copies, by effect
};

}  // namespace gf
