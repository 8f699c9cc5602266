// CameraController: switches the view by naming a camera status. After the delay, the virtual
// cameras of that status get the active priority and every other listed camera the passive
// one; the blender on the main camera then blends to the winner, and once that blend is over
// onCameraBlendComplete is raised and its listeners dropped (each listener serves one switch).
//
// A switch that starts no blend (same view again, or a cut) keeps waiting and completes with
// the next blend that does happen; there is no time-out on purpose.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Singleton.h"
#include "platform/vcam.h"

namespace gf {

enum class CameraStatus : std::int32_t {
    Camera1 = 0,
    Camera2 = 1,
    Camera3 = 2,
    None = 3,
};

struct VirtualCameras {
    CameraStatus status = CameraStatus::Camera1;
    Ref<VirtualCamera> camera;
};

class CameraController : public Singleton<CameraController> {
  public:
    static constexpr const char* kTypeName = "CameraController";
    static constexpr int activeValue = 10;
    static constexpr int passiveValue = 1;

    std::vector<VirtualCameras> virtualCameras;
    Event onCameraBlendComplete;

    void Awake() override;
    void Start() override;

    // Returns at once; several switches may be under way together.
    void SetCameraStatus(CameraStatus status, float delay);

  private:
    Routine SwitchCamera(CameraStatus status, float delay);

    Ref<CameraBlender> brain;
    CameraStatus camStatus = CameraStatus::Camera1;
};

}  // namespace gf
