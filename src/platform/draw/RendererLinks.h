// Beside each renderer the registry lists, the components the draw step reads around it: the
// Outline that rings it (its object's or an ancestor's) and the soft body that bends it. Looking
// them up is a walk over components and their ancestors; they change only when the scene's
// hierarchy moves (a parent change, an added component, a destruction), so they are kept until
// it does, as UiDrawables keeps its trees.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine.h"

namespace gf {

class Outline;
class Renderer;
class RenderRegistry;
class SoftbodyActor;
class SoftbodySkinner;

struct RendererLink {
    Renderer* renderer = nullptr;
    const Outline* outline = nullptr;  // whether it is enabled is read each frame
    const SoftbodySkinner* skinner = nullptr;
    const SoftbodyActor* actor = nullptr;
};

class RendererLinks : public SceneSystem {
  public:
    explicit RendererLinks(Scene& scene) : scene_(scene) {}

    // One link a renderer of `registry`, in its order, up to date with the scene's hierarchy.
    const std::vector<RendererLink>& Of(RenderRegistry& registry);

    // How many links were looked up anew (for the tests of when they are).
    std::uint64_t lookups() const { return lookups_; }

  private:
    Scene& scene_;
    std::uint64_t seen_ = 0;  // the hierarchy generation the links were looked up at
    std::vector<RendererLink> links_;
    std::uint64_t lookups_ = 0;
};

}  // namespace gf
