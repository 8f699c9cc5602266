// WakeSources: what the scene's own bookkeeping cannot see and still changes the picture: a
// component that animates in its own Update, or counts down a timer there. Each source says how
// soon its owner next changes what is shown (see kNoWake); it is heard while its owner lives
// and is active and enabled (as its Update would run).
//
//   scene().System<WakeSources>().Add(*this, [this] { return rolling_ ? 0.0 : kNoWake; });
//
// A source is asked after every frame a host draws for a player, so it must be cheap and must
// not change anything.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine.h"

namespace gf {

class WakeSources : public SceneSystem {
  public:
    explicit WakeSources(Scene& /*scene*/) {}
    static WakeSources& Of(Scene& scene) { return scene.System<WakeSources>(); }

    void Add(const Component& owner, std::function<double()> nextWake);
    double NextWake() override;

  private:
    struct Source {
        const Component* owner;
        std::shared_ptr<Life> life;
        std::function<double()> nextWake;
    };
    std::vector<Source> sources_;
};

}  // namespace gf
