// ItemSoftbody: the soft, wobbling drop of a freshly planted crop, on the crop's mesh holder.
//
// Fall lifts the holder, turns it and lets the soft body drop; the first touch of the field
// schedules the soft body's sleep. The physics works on the pose it left (restored at every
// fixed step), while what is drawn between steps is pinned over the drop point (and, about Z, to
// the drop heading), for the crop's whole life. A crop restored from the save is never dropped.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/softbody.h"

namespace gf {

class TimeController;

enum class RotationAxis : std::int32_t { X = 0, Z = 1 };

class ItemSoftbody : public Component {
  public:
    static constexpr const char* kTypeName = "ItemSoftbody";

    // Authored.
    float _flipForce = 6;    // upward velocity change of a flip
    float _flipTorque = 10;  // spin of a flip about the rotation axis, radians per second
    RotationAxis _rotationAxis = RotationAxis::X;
    float _sleepingDelay = 2;  // seconds from the first touch of the field to sleep
    float _initialHeight = 2;
    Vector3 _initialRotation{0, 0, 0};

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void Fall();
    void Flip();
    void Rotate();
    void Sleep();
    void SetSoftbody(bool active);
    // The solver's contact callback; of a shared solver's contacts it heeds only its own body's.
    void OnSoftbodyContacts(SoftbodySolver& solver, const std::vector<SoftbodyContact>& contacts);

    // Read-only views of the run-time state, for the crop and for tests.
    bool isFlippedBefore() const { return _isFlippedBefore; }
    bool isTouchedToGround() const { return _isTouchedToGround; }
    int groundLayer() const { return _groundLayer; }
    Vector3 initialPosition() const { return _initialPosition; }
    Vector3 initialAngles() const { return _initialAngles; }
    Vector3 truePosition() const { return _truePosition; }
    Vector3 trueAngles() const { return _trueAngles; }
    SoftbodyActor* softbody() const { return _softbody.get(); }
    SoftbodySkinner* softbodySkinner() const { return _softbodySkinner.get(); }

  private:
    void StartCheckingCollisions();
    void Subscribe();
    // Takes the current pose as the drop's start and hands the crop to the soft body.
    void StartDrop();
    void Unsubscribe();
    float TimeScale() const;

    Ref<SoftbodyActor> _softbody;
    Ref<SoftbodySkinner> _softbodySkinner;
    bool _isFlippedBefore = false;
    bool _isTouchedToGround = false;
    bool _checkCollisions = false;
    int _groundLayer = -1;
    Vector3 _initialPosition{}, _initialAngles{};
    Vector3 _truePosition{}, _trueAngles{};
    Ref<TimeController> _timeController;

    // Once the body sleeps, the pinning of the shown pose soon comes to a pose it leaves as it
    // is. From a frame whose fixed steps and pinning changed nothing, the crop is settled and
    // both are skipped until something moves it again (or it drops anew).
    bool Settled() const;
    bool _settled = false;
    std::uint32_t _settledPose = 0;
    bool _fixedRan = false;
    bool _fixedChangedNothing = true;

    SoftbodySolver* _subscribedSolver = nullptr;
    SoftbodySolver::CollisionEvent::Token _contactToken = 0;
};

}  // namespace gf
