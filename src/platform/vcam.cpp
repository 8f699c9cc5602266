/*
 * Steers the object holding the blender towards one chosen virtual camera. Cameras register
 * themselves on Awake in a per-scene list, and each LateUpdate searches that list again, so
 * changes of priority or activity take effect without notification. A change of choice either cuts
 * or stores the current pose as the start of a blend; later frames advance the blend or copy the
 * chosen camera's pose.
 */
#include "platform/vcam.h"

#include <algorithm>
#include <cmath>

#include "platform/wake.h"

namespace gf {

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (dot < 0) {  // q and -q are the same rotation; take the short way round
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa, wb;
    if (dot > 0.9995f) {  // nearly equal: a normalised lerp is exact enough and avoids 0/0
        wa = 1 - t;
        wb = t;
    } else {
        float theta = std::acos(std::clamp(dot, -1.0f, 1.0f));
        float s = std::sin(theta);
        // The weights keep the result at unit length and the turn rate even. With theta 60 degrees
        // and t 0.5, both are 0.5 / 0.866, about 0.577.
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    Quaternion q{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z,
                 wa * a.w + wb * b.w};
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (len > 0) q = {q.x / len, q.y / len, q.z / len, q.w / len};
    return q;
}

void VirtualCamera::Awake() {
    scene().System<VirtualCameraSystem>().Add(this);
}

const std::vector<Ref<VirtualCamera>>& VirtualCameraSystem::Cameras() {
    // Erases from the very vector it returns, so iterators from an earlier call may not survive
    // this one.
    std::erase_if(cameras_, [](const Ref<VirtualCamera>& c) { return !c; });
    return cameras_;
}

VirtualCamera* CameraBlender::FindLiveCamera(const Scene& scene) {
    auto* system = scene.FindSystem<VirtualCameraSystem>();
    if (!system) return nullptr;
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& ref : system->Cameras()) {
        VirtualCamera* cam = ref.get();
        if (!cam->isActiveAndEnabled() || cam->gameObject().IsMarkedForDestruction()) continue;
        const bool better =
            !best || cam->priority > best->priority ||
            (cam->priority == best->priority && cam->creationIndex() < best->creationIndex());
        if (better) best = cam;
    }
    return best;
}

void CameraBlender::Awake() {
    // A blend moves the camera every frame; so may a new live camera picked up next frame.
    WakeSources::Of(scene()).Add(*this, [this] {
        return blending_ || FindLiveCamera(scene()) != live_.get() ? 0.0 : kNoWake;
    });
}

void CameraBlender::LateUpdate() {
    VirtualCamera* live = FindLiveCamera(scene());
    Transform& self = transform();

    if (live != live_.get()) {
        // Must be read before live_ is overwritten. Going from a camera to none and then to
        // another leaves no view to blend from, so the second change cuts.
        bool hadView = static_cast<bool>(live_) || blending_;
        live_ = live;
        if (!live) {
            blending_ = false;  // nothing to look through: stay where we are
            return;
        }
        if (!hadView || defaultBlend.time <= 0) {
            blending_ = false;
            self.SetPosition(live->transform().position());
            self.SetRotation(live->transform().rotation());
            return;
        }
        blending_ = true;
        elapsed_ = 0;
        // Starting from the current pose, not the previous camera's, lets a change in mid-blend
        // carry on without a jump.
        fromPosition_ = self.position();
        fromRotation_ = self.rotation();
        return;
    }
    if (!live) return;

    Vector3 toPosition = live->transform().position();
    Quaternion toRotation = live->transform().rotation();
    if (blending_) {
        elapsed_ += scene().deltaTime();
        float t = std::min(1.0f, elapsed_ / defaultBlend.time);
        float k = EaseValue(defaultBlend.ease, t);
        // The target pose is read afresh each frame, so a blend towards a moving camera still ends
        // on it.
        self.SetPosition(Lerp(fromPosition_, toPosition, k));
        self.SetRotation(Slerp(fromRotation_, toRotation, k));
        if (t >= 1) blending_ = false;
        return;
    }
    self.SetPosition(toPosition);
    self.SetRotation(toRotation);
}

}  // namespace gf
