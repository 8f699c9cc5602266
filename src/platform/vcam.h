// Virtual cameras: authored views with a priority, and the blender on the main camera that
// moves it to the view of highest priority.
//
// A VirtualCamera's pose is its object's world position and rotation. The CameraBlender sits on
// the main camera's object and, in LateUpdate, looks for the live camera: the active, enabled
// virtual camera with the highest priority (the first made wins a tie). When the live camera
// changes it blends the main camera from wherever it is to the new view over the authored blend
// time with the authored ease (a blend time of 0 cuts); otherwise it follows the live camera.
//
// The one thing to know before changing this: a blend reports IsBlending() from the LateUpdate
// that starts it until the LateUpdate that finishes it, and it first advances in the frame after
// it started. So a routine that polls once per frame always sees a blend that happened, however
// short the blend time.
#pragma once

#include "platform/ease.h"
#include "platform/engine.h"

namespace gf {

class VirtualCamera : public Component {
  public:
    static constexpr const char* kTypeName = "VirtualCamera";

    int priority = 10;

    void Awake() override;
};

// The scene's virtual cameras, so that the blender's look for the live one each frame does not
// walk every component of the scene.
class VirtualCameraSystem : public SceneSystem {
  public:
    explicit VirtualCameraSystem(Scene& /*scene*/) {}
    void Add(VirtualCamera* camera) { cameras_.emplace_back(camera); }
    // The cameras still alive, in the order they awoke.
    const std::vector<Ref<VirtualCamera>>& Cameras();

  private:
    std::vector<Ref<VirtualCamera>> cameras_;
};

struct CameraBlend {
    Ease ease = Ease::InOutCubic;
    float time = 2;  // seconds of game time; 0 or less cuts
};

class CameraBlender : public Component {
  public:
    static constexpr const char* kTypeName = "CameraBlender";

    CameraBlend defaultBlend;

    bool IsBlending() const { return blending_; }
    // The view the main camera is on or blending to; nullptr before the first LateUpdate or when
    // no virtual camera is live.
    VirtualCamera* ActiveCamera() const { return live_.get(); }

    void Awake() override;
    void LateUpdate() override;

    // The highest-priority active virtual camera of the scene, first made on a tie.
    static VirtualCamera* FindLiveCamera(const Scene& scene);

  private:
    Ref<VirtualCamera> live_;
    bool blending_ = false;
    float elapsed_ = 0;
    Vector3 fromPosition_{};
    Quaternion fromRotation_{};
};

// Spherical interpolation along the shorter arc; used for camera blends.
Quaternion Slerp(Quaternion a, Quaternion b, float t);

}  // namespace gf
