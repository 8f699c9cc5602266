#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/TimeController.h"
#include "crops/ItemSoftbody.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/softbody.h"

namespace gf {
namespace {

constexpr int kGroundLayer = 8;
constexpr int kTableLayer = 9;

class ItemSoftbodyTest : public ::testing::Test {
  protected:
    // The old names have to be read before they are overwritten, or TearDown would have nothing to
    // restore and later tests in the process would inherit these layers.
    void SetUp() override {
        groundName = LayerMask::LayerToName(kGroundLayer);
        tableName = LayerMask::LayerToName(kTableLayer);
        LayerMask::SetLayerName(kGroundLayer, "Ground");
        LayerMask::SetLayerName(kTableLayer, "Table");
    }
    void TearDown() override {
        LayerMask::SetLayerName(kGroundLayer, groundName);
        LayerMask::SetLayerName(kTableLayer, tableName);
    }
    std::string groundName, tableName;

    // The speed service, the field (top face at y = 0) and a table far off to the side.
    void Build(float timeScale = 1) {
        // The factor is set inside the template, so it is already in place when the service is
        // instantiated.
        scene.Instantiate(*MakeTemplate("Time", [timeScale](GameObject& root) {
            root.AddComponent<TimeController>()->_timeScale = timeScale;
        }));
        table = AddBox("Table", kTableLayer, {40, 0, 0});
        ground = AddBox("Field", kGroundLayer, {0, -0.5f, 0});
        // The collider exists before its size is changed, and Refresh makes the new size count.
        // The table keeps its default size.
        ground->size = {20, 1, 20};
        ground->Refresh();
    }

    // The scene owns the box, and the pointer is valid until its object is destroyed. Position and
    // layer are set before the collider is added, so it starts out with both.
    SoftbodyCollider* AddBox(const char* name, int layer, Vector3 at) {
        GameObject* go = scene.CreateGameObject(name);
        go->layer = layer;
        go->transform().SetPosition(at);
        return go->AddComponent<SoftbodyCollider>();
    }

    // A crop's mesh holder as the templates make it: soft body and skinner off until dropped.
    ItemSoftbody* MakeCrop(Vector3 at, RotationAxis axis = RotationAxis::X) {
        auto tmpl = MakeTemplate("Patty", [axis](GameObject& root) {
            auto* actor = root.AddComponent<SoftbodyActor>();
            // A lattice of 3 x 2 x 3 particles, 0.4 high, so its centre is 0.2 above its lowest
            // layer.
            actor->restPositions = SoftbodyActor::BoxLattice({1, 0.4f, 1}, 3, 2, 3);
            actor->SetEnabled(false);
            root.AddComponent<SkinnedMeshRenderer>();
            root.AddComponent<SoftbodySkinner>()->SetEnabled(false);
            auto* item = root.AddComponent<ItemSoftbody>();
            item->_initialHeight = 1.5f;
            item->_sleepingDelay = 2;
            item->_flipForce = 5;
            item->_flipTorque = 8;
            item->_rotationAxis = axis;
        });
        GameObject* go = scene.Instantiate(*tmpl, at, {0, 0, 0});
        return go->GetComponent<ItemSoftbody>();
    }

    // Frames of 0.02 s real time.
    void Run(float realSeconds) {
        // Rounding matters: a quotient such as 2.1 / 0.02 may come out just under 105 in float,
        // and a plain cast would then lose a frame.
        int frames = static_cast<int>(std::lround(realSeconds / 0.02f));
        for (int i = 0; i < frames; ++i) scene.Step(0.02f);
    }

    // Crops in a scene share this solver, so its listener count and contacts cover all of them,
    // not just the crop under test.
    SoftbodySolver& Solver() { return SoftbodySystem::Of(scene).DefaultSolver(); }

    Scene scene;
    SoftbodyCollider* ground = nullptr;
    SoftbodyCollider* table = nullptr;
};

TEST_F(ItemSoftbodyTest, FallLiftsTurnsAndReleasesTheSoftBody) {
    Build();
    ItemSoftbody* crop = MakeCrop({2, 0.3f, 1});
    crop->_initialRotation = {0, 45, 0};
    scene.Step(0.02f);
    // Taken before the drop, so the check below shows that Fall adds exactly one listener of its
    // own.
    std::size_t listeners = Solver().onCollision.ListenerCount();
    crop->Fall();
    // 0.3 plus the initial height of 1.5 gives 1.8. The raised pose is also what gets stored as
    // the initial position, and later the shown x and z are held to it.
    EXPECT_EQ(crop->transform().position(), (Vector3{2, 1.8f, 1}));
    EXPECT_NEAR(crop->transform().eulerAngles().y, 45, 1e-3f);
    EXPECT_EQ(crop->initialPosition(), (Vector3{2, 1.8f, 1}));
    EXPECT_NEAR(crop->initialAngles().y, 45, 1e-3f);
    EXPECT_TRUE(crop->isFlippedBefore());
    EXPECT_TRUE(crop->softbody()->enabled());
    EXPECT_TRUE(crop->softbodySkinner()->enabled());
    EXPECT_EQ(Solver().onCollision.ListenerCount(), listeners + 1);
    // It drops from there onto the field, over its cell.
    Run(1);
    // A flat crop comes to rest with its centre about 0.3 above the face it lies on. The tests
    // below use the same figure.
    EXPECT_NEAR(crop->transform().position().y, 0.3f, 0.02f);
    EXPECT_TRUE(crop->isTouchedToGround());
    EXPECT_NEAR(crop->transform().position().x, 2, 1e-4f);
    EXPECT_NEAR(crop->transform().position().z, 1, 1e-4f);
}

struct SleepCase {
    float timeScale;
    float gameDelay;  // _sleepingDelay 2 stretched by the speed factor
    float realDelay;
};

class ItemSoftbodySleepTest : public ItemSoftbodyTest,
                              public ::testing::WithParamInterface<SleepCase> {};

TEST_P(ItemSoftbodySleepTest, SleepsTheDelayAfterTheFirstGroundContact) {
    Build(GetParam().timeScale);
    ItemSoftbody* crop = MakeCrop({0, 0, 0});
    scene.Step(0.02f);
    std::optional<double> touchedAt, touchedAtReal;
    // The test notes the first landing by the same rule the crop uses: the field's collider at a
    // distance under 0.01. It listens before Fall, so it cannot miss the first contact.
    int groundIndex = ground->handleIndex();
    Solver().onCollision.AddListener([&](SoftbodySolver&, const std::vector<SoftbodyContact>& cs) {
        for (const SoftbodyContact& c : cs)
            if (!touchedAt && c.bodyB == groundIndex && c.distance < 0.01f) {
                touchedAt = scene.time();
                touchedAtReal = scene.unscaledTime();
            }
    });
    crop->Fall();
    std::optional<double> asleepAt, asleepAtReal;
    // At most 400 frames, or 8 real seconds, so a crop that never sleeps fails the assertion below
    // instead of hanging the test.
    for (int i = 0; i < 400 && !asleepAt; ++i) {
        scene.Step(0.02f);
        if (!crop->softbody()->enabled()) {
            asleepAt = scene.time();
            asleepAtReal = scene.unscaledTime();
        }
    }
    ASSERT_TRUE(touchedAt);
    ASSERT_TRUE(asleepAt);
    // The tolerances allow for frame steps. At double speed a frame is 0.04 game seconds, and in
    // real time it is 0.02 at either speed.
    EXPECT_NEAR(*asleepAt - *touchedAt, GetParam().gameDelay, 0.041);
    EXPECT_NEAR(*asleepAtReal - *touchedAtReal, GetParam().realDelay, 0.021);
    EXPECT_FALSE(crop->softbodySkinner()->enabled());
    EXPECT_EQ(Solver().onCollision.ListenerCount(), 1u) << "only the test's own listener is left";
}

// At factor 2 the delay becomes 2 * 2 = 4 game seconds, which pass in 2 real ones. The player
// therefore waits equally long at both speeds.
INSTANTIATE_TEST_SUITE_P(SpeedFactors, ItemSoftbodySleepTest,
                         ::testing::Values(SleepCase{1, 2, 2}, SleepCase{2, 4, 2}));

TEST_F(ItemSoftbodyTest, SleepIsScheduledOnceInACropsLife) {
    Build();
    ItemSoftbody* crop = MakeCrop({0, 0, 0});
    scene.Step(0.02f);
    crop->Fall();
    Run(4);
    ASSERT_FALSE(crop->softbody()->enabled());
    // Woken and dropped again, it lands again but never goes back to sleep.
    crop->SetSoftbody(true);
    crop->transform().SetPosition({0, 2, 0});
    Solver().onCollision.AddListener(
        crop->life(), [crop](SoftbodySolver& s, const std::vector<SoftbodyContact>& cs) {
            crop->OnSoftbodyContacts(s, cs);
        });
    // Well over the 2 s delay, so a second scheduling would have switched the body off by now.
    Run(5);
    EXPECT_TRUE(crop->softbody()->enabled());
    EXPECT_NEAR(crop->softbody()->centerOfMass().y, 0.3f, 0.02f) << "it did land";
}

struct ContactCase {
    const char* name;
    // Removed, PastTheEnd and Negative are indices with no living collider behind them. The crop
    // has to ignore them without following the handle.
    enum Target { Ground, Table, Removed, PastTheEnd, Negative } target;
    float distance;
    bool sleeps;
    bool ownParticle = true;  // else a particle of another body in the same solver
};

class ItemSoftbodyContactTest : public ItemSoftbodyTest,
                                public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ItemSoftbodyContactTest, OnlyACloseContactWithTheGroundSchedulesSleep) {
    Build();
    // The crate is on the ground layer, so once it is destroyed the missing owner is the one
    // reason left to reject its index.
    SoftbodyCollider* gone = AddBox("Crate", kGroundLayer, {-40, 0, 0});
    int goneIndex = gone->handleIndex();
    scene.Destroy(&gone->gameObject());
    // A crop hanging in still air, so only the contacts handed to it below count.
    Solver().gravity = {};
    ItemSoftbody* crop = MakeCrop({0, 5, 0});
    // Switched on directly and not by Fall, so the crop is neither lifted nor listening to the
    // solver. The hand-made contact below is the first it gets.
    crop->SetSoftbody(true);
    scene.Step(0.02f);
    ASSERT_TRUE(Solver().contacts().empty());

    SoftbodyContact c;
    c.distance = GetParam().distance;
    // Never added to a scene: it serves as an actor that differs from the crop's own.
    SoftbodyActor other;
    c.actor = GetParam().ownParticle ? crop->softbody() : &other;
    switch (GetParam().target) {
        case ContactCase::Ground:
            c.bodyB = ground->handleIndex();
            break;
        case ContactCase::Table:
            c.bodyB = table->handleIndex();
            break;
        case ContactCase::Removed:
            c.bodyB = goneIndex;
            break;
        case ContactCase::PastTheEnd:
            // Valid indices end at size - 1, so the size itself is the first one outside the list.
            c.bodyB = static_cast<int>(ColliderWorld::Of(scene).colliderHandles().size());
            break;
        case ContactCase::Negative:
            c.bodyB = -1;
            break;
    }
    crop->OnSoftbodyContacts(Solver(), {c});
    EXPECT_EQ(crop->isTouchedToGround(), GetParam().sleeps);
    // Just longer than the 2 s delay, so a scheduled sleep has happened by the time the body is
    // checked.
    Run(2.1f);
    EXPECT_EQ(crop->softbody()->enabled(), !GetParam().sleeps);
}

// The gap is a strict limit: 0.0099 counts as touching and 0.01 does not. A negative distance
// means the particle is already inside the ground, and that counts too. The last row is a perfect
// ground contact that fails merely because the particle belongs to another body.
INSTANTIATE_TEST_SUITE_P(
    Contacts, ItemSoftbodyContactTest,
    ::testing::Values(ContactCase{"GroundJustUnderTheGap", ContactCase::Ground, 0.0099f, true},
                      ContactCase{"GroundInside", ContactCase::Ground, -0.05f, true},
                      ContactCase{"GroundAtTheGap", ContactCase::Ground, 0.01f, false},
                      ContactCase{"GroundFarther", ContactCase::Ground, 0.03f, false},
                      ContactCase{"OtherLayer", ContactCase::Table, 0.0f, false},
                      ContactCase{"HandleWithoutOwner", ContactCase::Removed, 0.0f, false},
                      ContactCase{"IndexPastTheList", ContactCase::PastTheEnd, 0.0f, false},
                      ContactCase{"NegativeIndex", ContactCase::Negative, 0.0f, false},
                      ContactCase{"AnotherBodysParticle", ContactCase::Ground, 0.0f, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Two crops share the solver: one dropped while the other settles on the field lands when its
// own particles reach the ground, not at the first frame it hears the other's contacts.
TEST_F(ItemSoftbodyTest, ACropLandsOnlyOnItsOwnContacts) {
    Build();
    ItemSoftbody* settling = MakeCrop({0, 0, 0});
    ItemSoftbody* dropped = MakeCrop({3, 0, 0});
    settling->_sleepingDelay = 30;  // stays in the solver, touching the ground, all along
    dropped->_initialHeight = 6;
    scene.Step(0.02f);
    settling->Fall();
    Run(1.5f);
    ASSERT_TRUE(settling->isTouchedToGround());
    dropped->Fall();
    const float lowest = 0.2f;  // the lattice's half height: its centre when it lies flat
    bool landedInTheAir = false;
    // The height is read in the very frame the crop reports its landing, since any later frame
    // would find it lower. Reacting to the other crop's contacts would report it near 6, far above
    // the limit of 0.7.
    for (int i = 0; i < 200 && !dropped->isTouchedToGround(); ++i) {
        scene.Step(0.02f);
        if (dropped->isTouchedToGround())
            landedInTheAir = dropped->softbody()->centerOfMass().y > lowest + 0.5f;
    }
    EXPECT_TRUE(dropped->isTouchedToGround());
    EXPECT_FALSE(landedInTheAir) << "landed at height " << dropped->softbody()->centerOfMass().y;
}

TEST_F(ItemSoftbodyTest, LandingOnAnotherLayerNeverSleeps) {
    Build();
    // Placed over the table, away from the field. It settles at 0.8, which is 0.3 above a table
    // top at 0.5, and 5 s leave ample time for a sleep that must not come.
    ItemSoftbody* crop = MakeCrop({40, 0.5f, 0});
    scene.Step(0.02f);
    crop->Fall();
    Run(5);
    EXPECT_FALSE(crop->isTouchedToGround());
    EXPECT_TRUE(crop->softbody()->enabled());
    EXPECT_NEAR(crop->softbody()->centerOfMass().y, 0.8f, 0.02f) << "it lies on the table";
}

TEST_F(ItemSoftbodyTest, WithoutAGroundLayerNothingSleeps) {
    // Cleared before the crop is made, because the crop looks the layer up by name and gets -1
    // when no layer has it. The field still carries the crop, but its contacts match no ground
    // layer.
    LayerMask::SetLayerName(kGroundLayer, "");
    Build();
    ItemSoftbody* crop = MakeCrop({0, 0, 0});
    EXPECT_EQ(crop->groundLayer(), -1);
    scene.Step(0.02f);
    crop->Fall();
    Run(5);
    EXPECT_TRUE(crop->softbody()->enabled());
}

// The shown x and z are held for both axes, but the heading is held just for Z. With X the mesh
// turns with the physics.
struct PinCase {
    RotationAxis axis;
    bool headingPinned;
};

class ItemSoftbodyPinTest : public ItemSoftbodyTest,
                            public ::testing::WithParamInterface<PinCase> {};

TEST_P(ItemSoftbodyPinTest, ShownPoseStaysOverTheDropPoint) {
    Build();
    ItemSoftbody* crop = MakeCrop({1, 0, -1}, GetParam().axis);
    crop->_initialRotation = {0, 30, 0};
    scene.Step(0.02f);
    crop->Fall();
    // Knocked sideways and set spinning about the vertical.
    crop->softbody()->AddForce({2, 0, 1}, SoftbodyForceMode::VelocityChange);
    crop->softbody()->AddTorque({0, 3, 0}, SoftbodyForceMode::VelocityChange);
    float lowest = 10;
    for (int i = 0; i < 40; ++i) {
        scene.Step(0.02f);
        Vector3 shown = crop->transform().position();
        // Exact comparison, because the shown x and z are set from the drop point and not
        // simulated. The height is passed through from the physics.
        ASSERT_EQ(shown.x, 1);
        ASSERT_EQ(shown.z, -1);
        EXPECT_FLOAT_EQ(shown.y, crop->truePosition().y);
        lowest = std::min(lowest, shown.y);
        if (GetParam().headingPinned) {
            EXPECT_NEAR(crop->transform().eulerAngles().y, 30, 1e-3f);
        }
        // The drawn mesh sits over the drop point too.
        const auto& drawn = crop->GetComponent<SkinnedMeshRenderer>()->deformedVertices;
        ASSERT_FALSE(drawn.empty());
        // The renderer draws from deformed vertices, which could drift even with the transform
        // pinned, so their mean is checked as well. The tolerance leaves room for the mesh
        // bending.
        Vector3 middle{};
        for (const Vector3& v : drawn) middle += v;
        middle = middle / static_cast<float>(drawn.size());
        EXPECT_NEAR(middle.x, 1, 0.05f);
        EXPECT_NEAR(middle.z, -1, 0.05f);
    }
    EXPECT_LT(lowest, 0.5f) << "the height is the physics' own";
    // The physics itself went on from its own pose, not the shown one.
    Vector3 truePos = crop->truePosition();
    // The body started at x = 1 and z = -1 and must have moved on. If the shown pose were fed back
    // into the physics, both would still be near the start.
    EXPECT_GT(truePos.x, 1.3f);
    EXPECT_GT(truePos.z, -0.9f);
    float trueHeading = crop->trueAngles().y;
    EXPECT_GT(std::fabs(trueHeading - 30), 20) << "it did spin";
    if (!GetParam().headingPinned) {
        EXPECT_NEAR(crop->transform().eulerAngles().y, trueHeading, 1e-3f);
    }
}

// Asleep and left alone, the crop stops redoing its pose every frame; moved from outside, it
// is put back over its drop point at the next frame, just as before it settled.
TEST_F(ItemSoftbodyTest, ASettledCropMovedFromOutsideIsPinnedAgain) {
    Build();
    ItemSoftbody* crop = MakeCrop({1, 0, -1});
    scene.Step(0.02f);
    crop->Fall();
    Run(5);
    ASSERT_FALSE(crop->softbody()->enabled()) << "asleep";
    const Vector3 rest = crop->transform().position();
    Run(1);
    EXPECT_EQ(crop->transform().position(), rest) << "a sleeping crop holds still";
    for (Vector3 moved : {Vector3{3, 0.2f, 4}, Vector3{-2, 0.1f, 0.5f}}) {
        crop->transform().SetPosition(moved);
        scene.Step(0.02f);
        const Vector3 shown = crop->transform().position();
        EXPECT_EQ(shown.x, 1);
        EXPECT_EQ(shown.z, -1);
        EXPECT_EQ(shown.y, rest.y);
        Run(0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Axes, ItemSoftbodyPinTest,
                         ::testing::Values(PinCase{RotationAxis::X, false},
                                           PinCase{RotationAxis::Z, true}));

struct FlipCase {
    RotationAxis axis;
    Vector3 spinAxis;
    float timeScale;
};

class ItemSoftbodyFlipTest : public ItemSoftbodyTest,
                             public ::testing::WithParamInterface<FlipCase> {};

// A flip comes in two steps: the upward speed of 5 at once, then the torque after a fifth of the
// speed factor. Between the two the body must rise without turning.
TEST_P(ItemSoftbodyFlipTest, JumpsAtOnceAndSpinsAFifthOfTheFactorLater) {
    Build(GetParam().timeScale);
    ItemSoftbody* crop = MakeCrop({0, 0.3f, 0}, GetParam().axis);
    scene.Step(0.02f);
    double flippedAt = scene.time();
    crop->Flip();
    EXPECT_TRUE(crop->softbody()->enabled());
    EXPECT_NEAR(crop->softbody()->linearVelocity().y, 5, 1e-4f);
    EXPECT_LT(crop->softbody()->angularVelocity().Length(), 1e-3f);
    std::optional<double> spunAt;
    for (int i = 0; i < 60 && !spunAt; ++i) {
        scene.Step(0.02f);
        Vector3 w = crop->softbody()->angularVelocity();
        // 4 is half the flip torque of 8, high enough not to mistake small wobbles for the spin.
        // The absolute value lets a spin in the wrong direction get here too, where the sign check
        // reports it.
        if (std::fabs(Dot(w, GetParam().spinAxis)) > 4) {
            spunAt = scene.time();
            EXPECT_GT(Dot(w, GetParam().spinAxis), 0) << "spins the way the torque points";
        }
    }
    ASSERT_TRUE(spunAt);
    const double frame = 0.02 * GetParam().timeScale;
    // At factor 2 the wait is 0.4 game seconds, or 0.2 real ones as at normal speed. One frame of
    // slack covers the step in which it falls due.
    EXPECT_NEAR(*spunAt - flippedAt, 0.2 * GetParam().timeScale, frame + 1e-4);
    EXPECT_GT(crop->transform().position().y, 0.4f) << "and it is in the air";
}

INSTANTIATE_TEST_SUITE_P(Axes, ItemSoftbodyFlipTest,
                         ::testing::Values(FlipCase{RotationAxis::X, {1, 0, 0}, 1},
                                           FlipCase{RotationAxis::Z, {0, 0, 1}, 1},
                                           FlipCase{RotationAxis::X, {1, 0, 0}, 2}));

TEST_F(ItemSoftbodyTest, DroppedCropIgnoresFlip) {
    Build();
    ItemSoftbody* crop = MakeCrop({0, 0, 0});
    scene.Step(0.02f);
    crop->Fall();
    Vector3 dropPoint = crop->initialPosition();
    Run(0.5f);
    Vector3 v = crop->softbody()->linearVelocity();
    std::size_t listeners = Solver().onCollision.ListenerCount();
    // Fall already marked the crop as flipped, so this call must leave speed, drop point and
    // listeners alone. A second listener would handle each contact twice.
    crop->Flip();
    EXPECT_EQ(crop->softbody()->linearVelocity(), v);
    EXPECT_EQ(crop->initialPosition(), dropPoint);
    EXPECT_EQ(Solver().onCollision.ListenerCount(), listeners);
}

TEST_F(ItemSoftbodyTest, RestoredCropIsNeitherDroppedNorPinned) {
    Build();
    ItemSoftbody* crop = MakeCrop({0, 0.3f, 0});
    Run(0.5f);
    // Moved by hand after its start-up frames. A crop that pinned its pose without being dropped
    // would pull itself back to x = 0 and z = 0 during the next second.
    crop->transform().SetPosition({3, 0.3f, 2});
    crop->transform().SetEulerAngles({0, 90, 0});
    Run(1);
    EXPECT_EQ(crop->transform().position(), (Vector3{3, 0.3f, 2}));
    EXPECT_NEAR(crop->transform().eulerAngles().y, 90, 1e-3f);
    EXPECT_FALSE(crop->isFlippedBefore());
    EXPECT_FALSE(crop->softbody()->enabled());
    EXPECT_EQ(Solver().onCollision.ListenerCount(), 0u);
}

TEST_F(ItemSoftbodyTest, HarvestedCropLeavesTheSolver) {
    Build();
    ItemSoftbody* crop = MakeCrop({0, 0, 0});
    scene.Step(0.02f);
    crop->Fall();
    // Still falling or just landed, so the body is active and listening when it is destroyed. Both
    // the listener and the actor must go with it, or the solver would go on calling a dead crop.
    Run(0.2f);
    scene.Destroy(&crop->gameObject());
    Run(0.1f);
    EXPECT_EQ(Solver().onCollision.ListenerCount(), 0u);
    EXPECT_TRUE(Solver().actors().empty());
}

}  // namespace
}  // namespace gf
