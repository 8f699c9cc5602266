// The platform's systems, made with every scene in this order, which is the order their hooks
// run in within each step of the frame: input is read before anything looks at it, the pointer
// is dispatched from it, the canvases follow the screen, and the cameras, the bodies, the
// tweens, the render registry and the UI's drawables come after, and the sources of wakes last.
// Keep a new system's place here, not at its first use.
#include "platform/camera.h"
#include "platform/draw/UiDrawables.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/pointer.h"
#include "platform/render.h"
#include "platform/softbody.h"
#include "platform/tweens.h"
#include "platform/ui.h"
#include "platform/vcam.h"
#include "platform/wake.h"

namespace gf {

void MakePlatformSystems(Scene& scene) {
    scene.System<InputSystem>();
    scene.System<PointerSystem>();
    scene.System<CanvasSystem>();
    scene.System<CameraSystem>();
    scene.System<VirtualCameraSystem>();
    scene.System<PhysicsSystem>();
    scene.System<ColliderWorld>();
    scene.System<SoftbodySystem>();
    scene.System<TweenSystem>();
    scene.System<RenderRegistry>();
    scene.System<UiDrawables>();
    scene.System<WakeSources>();
}

}  // namespace gf
