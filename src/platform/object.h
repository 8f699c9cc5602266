// Liveness for everything the scene owns, and the non-owning reference to it.
//
// Every scene object and component carries a shared Life block. The scene flips it to dead
// when the thing is destroyed at the end of a frame, so a Ref<T> to it then compares equal to
// nothing instead of dangling. Never keep a raw pointer to a component across frames.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace gf {

struct Life {
    bool alive = true;
};

class Object {
  public:
    Object() : life_(std::make_shared<Life>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    const std::shared_ptr<Life>& life() const { return life_; }
    bool IsAlive() const { return life_->alive; }

  protected:
    std::shared_ptr<Life> life_;
    friend class Scene;
    friend class GameObject;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = p->life();
    }
    Ref(T& p) : Ref(&p) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : ptr_(o.get()) {
        if (ptr_) life_ = o.life();
    }

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    const std::shared_ptr<Life>& life() const { return life_; }

    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return get() == o.get();
    }
    bool operator==(const T* p) const { return get() == p; }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<Life> life_;
};

}  // namespace gf
