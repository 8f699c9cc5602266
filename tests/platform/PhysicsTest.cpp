#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace gf {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A field cell stand-in: records the pointer hooks it hears.
class PointerProbe : public Component {
  public:
    explicit PointerProbe(std::vector<std::string>* t) : trace(t) {}
    void OnPointerEnter() override { trace->push_back(gameObject().name + ".Enter"); }
    void OnPointerDown() override { trace->push_back(gameObject().name + ".Down"); }
    // Not owned: the probes share the fixture's list, so the order of calls across cells is kept
    // as well.
    std::vector<std::string>* trace;
};

// Three cells in a row on the ground, a camera looking straight down at them, an empty canvas.
class PointerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        GameObject* cam = scene.CreateGameObject("Main Camera");
        cam->tag = Camera::kMainCameraTag;
        cam->transform().SetPosition({0, 10, 0});
        cam->transform().SetEulerAngles({90, 0, 0});
        camera = cam->AddComponent<Camera>();
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            GameObject* cell = scene.CreateGameObject(names[i]);
            // x is -2, 0 and 2, so cell B sits at the world origin. The 1.8 wide boxes leave gaps
            // of 0.2 and have their tops at y = 0.1; the ray tests below rely on these numbers.
            cell->transform().SetPosition({-2.0f + 2.0f * static_cast<float>(i), 0, 0});
            cell->layer = LayerMask::NameToLayer("Ground");
            auto* box = cell->AddComponent<BoxCollider>();
            box->size = {1.8f, 0.2f, 1.8f};
            cell->AddComponent<PointerProbe>(&trace);
            cells.push_back(cell);
        }
        canvas = scene.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        scene.Step(kFrame);
    }
    Vector2 ScreenOf(Vector3 world) const {
        Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Gives the screen point of a cell, shifted by an offset in world units, so the tests need no
    // pixel values that depend on the camera.
    Vector2 Cell(int i, Vector3 offset = {}) const {
        return ScreenOf(cells[static_cast<std::size_t>(i)]->transform().position() + offset);
    }
    Button* MakeButton(Vector2 at, bool withImage = true) {
        GameObject* go = scene.CreateGameObject("Button", &canvas->transform());
        // With both anchors in the lower left corner and the pivot in the middle, the given point
        // is the centre of the 120 by 120 button.
        go->AddComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {120, 120}, at);
        if (withImage) go->AddComponent<Image>();
        auto* button = go->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        return button;
    }

    Scene scene;
    Camera* camera = nullptr;
    GameObject* canvas = nullptr;
    std::vector<GameObject*> cells;
    std::vector<std::string> trace;
    int clicks = 0;
};

// Feeds one pointer, as a finger or as the mouse.
struct PointerKind {
    std::string name;
    void (*down)(Vector2);
    void (*move)(Vector2);
    void (*up)(Vector2);
};

const PointerKind kFinger{"Finger", [](Vector2 p) { Input::FeedTouchDown(0, p); },
                          [](Vector2 p) { Input::FeedTouchMove(0, p); },
                          [](Vector2 p) { Input::FeedTouchUp(0, p); }};
const PointerKind kMouse{"Mouse",
                         [](Vector2 p) {
                             Input::FeedMouseMove(p);
                             Input::FeedMouseDown(0, p);
                         },
                         [](Vector2 p) { Input::FeedMouseMove(p); },
                         [](Vector2 p) { Input::FeedMouseUp(0, p); }};

class PointerDragTest : public PointerTest, public ::testing::WithParamInterface<PointerKind> {};

TEST_P(PointerDragTest, DragAcrossThreeCellsEntersDownsThenEntersEachInTurn) {
    const PointerKind& k = GetParam();
    k.down(Cell(0));
    scene.Step(kFrame);
    // The cell under the press hears Enter before Down; cells reached later by dragging hear Enter
    // alone.
    EXPECT_EQ(trace, (std::vector<std::string>{"A.Enter", "A.Down"}));

    k.move(Cell(0, {0.3f, 0, 0.3f}));  // still on A: nothing new
    scene.Step(kFrame);
    scene.Step(kFrame);  // held still
    k.move(Cell(1));
    scene.Step(kFrame);
    k.move(Cell(2));
    scene.Step(kFrame);
    EXPECT_EQ(trace, (std::vector<std::string>{"A.Enter", "A.Down", "B.Enter", "C.Enter"}));

    // 1.9 to the right of C's centre is past its edge, which lies at 0.9.
    k.move(Cell(2, {1.9f, 0, 0}));  // off the field
    scene.Step(kFrame);
    k.move(Cell(2));  // and back: entering again
    scene.Step(kFrame);
    k.up(Cell(2));
    scene.Step(kFrame);
    scene.Step(kFrame);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"A.Enter", "A.Down", "B.Enter", "C.Enter", "C.Enter"}));
}

TEST_P(PointerDragTest, PointerNotHeldEntersNothing) {
    const PointerKind& k = GetParam();
    k.down(Cell(2, {5, 0, 5}));  // pressed off the field
    scene.Step(kFrame);
    k.up(Cell(2, {5, 0, 5}));
    scene.Step(kFrame);
    Input::FeedMouseMove(Cell(0));  // hovering without a press
    scene.Step(kFrame);
    Input::FeedMouseMove(Cell(1));
    scene.Step(kFrame);
    EXPECT_TRUE(trace.empty());
}

// A drag need not end where it last moved: the release carries a place of its own, in the
// frame of the last move or in a later one, and that place decides (here, a press that
// wandered a little on a button and was let go far off it is no click).
TEST_P(PointerDragTest, TheReleaseIsWhereTheFingerWasLiftedNotWhereItLastMoved) {
    const PointerKind& k = GetParam();
    MakeButton(Cell(1));
    for (bool sameFrame : {true, false}) {
        SCOPED_TRACE(sameFrame ? "lifted in the frame of the last move" : "lifted a frame later");
        const Vector2 on = Cell(1), nudged = on + Vector2{4, 0}, off = on + Vector2{90, 0};
        k.down(on);
        scene.Step(kFrame);
        k.move(nudged);
        if (!sameFrame) scene.Step(kFrame);
        k.up(off);
        scene.Step(kFrame);
        // The frame of the release sees it where it was let go.
        if (k.name == "Finger") {
            ASSERT_EQ(Input::touchCount(), 1);
            EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
            EXPECT_EQ(Input::GetTouch(0).position, off);
            EXPECT_EQ(Input::GetTouch(0).deltaPosition, off - (sameFrame ? on : nudged));
        } else {
            EXPECT_TRUE(Input::GetMouseButtonUp(0));
            EXPECT_EQ(Input::mousePosition(), (Vector3{off.x, off.y, 0}));
        }
        scene.Step(kFrame);
        EXPECT_EQ(clicks, 0);
    }
    // Let go on the button after the same nudge, it clicks.
    k.down(Cell(1));
    scene.Step(kFrame);
    k.move(Cell(1) + Vector2{4, 0});
    k.up(Cell(1) + Vector2{6, 0});
    scene.Step(kFrame);
    scene.Step(kFrame);
    EXPECT_EQ(clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(Pointers, PointerDragTest, ::testing::Values(kFinger, kMouse),
                         [](const auto& info) { return info.param.name; });

TEST_F(PointerTest, PressOverAButtonClicksItAndNeverReachesTheCellBelow) {
    MakeButton(Cell(1));
    Input::FeedTouchDown(0, Cell(1));
    scene.Step(kFrame);
    EXPECT_TRUE(IsPointerOverUI(0));
    EXPECT_EQ(clicks, 0) << "a button clicks on release";
    Input::FeedTouchUp(0, Cell(1));
    scene.Step(kFrame);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(trace.empty());

    // Pressed on the button, released elsewhere: no click.
    Input::FeedMouseDown(0, Cell(1));
    scene.Step(kFrame);
    Input::FeedMouseMove(Cell(1, {0, 0, 5}));
    Input::FeedMouseUp(0, Cell(1, {0, 0, 5}));
    scene.Step(kFrame);
    // Input fed for one frame can be spread over two, so a second step lets the release come
    // through before the count is checked.
    scene.Step(kFrame);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(trace.empty());
}

// A finger that moves more than a few pixels while down is scrolling, not pressing: lifted on
// the button it started on, it does not click it.
TEST_F(PointerTest, APressThatMovesFarIsAScrollAndDoesNotClick) {
    MakeButton(Cell(1));
    struct Case {
        float dx, dy;
        int clicks;
    };
    // The distances are 0, 5, 9, 14, 20 and about 41 pixels, which pins the limit between 9 and
    // 14.
    const Case cases[] = {{0, 0, 1}, {4, -3, 1}, {9, 0, 1}, {14, 0, 0}, {0, -20, 0}, {40, 10, 0}};
    // The click counter is not reset between cases, so the expected value is a running total.
    int expected = 0;
    for (const Case& c : cases) {
        const Vector2 from = Cell(1), to{from.x + c.dx, from.y + c.dy};
        Input::FeedTouchDown(0, from);
        scene.Step(kFrame);
        // The way is covered in two frames, for example 7 and then 14 pixels from the start, and
        // not in one jump.
        Input::FeedTouchMove(0, {from.x + c.dx * 0.5f, from.y + c.dy * 0.5f});
        scene.Step(kFrame);
        Input::FeedTouchMove(0, to);
        scene.Step(kFrame);
        Input::FeedTouchUp(0, to);
        scene.Step(kFrame);
        scene.Step(kFrame);
        expected += c.clicks;
        EXPECT_EQ(clicks, expected) << c.dx << "," << c.dy;
    }
    // Moving away and back is still a scroll.
    Input::FeedTouchDown(0, Cell(1));
    scene.Step(kFrame);
    Input::FeedTouchMove(0, Cell(1) + Vector2{30, 0});
    scene.Step(kFrame);
    Input::FeedTouchMove(0, Cell(1));
    scene.Step(kFrame);
    Input::FeedTouchUp(0, Cell(1));
    scene.Step(kFrame);
    // The finger is back where it started and has no offset left, so the 30 pixels in between must
    // have been remembered.
    EXPECT_EQ(clicks, expected);
}

TEST_F(PointerTest, CancelledTouchAndNonInteractableButtonDoNotClickButStillHoldTheUi) {
    Button* button = MakeButton(Cell(1));
    Input::FeedTouchDown(0, Cell(1));
    Input::FeedTouchCancel(0);
    // Press and cancel were fed together, so two steps are needed for each to show in a frame of
    // its own.
    scene.Step(kFrame);
    scene.Step(kFrame);
    button->interactable = false;
    Input::FeedTouchDown(0, Cell(1));
    Input::FeedTouchUp(0, Cell(1));
    scene.Step(kFrame);
    scene.Step(kFrame);
    EXPECT_EQ(clicks, 0);
    // The UI takes the press even when no click follows, so cell B below hears nothing.
    EXPECT_TRUE(trace.empty());
}

TEST_F(PointerTest, WhatTakesUiHits) {
    // A label is no raycast target: the press goes through to the cell.
    GameObject* label = scene.CreateGameObject("Label", &canvas->transform());
    label->AddComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 300}, Cell(0));
    label->AddComponent<Text>();
    EXPECT_FALSE(IsPointOverUI(Cell(0)));

    // A button without a graphic still takes its press; an inactive one does not.
    Button* bare = MakeButton(Cell(2), false);
    EXPECT_EQ(RaycastUI(Cell(2)), &bare->gameObject());
    bare->gameObject().SetActive(false);
    EXPECT_EQ(RaycastUI(Cell(2)), nullptr);

    // Later siblings lie on top; a canvas of higher order lies above.
    Button* first = MakeButton(Cell(1));
    Button* second = MakeButton(Cell(1));
    // Both buttons have the same place and size, so the order of the siblings alone decides.
    EXPECT_EQ(RaycastUI(Cell(1)), &second->gameObject());
    GameObject* popup = scene.CreateGameObject("Popup");
    popup->AddComponent<Canvas>()->sortingOrder = 5;
    GameObject* panel = scene.CreateGameObject("Panel", &popup->transform());
    panel->AddComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {50, 50}, Cell(1));
    panel->AddComponent<Image>();
    // An order of 5 puts the popup above the fixture's canvas, and -1 puts it below. The change
    // counts at the next raycast, without a step in between.
    EXPECT_EQ(RaycastUI(Cell(1)), panel);
    popup->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(RaycastUI(Cell(1)), &second->gameObject());
    (void)first;

    // The mouse pointer is tested at the mouse position.
    Input::FeedMouseMove(Cell(1));
    scene.Step(kFrame);
    EXPECT_TRUE(IsPointerOverUI());
    EXPECT_FALSE(IsPointerOverUI(3)) << "a finger that is not down is over nothing";
}

// A scrolled list: the part of an entry outside its viewport is neither hit nor drawn, so a
// press there reaches what lies under it (here, the field).
TEST_F(PointerTest, AMaskedViewportHidesWhatLiesOutsideIt) {
    // With a pivot of (0, 0) the viewport spans x 100 to 300 and y 100 to 200. The entry is placed
    // relative to it and spans x 220 to 370, so x = 350 is inside the entry but outside the
    // viewport.
    GameObject* viewport = scene.CreateGameObject("Viewport", &canvas->transform());
    viewport->AddComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {200, 100}, {100, 100});
    viewport->AddComponent<RectMask>();
    GameObject* entry = scene.CreateGameObject("Entry", &viewport->transform());
    entry->AddComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {150, 100}, {120, 0});
    entry->AddComponent<Image>();
    EXPECT_EQ(RaycastUI({250, 150}), entry);    // inside both
    EXPECT_EQ(RaycastUI({350, 150}), nullptr);  // in the entry, past the viewport's right edge
    Vector2 lo, hi;
    ASSERT_TRUE(VisibleArea(*entry, lo, hi));
    // The area is that of the mask and not its overlap with the entry, which would start at x =
    // 220.
    EXPECT_EQ(lo, (Vector2{100, 100}));
    EXPECT_EQ(hi, (Vector2{300, 200}));
    viewport->GetComponent<RectMask>()->SetEnabled(false);
    EXPECT_EQ(RaycastUI({350, 150}), entry);
    ASSERT_TRUE(VisibleArea(*entry, lo, hi));
    // Without an active mask the call still succeeds, with bounds far beyond the screen.
    EXPECT_GT(hi.x, 1e6f);
}

TEST_F(PointerTest, RaycastFindsTheNearestColliderOnTheMaskedLayers) {
    // A box floating above cell B, on the default layer.
    GameObject* crate = scene.CreateGameObject("Crate");
    crate->transform().SetPosition({0, 3, 0});
    crate->AddComponent<BoxCollider>();
    Ray down{{0, 9, 0}, {0, -1, 0}};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(down, hit));
    EXPECT_EQ(&hit.collider->gameObject(), crate);
    // The ray starts at y = 9 and the crate's top is at 3.5: its centre at 3 plus half the default
    // box height of 1.
    EXPECT_FLOAT_EQ(hit.distance, 5.5f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-5f);

    // The mask leaves out the crate's layer, so the ray passes through it and meets the top of
    // cell B at 0.1.
    ASSERT_TRUE(Physics::Raycast(down, hit, 100, LayerMask::GetMask({"Ground"})));
    EXPECT_EQ(&hit.collider->gameObject(), cells[1]);
    EXPECT_NEAR(hit.point.y, 0.1f, 1e-5f);
    // The crate is 5.5 away, so a reach of 5 ends above it.
    EXPECT_FALSE(Physics::Raycast(down, hit, 5.0f)) << "out of reach";
    EXPECT_EQ(Physics::RaycastAll(down).size(), 2u);

    crate->layer = LayerMask::kIgnoreRaycastLayer;
    ASSERT_TRUE(Physics::Raycast(down, hit));
    EXPECT_EQ(&hit.collider->gameObject(), cells[1]);

    // From inside a box the ray does not hit it; a disabled collider is never hit.
    EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, -1, 0}}, hit));
    cells[1]->GetComponent<BoxCollider>()->SetEnabled(false);
    // With B disabled and the crate on the ignored layer, nothing is left along the ray.
    EXPECT_FALSE(Physics::Raycast(down, hit));
}

TEST_F(PointerTest, RotatedAndScaledBoxIsHitWhereItReallyIs) {
    GameObject* plank = scene.CreateGameObject("Plank");
    plank->transform().SetPosition({10, 0, 0});
    plank->transform().SetEulerAngles({0, 0, 90});  // long axis now vertical
    plank->transform().SetLocalScale({4, 1, 1});
    plank->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{10, 9, 0}, {0, -1, 0}}, hit));
    // The scaled length of 4 now stands upright around y = 0, which puts the top at 2; without the
    // rotation it would be at 0.5.
    EXPECT_NEAR(hit.point.y, 2, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    // x = 11 is 1 away from the centre, outside the half width of 0.5. A box taken without its
    // rotation would reach to x = 12 and be hit.
    EXPECT_FALSE(Physics::Raycast({{11, 9, 0}, {0, -1, 0}}, hit)) << "only half a unit wide now";
}

TEST(LayerMaskTest, LayersAreKnownByName) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    int ground = LayerMask::NameToLayer("Ground");
    ASSERT_GE(ground, 0);
    EXPECT_EQ(LayerMask::LayerToName(ground), "Ground");
    EXPECT_EQ(LayerMask::NameToLayer("Lava"), -1);
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // The unknown name adds no bit. Its index of -1 must not be used as a shift, which would be
    // undefined.
    EXPECT_EQ(LayerMask::GetMask({"Default", "UI", "Lava"}), (1 << 0) | (1 << 5));
    ScopedLogCapture log;
    // A 32-bit mask has room for layers 0 to 31, so 32 is the first index out of range. The
    // capture starts just before this call, so the lookups above do not count.
    LayerMask::SetLayerName(32, "Nope");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(RigidbodyTest, VelocityMovesTheBodyOnFixedSteps) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("Ball");
    auto* body = go->AddComponent<Rigidbody>();
    body->velocity = {1, 0, -2};
    GameObject* still = scene.CreateGameObject("Still");
    auto* kinematic = still->AddComponent<Rigidbody>();
    kinematic->isKinematic = true;
    kinematic->velocity = {5, 5, 5};
    scene.Step(0.1f);
    // The fixed steps have to add up to the whole 0.1 seconds: 1 * 0.1 along x and -2 * 0.1 along
    // z.
    EXPECT_NEAR(go->transform().position().x, 0.1f, 1e-4f);
    EXPECT_NEAR(go->transform().position().z, -0.2f, 1e-4f);
    // A kinematic body stays in place even with a velocity set.
    EXPECT_EQ(still->transform().position(), (Vector3{0, 0, 0}));
}

}  // namespace
}  // namespace gf
