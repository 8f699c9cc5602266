// Multicast events: add a listener (you get a token back), invoke in the order of adding,
// remove one by its token, remove all.
//
// Invoking is re-entrant: a listener may add or remove listeners or raise the same event again
// while it runs. Each invoke calls the listeners that were present when it began, skipping any
// removed in the meantime; listeners added during an invoke first hear the next one. A listener
// that tops up a value may rely on this: it raises the same event from inside itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/math.h"

namespace gf {

struct Life;

template <class... Args>
class EventT {
  public:
    using Token = std::uint64_t;
    using Listener = std::function<void(Args...)>;

    Token AddListener(Listener fn) { return Add(std::move(fn), nullptr); }

    // A listener bound to its owner's life: once the owner is destroyed it is skipped and
    // dropped, so a forgotten removal can never call into a dead component.
    Token AddListener(const std::shared_ptr<Life>& owner, Listener fn) {
        return Add(std::move(fn), owner);
    }

    void RemoveListener(Token token) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->removed = true;
                listeners_.erase(it);
                return;
            }
        }
    }

    void RemoveAllListeners() {
        for (auto& l : listeners_) l->removed = true;
        listeners_.clear();
    }

    std::size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) {
        if (listeners_.empty()) return;
        auto snapshot = listeners_;
        for (auto& l : snapshot) {
            if (l->removed) continue;
            if (l->bound && !OwnerAlive(*l)) {
                RemoveListener(l->token);
                continue;
            }
            l->fn(args...);
        }
    }

  private:
    struct Entry {
        Token token;
        Listener fn;
        std::weak_ptr<Life> owner;
        bool bound = false;
        bool removed = false;
    };

    Token Add(Listener fn, const std::shared_ptr<Life>& owner) {
        auto e = std::make_shared<Entry>();
        e->token = ++nextToken_;
        e->fn = std::move(fn);
        if (owner) {
            e->owner = owner;
            e->bound = true;
        }
        listeners_.push_back(std::move(e));
        return nextToken_;
    }

    static bool OwnerAlive(const Entry& e);

    std::vector<std::shared_ptr<Entry>> listeners_;
    Token nextToken_ = 0;
};

using Event = EventT<>;
using IntEvent = EventT<std::int32_t>;
using Vector3Event = EventT<Vector3>;

}  // namespace gf

#include "platform/object.h"

template <class... Args>
bool gf::EventT<Args...>::OwnerAlive(const Entry& e) {
    auto life = e.owner.lock();
    return life && life->alive;
}
