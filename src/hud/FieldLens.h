// Frames the field into the part of the screen the UI leaves free: the main camera's lens is
// set so that the field's box fills the frame rectangle, centred, whatever the screen's shape.
// It is worked out from the view the game plays in (the overview of the farm), again whenever
// the screen changes size or a farm of another size comes, so a view the camera blends to
// keeps its own framing relative to it.
//
// A farm too big to show whole with cells a finger can take is shown closer: at the zoom that
// gives its cells `smallestCellPixels`, centred on the plots in play (the open ones and the one
// on offer), and never past the field's edge. Two fingers pinch and pan it (the mouse wheel and
// the right button in the window); one finger keeps planting and harvesting. The view is not
// saved: it comes back from the plots in play.
//
// A frame wider than the field seen from the overview (a tablet, a turned phone) would leave the
// field a narrow board with empty yard at its sides: the overview is tilted towards the horizon
// instead, down to `flattestPitch`, until the field's shape on the screen is the frame's, as long
// as every cell stays a finger wide. The overview's virtual camera is moved with it.
#pragma once

#include "platform/engine.h"

namespace gf {

class Camera;
class Map;
class RectTransform;

class FieldLens : public Component {
  public:
    static constexpr const char* kTypeName = "FieldLens";

    Ref<RectTransform> frame;     // the free part of the screen
    Ref<RectTransform> tagFrame;  // where a price tag can be tapped; the frame when unset
    Vector3 boundsMin{};          // the field's box in the world
    Vector3 boundsMax{};
    Vector3 viewPosition{};  // the overview the box is framed from, as authored
    Vector3 viewAngles{};
    Ref<GameObject> view;     // the overview's virtual camera, tilted with the framing
    float flattestPitch = 0;  // degrees; at or above the overview's own pitch it never tilts
    float yardMargin = 0;     // world units of yard a field shown closer may show past its edge
    Ref<Map> map;             // the field in play, for its plots in play
    float cellSize = 1;       // a cell's side in the world
    float smallestCellPixels = 0;   // device pixels; 0 shows the whole field always
    float largestExtraZoom = 2.5f;  // how far a pinch may zoom in past the default view
    float wheelStep = 1.1f;         // zoom per wheel step
    // Half a price tag's size on the screen: in the default view the plot on offer is kept at
    // least this far inside the tag frame, so its tag is not under a panel.
    Vector2 tagHalfSize{};

    void Start() override { Frame(); }
    void LateUpdate() override;
    void Frame();
    // A farm of another size, seen from its own overview.
    void SetField(Vector3 min, Vector3 max, Vector3 position, Vector3 angles);

    // The zoom the default view needs over the whole field's fit (1 when it fits).
    float CloserThanFit() const { return closer_; }
    // The overview's pitch the framing chose, in degrees.
    float Pitch() const { return pitch_; }
    // The player's own zoom on top of the default view, and pan (lens-free screen pixels).
    float ExtraZoom() const { return extraZoom_; }
    void ZoomBy(float factor);
    void PanBy(Vector2 screenPixels);

  private:
    // What the overview at `pitch` shows of the field, with the camera put there meanwhile.
    struct Look {
        bool inFront = false;
        Vector2 boxMin{}, boxMax{};  // the field's box on the screen
        float cell = 0;              // the smallest cell's side, device pixels
    };
    Look LookFrom(Camera& camera, float pitch) const;
    // The authored overview turned about the point it looks at, to `pitch`.
    void PoseAt(float pitch, Vector3& position, Vector3& angles) const;
    // The overview's pitch for a frame of that size.
    float ChoosePitch(Camera& camera, Vector2 frameSize) const;
    // The world box of the plots in play, the open ones and (`withOffer`) the one on offer;
    // false without a map or plots.
    bool PlayedArea(Vector3& min, Vector3& max, bool withOffer) const;
    // The centre of the first plot on offer; false when none is.
    bool OfferCentre(Vector3& centre) const;
    void FollowGestures();

    unsigned screenGeneration_ = 0;
    Vector2 framedMin_{}, framedMax_{};
    int playedCells_ = -1;
    float closer_ = 1;
    float pitch_ = 0;
    float extraZoom_ = 1;
    Vector2 pan_{};
    bool panning_ = false;
    // The gesture in progress: two fingers' midpoint and spread, the right button's point.
    bool pinching_ = false;
    Vector2 lastMid_{};
    float lastSpread_ = 0;
    bool dragging_ = false;
    Vector2 lastMouse_{};
};

}  // namespace gf
