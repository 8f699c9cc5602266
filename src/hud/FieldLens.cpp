#include "hud/FieldLens.h"

#include <algorithm>
#include <cmath>

#include "core/CellType.h"
#include "grid/Map.h"
#include "grid/MapCell.h"
#include "grid/MapCellGroup.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/pointer.h"
#include "platform/ui.h"

namespace gf {

namespace {

// The screen box of a world box as the camera sees it now; false when part of it is behind.
bool ScreenBox(const Camera& camera, Vector3 min, Vector3 max, Vector2& lo, Vector2& hi) {
    lo = {1e30f, 1e30f};
    hi = {-1e30f, -1e30f};
    bool inFront = true;
    for (int corner = 0; corner < 8; ++corner) {
        Vector3 p{corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y,
                  corner & 4 ? max.z : min.z};
        Vector3 s = camera.WorldToScreenPoint(p);
        inFront = inFront && s.z > 0;
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    return inFront;
}

// Where a window of `half` either side of `want` lies inside [lo, hi], or at most `margin`
// past either end; the middle when [lo, hi] is no wider than the window.
float Within(float want, float half, float lo, float hi, float margin) {
    if (hi - lo <= 2 * half) return (lo + hi) * 0.5f;
    return std::clamp(want, lo + half - margin, hi - half + margin);
}

}  // namespace

void FieldLens::LateUpdate() {
    FollowGestures();
    Vector2 lo, hi;
    if (frame) frame->GetWorldRect(lo, hi);
    Vector3 pMin, pMax;
    int played = 0;
    if (Map* field = map.get())
        for (const Ref<MapCell>& cell : field->Cells())
            if (cell && cell->CellType() != CellType::Locked) ++played;
    if (screenGeneration_ == Screen::generation() && lo.x == framedMin_.x && lo.y == framedMin_.y &&
        hi.x == framedMax_.x && hi.y == framedMax_.y && played == playedCells_)
        return;
    playedCells_ = played;
    Frame();
}

void FieldLens::SetField(Vector3 min, Vector3 max, Vector3 position, Vector3 angles) {
    boundsMin = min;
    boundsMax = max;
    viewPosition = position;
    viewAngles = angles;
    extraZoom_ = 1;
    pan_ = {};
    Frame();
}

void FieldLens::ZoomBy(float factor) {
    if (!(factor > 0)) return;
    extraZoom_ = std::clamp(extraZoom_ * factor, 1.0f, std::max(1.0f, largestExtraZoom));
    Frame();
}

void FieldLens::PanBy(Vector2 screenPixels) {
    auto* camera = GetComponent<Camera>();
    const float zoom = camera ? std::max(1e-3f, camera->lensZoom) : 1;
    pan_ = pan_ - Vector2{screenPixels.x / zoom, screenPixels.y / zoom};
    panning_ = true;
    Frame();
    panning_ = false;
}

bool FieldLens::PlayedArea(Vector3& min, Vector3& max, bool withOffer) const {
    const Map* field = map.get();
    if (!field) return false;
    min = {1e30f, 0, 1e30f};
    max = {-1e30f, 0, -1e30f};
    bool any = false;
    auto take = [&](const MapCell& cell) {
        const Vector3 p = cell.transform().position();
        const float h = cellSize * 0.5f;
        min = {std::min(min.x, p.x - h), 0, std::min(min.z, p.z - h)};
        max = {std::max(max.x, p.x + h), 0.5f, std::max(max.z, p.z + h)};
        any = true;
    };
    for (const Ref<MapCellGroup>& group : field->_cellGroups) {
        const MapCellGroup* plot = group.get();
        if (!plot) continue;
        const bool onOffer =
            withOffer && plot->_unlockButton && plot->_unlockButton->gameObject().activeSelf();
        for (const Ref<MapCell>& cell : plot->Cells())
            if (cell && (onOffer || cell->CellType() != CellType::Locked)) take(*cell);
    }
    return any;
}

bool FieldLens::OfferCentre(Vector3& centre) const {
    const Map* field = map.get();
    if (!field) return false;
    for (const Ref<MapCellGroup>& group : field->_cellGroups) {
        const MapCellGroup* plot = group.get();
        if (plot && plot->_unlockButton && plot->_unlockButton->gameObject().activeSelf()) {
            centre = plot->transform().position();
            return true;
        }
    }
    return false;
}

void FieldLens::PoseAt(float pitch, Vector3& position, Vector3& angles) const {
    position = viewPosition;
    angles = viewAngles;
    const Vector3 authored = Quaternion::Euler(viewAngles) * Vector3{0, 0, 1};
    if (pitch == viewAngles.x || authored.y > -1e-3f) return;
    // The point on the grates' plane the overview looks at stays where it is, as far away.
    const float reach = viewPosition.y / -authored.y;
    const Vector3 aim = viewPosition + authored * reach;
    angles.x = pitch;
    position = aim - (Quaternion::Euler(angles) * Vector3{0, 0, 1}) * reach;
}

FieldLens::Look FieldLens::LookFrom(Camera& camera, float pitch) const {
    Vector3 position, angles;
    PoseAt(pitch, position, angles);
    camera.transform().SetPosition(position);
    camera.transform().SetEulerAngles(angles);
    Look look;
    look.inFront = ScreenBox(camera, boundsMin, boundsMax, look.boxMin, look.boxMax);
    // The far row's cell is the smallest the view shows.
    const Vector3 far{(boundsMin.x + boundsMax.x) * 0.5f, 0, boundsMax.z - cellSize};
    const Vector3 a = camera.WorldToScreenPoint(far);
    const Vector3 b = camera.WorldToScreenPoint(far + Vector3{cellSize, 0, 0});
    const Vector3 c = camera.WorldToScreenPoint(far + Vector3{0, 0, cellSize});
    look.cell = std::min(std::fabs(b.x - a.x), std::fabs(c.y - a.y)) * Screen::pixelsPerUnit();
    return look;
}

float FieldLens::ChoosePitch(Camera& camera, Vector2 frameSize) const {
    const float authored = viewAngles.x;
    if (!(flattestPitch > 0) || flattestPitch >= authored) return authored;
    auto width = [](const Look& l) { return std::max(1.0f, l.boxMax.x - l.boxMin.x); };
    auto height = [](const Look& l) { return std::max(1.0f, l.boxMax.y - l.boxMin.y); };
    auto fit = [&](const Look& l) {
        return std::min(frameSize.x / width(l), frameSize.y / height(l));
    };
    const float frameShape = frameSize.x / std::max(1.0f, frameSize.y);
    const Look first = LookFrom(camera, authored);
    // A field that fills nine tenths of the frame's width already keeps the overview.
    if (!first.inFront || width(first) / height(first) >= frameShape * 0.9f) return authored;
    // The tilt never leaves a cell smaller than a finger, nor smaller than the overview showed
    // it when that was already less (a field shown closer than whole).
    const float leastCell =
        smallestCellPixels > 0 ? std::min(smallestCellPixels, first.cell * fit(first)) : 0.0f;
    float best = authored;
    for (float pitch = authored - 1; pitch >= flattestPitch - 1e-3f; pitch -= 1) {
        const Look look = LookFrom(camera, pitch);
        if (!look.inFront || look.cell * fit(look) < leastCell) break;
        best = pitch;
        if (width(look) / height(look) >= frameShape) break;  // the shapes meet
    }
    return best;
}

void FieldLens::Frame() {
    auto* camera = GetComponent<Camera>();
    if (!camera || !frame) return;
    screenGeneration_ = Screen::generation();
    frame->GetWorldRect(framedMin_, framedMax_);
    const Vector2 fMin = framedMin_, fMax = framedMax_;
    if (fMax.x - fMin.x < 1 || fMax.y - fMin.y < 1) return;

    camera->lensZoom = 1;
    camera->lensShift = {0, 0};
    // Seen from the overview, wherever the camera is in its blend at the moment.
    Transform& pose = camera->transform();
    const Vector3 position = pose.localPosition();
    const Quaternion rotation = pose.localRotation();
    pitch_ = ChoosePitch(*camera, fMax - fMin);
    Vector3 overview, overviewAngles;
    PoseAt(pitch_, overview, overviewAngles);
    const Look seen = LookFrom(*camera, pitch_);
    const Vector2 bMin = seen.boxMin, bMax = seen.boxMax;
    const bool inFront = seen.inFront;
    const float cellOnScreen = seen.cell;
    Vector2 pMin, pMax;
    Vector3 playedMin, playedMax;
    const bool played = PlayedArea(playedMin, playedMax, true) &&
                        ScreenBox(*camera, playedMin, playedMax, pMin, pMax);
    Vector2 oMin, oMax;
    const bool open = PlayedArea(playedMin, playedMax, false) &&
                      ScreenBox(*camera, playedMin, playedMax, oMin, oMax);
    Vector3 offerWorld;
    Vector2 offer{};
    const bool hasOffer = OfferCentre(offerWorld);
    if (hasOffer) {
        const Vector3 s = camera->WorldToScreenPoint(offerWorld);
        offer = {s.x, s.y};
    }
    pose.SetLocalPosition(position);
    pose.SetLocalRotation(rotation);
    // The overview's camera goes to the chosen pitch; the main camera with it while it rests
    // on that view, so the picture is framed in this very frame.
    if (GameObject* v = view.get()) {
        Transform& at = v->transform();
        if ((pose.position() - at.position()).Length() < 1e-3f) {
            pose.SetPosition(overview);
            pose.SetEulerAngles(overviewAngles);
        }
        at.SetPosition(overview);
        at.SetEulerAngles(overviewAngles);
    }
    if (!inFront) return;  // the field is not in front of the overview: no framing

    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float fit = std::min((fMax.x - fMin.x) / std::max(1.0f, bMax.x - bMin.x),
                               (fMax.y - fMin.y) / std::max(1.0f, bMax.y - bMin.y));
    closer_ = 1;
    if (smallestCellPixels > 0 && cellOnScreen > 0)
        closer_ = std::max(1.0f, smallestCellPixels / (cellOnScreen * fit));
    const float zoom = fit * closer_ * extraZoom_;
    Vector2 want{(bMin.x + bMax.x) * 0.5f, (bMin.y + bMax.y) * 0.5f};
    if (played) want = {(pMin.x + pMax.x) * 0.5f, (pMin.y + pMax.y) * 0.5f};
    want = want + pan_;
    const Vector2 half{(fMax.x - fMin.x) * 0.5f / zoom, (fMax.y - fMin.y) * 0.5f / zoom};
    // A field shown closer than whole may show a strip of its yard past its edge, so the place
    // around the plots in play is in the picture; the strip is as wide on the screen as
    // `yardMargin` of the field is.
    const float perWorld = std::min((bMax.x - bMin.x) / std::max(1e-3f, boundsMax.x - boundsMin.x),
                                    (bMax.y - bMin.y) / std::max(1e-3f, boundsMax.z - boundsMin.z));
    // A field that shows whole across a turned screen keeps its edges: the first farm's rows
    // reach the top bar there, with no strip of yard under them.
    const bool wider = bMax.x - bMin.x > 2 * half.x, deeper = bMax.y - bMin.y > 2 * half.y;
    const bool portrait = fMax.y - fMin.y > fMax.x - fMin.x;
    const float margin = (wider && deeper) || (deeper && portrait) ? yardMargin * perWorld : 0.0f;
    Vector2 look{Within(want.x, half.x, bMin.x, bMax.x, margin),
                 Within(want.y, half.y, bMin.y, bMax.y, margin)};
    const bool defaultView = extraZoom_ == 1 && pan_.x == 0 && pan_.y == 0;
    // When the plots in play are more than the frame shows, the open ones come first: the
    // default view keeps them whole rather than cut at both sides.
    if (open && defaultView) {
        if (oMax.x - oMin.x <= 2 * half.x)
            look.x = std::clamp(look.x, oMax.x - half.x, oMin.x + half.x);
        if (oMax.y - oMin.y <= 2 * half.y)
            look.y = std::clamp(look.y, oMax.y - half.y, oMin.y + half.y);
    }
    // In the default view the tag on offer stays where it can be tapped, even when the plots in
    // play are more than the frame shows; a player's own pinch and pan are left to the player.
    if (hasOffer && defaultView) {
        Vector2 tMin = fMin, tMax = fMax;
        if (tagFrame) tagFrame->GetWorldRect(tMin, tMax);
        const Vector2 mid{(fMin.x + fMax.x) * 0.5f, (fMin.y + fMax.y) * 0.5f};
        auto keep = [zoom](float at, float value, float lo, float hi, float centre) {
            // On the screen the point lands at centre + (at - value) * zoom.
            const float least = at - (hi - centre) / zoom, most = at - (lo - centre) / zoom;
            return least > most ? (least + most) * 0.5f : std::clamp(value, least, most);
        };
        look = {keep(offer.x, look.x, tMin.x + tagHalfSize.x, tMax.x - tagHalfSize.x, mid.x),
                keep(offer.y, look.y, tMin.y + tagHalfSize.y, tMax.y - tagHalfSize.y, mid.y)};
    }
    // What the clamp takes back from a pan is not kept, so a pan against the edge does not
    // wind up; a view framed anew (another screen) keeps the player's pan as it was.
    if (panning_) pan_ = pan_ + (look - want);
    const Vector2 centre{w * 0.5f, h * 0.5f};
    const Vector2 frameCentre{(fMin.x + fMax.x) * 0.5f, (fMin.y + fMax.y) * 0.5f};
    camera->lensZoom = zoom;
    camera->lensShift = {(frameCentre.x - centre.x - (look.x - centre.x) * zoom) / w,
                         (frameCentre.y - centre.y - (look.y - centre.y) * zoom) / h};
}

void FieldLens::FollowGestures() {
    auto* pointers = scene().FindSystem<PointerSystem>();
    const std::vector<Touch>& touches = Input::touches();
    if (touches.size() >= 2) {
        const Vector2 p0 = touches[0].position, p1 = touches[1].position;
        const Vector2 mid{(p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f};
        const Vector2 d = p1 - p0;
        const float spread = std::sqrt(d.x * d.x + d.y * d.y);
        if (pinching_) {
            if (lastSpread_ > 1 && spread > 1) ZoomBy(spread / lastSpread_);
            PanBy(mid - lastMid_);
        }
        pinching_ = true;
        lastMid_ = mid;
        lastSpread_ = spread;
        // The finger that began a gesture plants nothing until every finger is lifted.
        if (pointers) pointers->HoldColliders(true);
    } else if (touches.empty()) {
        pinching_ = false;
        if (pointers) pointers->HoldColliders(false);
    }
    if (const float steps = Input::mouseScroll(); steps != 0)
        ZoomBy(std::pow(std::max(1.01f, wheelStep), steps));
    const Vector3 m = Input::mousePosition();
    const Vector2 mouse{m.x, m.y};
    if (Input::GetMouseButton(1)) {
        if (dragging_) PanBy(mouse - lastMouse_);
        dragging_ = true;
        lastMouse_ = mouse;
    } else {
        dragging_ = false;
    }
}

}  // namespace gf
