/*
 * Maps points between the world and the screen for a perspective camera, and picks the scene's
 * main camera. The mapping rests on two caches filled on demand: the basis, keyed by the
 * transform's pose version, and the widened vertical view with the tangent of its half, keyed by
 * the lens settings and the screen's aspect. Const calls therefore write shared mutable state.
 * Zoom and shift act after the perspective divide in the point mapping, its inverse and the
 * projection matrix alike, so a change to one has to be made in all three or picking drifts from
 * the picture.
 */
#include "platform/camera.h"

#include <cmath>
#include <cstring>

#include "platform/ui.h"

namespace gf {

CameraSystem::CameraSystem(Scene& scene) : scene_(&scene) {}

std::vector<Camera*> CameraSystem::Cameras() {
    // Empty refs are dropped first, so the pointers handed out are non-null; disabled cameras stay
    // in the list.
    std::erase_if(cameras_, [](const Ref<Camera>& c) { return !c; });
    std::vector<Camera*> out;
    out.reserve(cameras_.size());
    for (auto& c : cameras_) out.push_back(c.get());
    return out;
}

void Camera::Awake() {
    scene().System<CameraSystem>().Add(this);
}

Camera* CameraSystem::Main() {
    const long long frame = scene_->frameCount();
    const std::uint64_t activity = scene_->activityGeneration();
    // A null answer is cached as well, so a scene without a camera is not scanned on each call. A
    // cached camera marked for destruction since then falls through to a new scan within the same
    // frame.
    if (mainFrame_ == frame && mainActivity_ == activity) {
        Camera* cached = main_.get();
        if (!cached) return nullptr;
        if (!cached->gameObject().IsMarkedForDestruction()) return cached;
    }
    Camera* any = nullptr;
    Camera* tagged = nullptr;
    for (const Ref<Camera>& ref : cameras_) {
        Camera* c = ref.get();
        if (!c || !c->isActiveAndEnabled() || c->gameObject().IsMarkedForDestruction()) continue;
        if (c->gameObject().tag == Camera::kMainCameraTag) {
            tagged = c;
            break;
        }
        if (!any) any = c;
    }
    main_ = Ref<Camera>(tagged ? tagged : any);
    mainFrame_ = frame;
    mainActivity_ = activity;
    return main_.get();
}

Camera* Camera::main() {
    Scene* scene = Scene::Current();
    CameraSystem* cameras = scene ? scene->FindSystem<CameraSystem>() : nullptr;
    return cameras ? cameras->Main() : nullptr;
}

// Comparing bytes makes 0 and -0 differ, which costs at most a needless placing.
bool Camera::View::operator==(const View& other) const {
    // Bit for bit: a view that moved by a rounding still moves what is placed from it.
    return std::memcmp(this, &other, sizeof(View)) == 0;
}

Camera::View Camera::view() const {
    // No padding: the bytes compared are all values.
    static_assert(sizeof(View) ==
                  4 * sizeof(Vector3) + 3 * sizeof(float) + sizeof(Vector2) + 2 * sizeof(int));
    View v;
    const Basis& b = Pose();
    v.eye = b.eye;
    v.right = b.right;
    v.up = b.up;
    v.forward = b.forward;
    v.verticalFieldOfView = verticalFieldOfView();
    v.aspect = aspect();
    v.lensZoom = lensZoom;
    v.lensShift = lensShift;
    v.pixelWidth = pixelWidth();
    v.pixelHeight = pixelHeight();
    return v;
}

// Zero means no stamp has been given yet, so the first call returns 1. The inputs are compared
// first because that is cheap; only when they differ is the view worked out and compared. A camera
// moved and put back between two calls keeps stamp 7, say, although its pose version went on.
std::uint64_t Camera::viewStamp() const {
    const Transform& t = transform();
    StampedFrom now{t.poseVersion(), Screen::generation(), fieldOfView, narrowestAspect, lensZoom,
                    lensShift};
    if (viewStamp_ != 0 && now == stampedFrom_) return viewStamp_;
    // Something moved; a camera put back where it was (a blend that holds still writes its
    // pose every frame) keeps its stamp.
    const View seen = view();
    now.pose = t.poseVersion();  // view() read the rotation, so the next move changes it
    stampedFrom_ = now;
    if (viewStamp_ != 0 && seen == stampedView_) return viewStamp_;
    stampedView_ = seen;
    return ++viewStamp_;
}

int Camera::pixelWidth() const {
    return Screen::width();
}

int Camera::pixelHeight() const {
    return Screen::height();
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

// Below narrowestAspect the tangent grows by narrowestAspect / aspect, which holds the horizontal
// view. With 60 degrees, a narrowest ratio of 0.6 and a screen of 0.45, the half tangent goes from
// 0.577 to 0.770 and the view to about 75.2 degrees.
float Camera::verticalFieldOfView() const {
    const float a = aspect();
    if (viewFor_[0] == fieldOfView && viewFor_[1] == narrowestAspect && viewFor_[2] == a)
        return view_;
    float v = fieldOfView;
    if (!(narrowestAspect <= 0 || a >= narrowestAspect || a <= 0)) {
        const float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f) * narrowestAspect / a;
        v = 2 * std::atan(tanHalf) / kDeg2Rad;
    }
    view_ = v;
    tanHalfView_ = std::tan(v * kDeg2Rad * 0.5f);
    viewFor_[0] = fieldOfView;
    viewFor_[1] = narrowestAspect;
    viewFor_[2] = a;
    return v;
}

float Camera::TanHalfView() const {
    // Called for its side effect: it brings tanHalfView_ up to date with the lens and the screen.
    verticalFieldOfView();
    return tanHalfView_;
}

const Camera::Basis& Camera::Pose() const {
    const Transform& t = transform();
    if (poseKnown_ && t.poseVersion() == poseVersion_) return pose_;
    Quaternion q = t.rotation();
    poseVersion_ = t.poseVersion();
    pose_ = {t.position(), q * Vector3{1, 0, 0}, q * Vector3{0, 1, 0}, q * Vector3{0, 0, 1}};
    poseKnown_ = true;
    return pose_;
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
    const Basis& b = Pose();
    Vector3 d = worldPoint - b.eye;
    float x = Dot(d, b.right), y = Dot(d, b.up), z = Dot(d, b.forward);
    // A point in the camera's own plane has no projection; keep it finite and far off-screen.
    float depth = std::fabs(z) < 1e-6f ? (z < 0 ? -1e-6f : 1e-6f) : z;
    const float tanHalf = TanHalfView();
    // The shift is doubled because this range runs from -1 to 1, two units for the whole screen: a
    // shift of 0.1 adds 0.2 here and so moves the point by a tenth of the width. The z returned is
    // the true depth, not the one held away from zero.
    float ndcX = x / (depth * tanHalf * aspect()) * lensZoom + 2 * lensShift.x;
    float ndcY = y / (depth * tanHalf) * lensZoom + 2 * lensShift.y;
    return {(ndcX + 1) * 0.5f * static_cast<float>(pixelWidth()),
            (ndcY + 1) * 0.5f * static_cast<float>(pixelHeight()), z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
    const Basis& b = Pose();
    const float tanHalf = TanHalfView();
    // The floor keeps a zero or negative zoom from dividing by zero or flipping the picture.
    const float zoom = lensZoom > 1e-6f ? lensZoom : 1e-6f;
    float ndcX =
        (2 * screenPoint.x / static_cast<float>(pixelWidth()) - 1 - 2 * lensShift.x) / zoom;
    float ndcY =
        (2 * screenPoint.y / static_cast<float>(pixelHeight()) - 1 - 2 * lensShift.y) / zoom;
    float z = screenPoint.z;
    return b.eye + b.right * (ndcX * tanHalf * aspect() * z) + b.up * (ndcY * tanHalf * z) +
           b.forward * z;
}

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const {
    // The caller's z is ignored in favour of the near plane's distance, which must not be zero:
    // the point would then be the eye and the ray would have no direction.
    Vector3 onNear = ScreenToWorldPoint({screenPoint.x, screenPoint.y, nearClipPlane});
    Vector3 eye = Pose().eye;
    return {onNear, (onNear - eye).Normalized()};
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Basis& b = Pose();
    Matrix4 m;
    const Vector3 rows[3] = {b.right, b.up, -b.forward};
    for (int r = 0; r < 3; ++r) {
        m.at(r, 0) = rows[r].x;
        m.at(r, 1) = rows[r].y;
        m.at(r, 2) = rows[r].z;
        // Makes the eye itself land on the origin of camera space.
        m.at(r, 3) = -Dot(rows[r], b.eye);
    }
    return m;
}

Matrix4 Camera::projectionMatrix() const {
    Matrix4 p = Matrix4::Perspective(verticalFieldOfView(), aspect(), nearClipPlane, farClipPlane);
    // Clip-space x and y scaled by the zoom and moved by the shift (times w, so after the divide).
    for (int col = 0; col < 4; ++col) {
        p.at(0, col) = p.at(0, col) * lensZoom + 2 * lensShift.x * p.at(3, col);
        p.at(1, col) = p.at(1, col) * lensZoom + 2 * lensShift.y * p.at(3, col);
    }
    return p;
}

}  // namespace gf
