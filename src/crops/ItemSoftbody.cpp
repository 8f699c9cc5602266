#include "crops/ItemSoftbody.h"

#include <cstring>

#include "core/TimeController.h"
#include "platform/physics.h"

namespace gf {

namespace {

// Bit for bit: a pose that came back rounded differently is a change.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void ItemSoftbody::Awake() {
    _softbody = GetComponent<SoftbodyActor>();
    _softbodySkinner = GetComponent<SoftbodySkinner>();
    _groundLayer = LayerMask::NameToLayer("Ground");
    _timeController = TimeController::Request();
}

float ItemSoftbody::TimeScale() const {
    // Without the speed service the authored delays are taken as they stand.
    return _timeController ? _timeController->TimeScale() : 1.0f;
}

void ItemSoftbody::SetSoftbody(bool active) {
    if (_softbody) _softbody->SetEnabled(active);
    if (_softbodySkinner) _softbodySkinner->SetEnabled(active);
}

void ItemSoftbody::Subscribe() {
    // The stored solver doubles as the subscribed flag, so a second drop before Sleep adds no
    // second listener.
    if (_subscribedSolver || !_softbody) return;
    SoftbodySolver* solver = _softbody->GetSolver();
    if (!solver) return;
    _contactToken = solver->onCollision.AddListener(
        life(), [this](SoftbodySolver& s, const std::vector<SoftbodyContact>& contacts) {
            OnSoftbodyContacts(s, contacts);
        });
    _subscribedSolver = solver;
}

void ItemSoftbody::Unsubscribe() {
    if (!_subscribedSolver) return;
    _subscribedSolver->onCollision.RemoveListener(_contactToken);
    _subscribedSolver = nullptr;
    _contactToken = 0;
}

void ItemSoftbody::Fall() {
    Transform& t = transform();
    // The lift and turn must come before StartDrop, which takes the current pose as the start: a
    // crop at height 0 with _initialHeight 2 starts its drop at 2.
    t.SetPosition(t.position() + Vector3::Up() * _initialHeight);
    t.SetEulerAngles(_initialRotation);
    StartDrop();
}

void ItemSoftbody::StartDrop() {
    Transform& t = transform();
    _initialPosition = t.position();
    _initialAngles = t.eulerAngles();
    // Until the first frame's end records the pose, the physics step must restore this one,
    // not the origin (a drop started from a fixed step would otherwise land at 0, 0, 0).
    _truePosition = _initialPosition;
    _trueAngles = _initialAngles;
    _isFlippedBefore = true;
    _settled = false;
    SetSoftbody(true);
    Subscribe();
}

void ItemSoftbody::Flip() {
    // Fall sets this flag too and nothing here clears it, so a crop that was dropped or flipped
    // once ignores every later Flip.
    if (_isFlippedBefore) return;
    StartDrop();
    if (_softbody)
        _softbody->AddForce(Vector3::Up() * _flipForce, SoftbodyForceMode::VelocityChange);
    // The delay is multiplied by the time scale: at scale 2 the spin comes after 0.4 instead of
    // 0.2.
    Invoke(&ItemSoftbody::Rotate, TimeScale() * 0.2f);
    Invoke(&ItemSoftbody::StartCheckingCollisions, TimeScale());
}

void ItemSoftbody::Rotate() {
    Vector3 axis;
    switch (_rotationAxis) {
        case RotationAxis::X:
            axis = {1, 0, 0};
            break;
        case RotationAxis::Z:
            axis = {0, 0, 1};
            break;
        default:
            return;
    }
    if (_softbody) _softbody->AddTorque(axis * _flipTorque, SoftbodyForceMode::VelocityChange);
}

void ItemSoftbody::StartCheckingCollisions() {
    _checkCollisions = true;
}

void ItemSoftbody::OnSoftbodyContacts(SoftbodySolver& solver,
                                      const std::vector<SoftbodyContact>& contacts) {
    const ColliderWorld* world = solver.scene().FindSystem<ColliderWorld>();
    const SoftbodyActor* own = _softbody.get();
    if (!own) return;
    // Only this body's own stretch of the step's contacts can be about it.
    auto [first, last] = solver.ContactsOf(*own);
    if (&contacts != &solver.contacts()) first = 0, last = contacts.size();
    for (std::size_t i = first; i < last && i < contacts.size(); ++i) {
        const SoftbodyContact& contact = contacts[i];
        // The solver is shared: another crop settling on the field must not land this one in
        // mid-air (and, with a short delay, put it to sleep there).
        if (!own || contact.actor != own) continue;
        if (!(contact.distance < 0.01f)) continue;
        const ColliderHandle* handle = world ? world->Handle(contact.bodyB) : nullptr;
        if (_isTouchedToGround || !handle || !handle->owner) continue;
        if (handle->gameObject()->layer == _groundLayer) {
            _isTouchedToGround = true;
            Invoke(&ItemSoftbody::Sleep, _sleepingDelay * TimeScale());
        }
    }
}

void ItemSoftbody::Sleep() {
    SetSoftbody(false);
    Unsubscribe();
}

bool ItemSoftbody::Settled() const {
    // The pose version still being the one kept when it settled means nothing moved the crop
    // or an object above it since.
    return _settled && transform().poseVersion() == _settledPose;
}

void ItemSoftbody::FixedUpdate() {
    if (!_isFlippedBefore || Settled()) return;
    Transform& t = transform();
    const Vector3 position = t.localPosition();
    const Quaternion rotation = t.localRotation();
    t.SetPosition(_truePosition);
    t.SetEulerAngles(_trueAngles);
    _fixedRan = true;
    _fixedChangedNothing = _fixedChangedNothing && SameBits(position, t.localPosition()) &&
                           SameBits(rotation, t.localRotation());
}

void ItemSoftbody::LateUpdate() {
    if (!_isFlippedBefore || Settled()) return;
    Transform& t = transform();
    const Vector3 position = t.localPosition(), truePosition = _truePosition;
    const Quaternion rotation = t.localRotation();
    const Vector3 trueAngles = _trueAngles;
    _truePosition = t.position();
    _trueAngles = t.eulerAngles();
    t.SetPosition({_initialPosition.x, _truePosition.y, _initialPosition.z});
    if (_rotationAxis == RotationAxis::Z)
        t.SetEulerAngles({_trueAngles.x, _initialAngles.y, _trueAngles.z});
    const bool asleep = !_softbody || !_softbody->enabled();
    _settled = asleep && _fixedRan && _fixedChangedNothing &&
               SameBits(position, t.localPosition()) && SameBits(rotation, t.localRotation()) &&
               SameBits(truePosition, _truePosition) && SameBits(trueAngles, _trueAngles);
    if (_settled) {
        t.rotation();  // read, so that from here on a move of the crop changes the version
        _settledPose = t.poseVersion();
    }
    _fixedRan = false;
    _fixedChangedNothing = true;
}

void ItemSoftbody::OnDestroy() {
    Unsubscribe();
}

}  // namespace gf
