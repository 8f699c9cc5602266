#include "feedback/CameraController.h"

#include "platform/camera.h"

namespace gf {

void CameraController::Awake() {
    Singleton::Awake();
    // Listeners wired in the scene would fire on the set-up switch; start from none.
    onCameraBlendComplete.RemoveAllListeners();
}

void CameraController::Start() {
    camStatus = CameraStatus::Camera1;
    // The routine stops at its first wait, so the blender is found before it is ever read.
    SetCameraStatus(CameraStatus::Camera1, 0);
    Camera* mainCamera = Camera::main();
    brain = mainCamera ? mainCamera->GetComponent<CameraBlender>() : nullptr;
    if (!brain) Log::Error("CameraController: there is no camera blender on the main camera.");
}

void CameraController::SetCameraStatus(CameraStatus status, float delay) {
    StartCoroutine(SwitchCamera(status, delay));
}

Routine CameraController::SwitchCamera(CameraStatus status, float delay) {
    co_await WaitSeconds{delay};
    for (const VirtualCameras& entry : virtualCameras)
        if (entry.camera)
            entry.camera->priority = entry.status == status ? activeValue : passiveValue;
    camStatus = status;
    co_await Until{[this] { return brain && brain->IsBlending(); }};
    co_await Until{[this] { return !brain || !brain->IsBlending(); }};
    onCameraBlendComplete.Invoke();
    onCameraBlendComplete.RemoveAllListeners();
}

}  // namespace gf
