// The perspective camera that looks at the scene, and the ray a screen point casts through it.
//
// A camera looks along its transform's forward axis (local +z) with local +y up; its view fills
// the whole screen (Screen::width() × Screen::height() pixels, origin bottom-left). The main
// camera is the first active, enabled camera on an object tagged "MainCamera", or failing that
// the first active, enabled camera at all, so a test scene needs no tag.
#pragma once

#include <vector>

#include "platform/engine.h"

namespace gf {

struct Ray {
    Vector3 origin{};
    Vector3 direction{0, 0, 1};  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
  public:
    static constexpr const char* kTypeName = "Camera";
    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60;  // vertical, degrees
    // The narrowest width-to-height ratio the authored view is framed for: on a narrower
    // screen (a tall phone) the vertical view widens so that the sides stay in sight, as they
    // are at this ratio. 0 keeps the vertical view fixed whatever the screen.
    float narrowestAspect = 0;
    // A lens over the picture: the view is scaled by `lensZoom` about the screen's centre and
    // moved by `lensShift` (shares of the screen's width and height), so the game can frame
    // what the camera sees into the part of the screen its UI leaves free. Picking, projection
    // and WorldToScreenPoint all see through it.
    float lensZoom = 1;
    Vector2 lensShift{0, 0};
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

    // In the current scene; nullptr when it has no camera.
    static Camera* main();

    // Joins the scene's camera list, so finding the main camera never walks the whole scene.
    void Awake() override;

    float aspect() const;
    // The vertical view actually used, in degrees: fieldOfView, widened below narrowestAspect.
    float verticalFieldOfView() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // x, y in pixels; z is the distance in front of the camera along its forward axis in world
    // units (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
    // The inverse: the world point at screen (x, y) and distance z in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
    // From the near plane through the screen point, direction normalised.
    Ray ScreenPointToRay(Vector3 screenPoint) const;
    Ray ScreenPointToRay(Vector2 screenPoint) const {
        return ScreenPointToRay(Vector3{screenPoint.x, screenPoint.y, 0});
    }

    // Everything the mapping between world and screen depends on. Two equal views map every
    // point to the same place, so what is placed from the view (a label over the field) needs
    // no new placing while it stays the same.
    struct View {
        Vector3 eye, right, up, forward;
        float verticalFieldOfView, aspect, lensZoom;
        Vector2 lensShift;
        int pixelWidth, pixelHeight;
        bool operator==(const View& other) const;
    };
    View view() const;
    // A number that changes whenever view() may have changed (the camera or an object above it
    // moved, the lens or the screen changed) and stays the same while it cannot have: a cheap
    // test for whatever is placed from the view.
    std::uint64_t viewStamp() const;

    // For renderers: view (camera looks down -z, OpenGL style) and projection.
    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const;

  private:
    struct Basis {
        Vector3 eye, right, up, forward;
    };
    // Worked out again only after the camera or an object above it moved.
    const Basis& Pose() const;
    mutable Basis pose_{};
    mutable bool poseKnown_ = false;
    // The widened view and the tangent of its half, for the inputs they were last worked out
    // from: every projection needs them, and they change only with the lens or the screen.
    float TanHalfView() const;
    mutable float viewFor_[3] = {-1, -1, -1};  // fieldOfView, narrowestAspect, aspect
    mutable float view_ = 0, tanHalfView_ = 0;
    struct StampedFrom {
        std::uint32_t pose = 0;
        unsigned screen = 0;
        float fieldOfView = 0, narrowestAspect = 0, lensZoom = 0;
        Vector2 lensShift{};
        bool operator==(const StampedFrom& other) const = default;
    };
    mutable StampedFrom stampedFrom_{};
    mutable View stampedView_{};
    mutable std::uint64_t viewStamp_ = 0;
    mutable std::uint32_t poseVersion_ = 0;
};

// The scene's cameras in the order they awoke.
class CameraSystem : public SceneSystem {
  public:
    explicit CameraSystem(Scene& scene);
    void Add(Camera* camera) {
        cameras_.emplace_back(camera);
        mainFrame_ = -1;
    }
    std::vector<Camera*> Cameras();
    // The main camera, as Camera::main() describes it. Worked out once a frame, and again when
    // a camera joins or an object's activity changes.
    Camera* Main();

  private:
    Scene* scene_;
    std::vector<Ref<Camera>> cameras_;
    Ref<Camera> main_;
    long long mainFrame_ = -1;
    std::uint64_t mainActivity_ = 0;
};

}  // namespace gf
