/*
 * Drops soft bodies made of particles onto box colliders and checks how they land, what contacts
 * they report, and how forces, moved transforms and disabling act on them. The fixture builds a
 * fresh scene with a field and a distant wall for each test, and the bodies share one solver. The
 * particles carry the motion, the transform follows them, and a skinner turns their deformation
 * into mesh offsets. Results appear only after fixed steps, so most tests run a span of time and
 * then compare positions within a tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/softbody.h"

namespace gf {
namespace {

constexpr int kGroundLayer = 8;
// Particles rest with their centres this far above a surface, so it is part of the expected
// resting heights below.
constexpr float kRadius = 0.1f;

class SoftbodyTest : public ::testing::Test {
  protected:
    // A field whose top face is at y = 0, and a second, unrelated collider registered before
    // it so the field's handle index is not 0.
    void SetUp() override {
        GameObject* wall = scene.CreateGameObject("Wall");
        wall->transform().SetPosition({50, 0, 0});
        wallCollider = wall->AddComponent<SoftbodyCollider>();
        ground = scene.CreateGameObject("Field");
        ground->layer = kGroundLayer;
        // The field is 1 thick and centred at -0.5, which puts its top face at y = 0.
        ground->transform().SetPosition({0, -0.5f, 0});
        groundCollider = ground->AddComponent<SoftbodyCollider>();
        groundCollider->size = {20, 1, 20};
        // Called last, after the layer, position and size have been written.
        groundCollider->Refresh();
    }

    // Builds a body of 3 x 2 x 3 = 18 particles spanning 1 x 0.4 x 1. The pose, lattice and radius
    // are set before ResetParticles, so the particles start from the finished setup. With a half
    // height of 0.2 and the particle radius of 0.1, an upright body rests with its centre at 0.3.
    SoftbodyActor* MakeCrop(Vector3 at, Vector3 euler = {}) {
        GameObject* go = scene.CreateGameObject("Crop");
        go->transform().SetPosition(at);
        go->transform().SetEulerAngles(euler);
        auto* actor = go->AddComponent<SoftbodyActor>();
        actor->restPositions = SoftbodyActor::BoxLattice({1, 0.4f, 1}, 3, 2, 3);
        actor->particleRadius = kRadius;
        actor->ResetParticles();
        return actor;
    }

    void Run(float seconds) {
        // Rounded, not cut off: a quotient that comes out as 9.9999 in float must still give 10
        // steps.
        int frames = static_cast<int>(std::lround(seconds / Scene::kFixedDeltaTime));
        for (int i = 0; i < frames; ++i) scene.Step(Scene::kFixedDeltaTime);
    }

    // Gives the height of the lowest particle centre, not of its surface. A body without particles
    // would return the starting 1e9 and fail the height checks.
    static float LowestParticle(const SoftbodyActor& a) {
        float low = 1e9f;
        for (const Vector3& p : a.particlePositions()) low = std::min(low, p.y);
        return low;
    }

    Scene scene;
    GameObject* ground = nullptr;
    SoftbodyCollider* groundCollider = nullptr;
    SoftbodyCollider* wallCollider = nullptr;
};

TEST_F(SoftbodyTest, DroppedBodyComesToRestOnTheGroundInItsRestShape) {
    SoftbodyActor* crop = MakeCrop({0, 2, 0}, {0, 30, 0});
    auto* skinner = crop->gameObject().AddComponent<SoftbodySkinner>();
    float worstSquash = 0;
    float worstOffset = 0;
    // The worst values are collected while stepping, because the squash at impact is gone again by
    // the time the body has settled.
    for (int i = 0; i < 150; ++i) {
        scene.Step(Scene::kFixedDeltaTime);
        worstSquash = std::max(worstSquash, crop->MaxDeformation());
        for (const Vector3& o : skinner->vertexOffsets())
            worstOffset = std::max(worstOffset, o.Length());
    }
    // It hit the ground hard enough to squash, and the mesh showed it.
    EXPECT_GT(worstSquash, 0.02f);
    EXPECT_GT(worstOffset, 0.02f);
    // Then it settled: on the ground, not in it, still, and back in shape.
    EXPECT_NEAR(LowestParticle(*crop), kRadius, 0.01f);
    EXPECT_LT(crop->linearVelocity().Length(), 0.05f);
    EXPECT_LT(crop->MaxDeformation(), 0.01f);
    // The transform follows the body: its origin is the lattice centre, 0.2 + radius up, with
    // the heading it was dropped with.
    Vector3 p = crop->transform().position();
    EXPECT_NEAR(p.x, 0, 0.02f);
    EXPECT_NEAR(p.y, 0.2f + kRadius, 0.01f);
    EXPECT_NEAR(p.z, 0, 0.02f);
    Vector3 e = crop->transform().eulerAngles();
    EXPECT_NEAR(e.y, 30, 1.0f);
    // Moves the angle into a range around 0 before comparing, since a tiny negative tilt may be
    // reported as nearly 360. For 359: 359 + 180 = 539, modulo 360 is 179, minus 180 is -1.
    EXPECT_NEAR(std::fmod(e.x + 180, 360) - 180, 0, 1.0f);
    EXPECT_NEAR(std::fmod(e.z + 180, 360) - 180, 0, 1.0f);
    // The settled body stays where it is.
    Vector3 before = crop->transform().position();
    // Another second of stepping exposes slow creep that the speed check above would let through.
    Run(1);
    EXPECT_LT(Distance(before, crop->transform().position()), 0.002f);
}

TEST_F(SoftbodyTest, TiltedDropLandsFlat) {
    // Tilted about two axes, so an edge or corner lands first and the contacts have to turn the
    // body upright.
    SoftbodyActor* crop = MakeCrop({0, 2, 0}, {25, 0, 10});
    Run(4);
    Vector3 up = crop->transform().rotation() * Vector3::Up();
    // The y part of the turned up vector is the cosine of the tilt, so 0.99 allows about 8
    // degrees.
    EXPECT_GT(up.y, 0.99f);
    EXPECT_NEAR(LowestParticle(*crop), kRadius, 0.01f);
}

TEST_F(SoftbodyTest, ContactsNameTheGroundsHandleAndTheirGap) {
    SoftbodyActor* crop = MakeCrop({0, 2, 0});
    std::vector<SoftbodyContact> seen;
    int calls = 0;
    SoftbodySolver* solver = crop->GetSolver();
    ASSERT_NE(solver, nullptr);
    // The listener copies the contacts out, so the last step's list can be examined after the run.
    solver->onCollision.AddListener(
        [&](SoftbodySolver& s, const std::vector<SoftbodyContact>& contacts) {
            EXPECT_EQ(&s, solver);
            ++calls;
            seen = contacts;
        });
    scene.Step(Scene::kFixedDeltaTime);
    // One step gives one call, even with no contacts. Listeners can rely on the empty list to
    // learn that a touch has ended.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(seen.empty()) << "nothing touches a body high in the air";

    Run(2);
    ASSERT_FALSE(seen.empty());
    const auto& handles = ColliderWorld::Of(scene).colliderHandles();
    // With index 0 the comparisons below could pass on a bodyB that was merely left at zero. The
    // wall in SetUp prevents that.
    ASSERT_NE(groundCollider->handleIndex(), 0);
    for (const SoftbodyContact& c : seen) {
        ASSERT_GE(c.bodyB, 0);
        ASSERT_LT(c.bodyB, static_cast<int>(handles.size()));
        EXPECT_EQ(c.bodyB, groundCollider->handleIndex());
        // This is the way from a contact to the object that was hit: bodyB indexes the world's
        // handles, and the handle leads to the game object and its layer.
        EXPECT_EQ(handles[static_cast<std::size_t>(c.bodyB)].gameObject()->layer, kGroundLayer);
        EXPECT_EQ(c.actor, crop);
        // Contacts are reported already within contactOffset of a surface, so being in the list
        // does not yet mean touching.
        EXPECT_LT(c.distance, solver->contactOffset);
    }
    // The resting bottom layer (9 particles of the 3 x 2 x 3 lattice) touches.
    int touching = 0;
    // Keeps only contacts with almost no gap. For those, the normal must point straight up and the
    // point must lie on the field's top face at y = 0.
    for (const SoftbodyContact& c : seen)
        if (c.distance < 0.01f) {
            ++touching;
            EXPECT_GT(c.distance, -0.01f);
            EXPECT_NEAR(c.normal.y, 1, 1e-4f);
            EXPECT_NEAR(c.point.y, 0, 1e-4f);
        }
    EXPECT_EQ(touching, 9);
}

TEST_F(SoftbodyTest, ColliderNextToABoxColliderUsesItsBox) {
    GameObject* table = scene.CreateGameObject("Table");
    table->transform().SetPosition({10, 0, 0});
    auto* box = table->AddComponent<BoxCollider>();
    // Centred at 0.5 with height 1, the box reaches from y = 0 to y = 1, so the table top is at 1.
    box->center = {0, 0.5f, 0};
    box->size = {3, 1, 3};
    // Added after the box has its size. The check that follows finds that size taken over without
    // a Refresh call.
    auto* collider = table->AddComponent<SoftbodyCollider>();
    EXPECT_EQ(collider->size, box->size);
    SoftbodyActor* crop = MakeCrop({10, 3, 0});
    Run(2);
    // The box's centre offset has to be taken over as well as its size. Without the offset the top
    // would be at 0.5.
    EXPECT_NEAR(LowestParticle(*crop), 1 + kRadius, 0.01f) << "it lies on the table top";
    for (const SoftbodyContact& c : crop->GetSolver()->contacts())
        EXPECT_EQ(c.bodyB, collider->handleIndex());
}

// Two bodies of 18 particles share one solver. The first owns indices 0 to 17 and the second
// starts at 18, so bodyA is an index into the solver's particles, not into those of its actor.
TEST_F(SoftbodyTest, ParticlesAreNumberedAcrossTheSolver) {
    SoftbodyActor* first = MakeCrop({-3, 2, 0});
    SoftbodyActor* second = MakeCrop({3, 2, 0});
    ASSERT_EQ(first->GetSolver(), second->GetSolver());
    Run(2);
    const auto& contacts = first->GetSolver()->contacts();
    ASSERT_FALSE(contacts.empty());
    for (const SoftbodyContact& c : contacts) {
        if (c.actor == first) {
            EXPECT_LT(c.bodyA, first->particleCount());
        } else {
            EXPECT_EQ(c.actor, second);
            EXPECT_GE(c.bodyA, first->particleCount());
        }
    }
}

TEST_F(SoftbodyTest, RemovedColliderLeavesAnEmptyHandleAndNoContacts) {
    SoftbodyActor* crop = MakeCrop({0, 2, 0});
    // Read before the destroy, since the collider must not be used once it is gone.
    int index = groundCollider->handleIndex();
    scene.Destroy(ground);
    scene.Step(Scene::kFixedDeltaTime);
    const auto& handles = ColliderWorld::Of(scene).colliderHandles();
    ASSERT_LT(index, static_cast<int>(handles.size()));
    // The slot stays in the list with a null owner, so the indices of other colliders do not
    // shift. Code that follows bodyB to a handle has to expect an empty one.
    EXPECT_EQ(handles[static_cast<std::size_t>(index)].owner, nullptr);
    Run(2);
    EXPECT_TRUE(crop->GetSolver()->contacts().empty());
    // Two seconds of free fall cover about 19.6 units, so even with some damping the body ends far
    // below -5.
    EXPECT_LT(crop->transform().position().y, -5) << "nothing holds it up any more";
}

TEST_F(SoftbodyTest, DisabledActorStaysWhereItIsAndStartsAtRestWhenEnabled) {
    SoftbodyActor* crop = MakeCrop({0, 2, 0});
    // Disabled before the first step, so the particles and the transform must still be exactly as
    // MakeCrop left them, which allows exact comparison.
    crop->SetEnabled(false);
    std::vector<Vector3> particles = crop->particlePositions();
    Run(1);
    EXPECT_EQ(crop->transform().position(), (Vector3{0, 2, 0}));
    EXPECT_EQ(crop->particlePositions(), particles);
    EXPECT_TRUE(crop->GetSolver()->contacts().empty());

    // Moved while off, it drops from where it is now.
    crop->transform().SetPosition({1, 3, 0});
    crop->SetEnabled(true);
    scene.Step(Scene::kFixedDeltaTime);
    EXPECT_NEAR(crop->transform().position().x, 1, 1e-4f);
    // A single step from rest falls only a few thousandths of a unit. Landing between 2.99 and 3
    // shows that it started from the new position with no speed built up while disabled.
    EXPECT_LT(crop->transform().position().y, 3);
    EXPECT_GT(crop->transform().position().y, 2.99f);
}

TEST_F(SoftbodyTest, MovingTheTransformCarriesTheParticles) {
    SoftbodyActor* crop = MakeCrop({0, 2, 0});
    // Lets the body gain some falling speed first, so the test can tell carrying it along from
    // resetting it.
    Run(0.2f);
    Vector3 vBefore = crop->linearVelocity();
    Vector3 cmBefore = crop->centerOfMass();
    Vector3 offset{4, 1, -2};
    // Written from outside between steps. The next step has to recognise the change and shift all
    // particles by it instead of putting the transform back on the body.
    crop->transform().SetPosition(crop->transform().position() + offset);
    scene.Step(Scene::kFixedDeltaTime);
    // Carried along, still falling at the speed it had.
    Vector3 moved = crop->centerOfMass() - cmBefore;
    EXPECT_NEAR(moved.x, offset.x, 1e-3f);
    EXPECT_NEAR(moved.z, offset.z, 1e-3f);
    // The fall during this step is taken off the upward offset, so the rise is a little less than
    // 1.
    EXPECT_LT(moved.y, offset.y);
    EXPECT_LT(crop->linearVelocity().y, vBefore.y);
}

struct ForceCase {
    SoftbodyForceMode mode;
    float expectedUpSpeed;  // for 5 units up on a body of mass 2
};

// Joins the fixture's scene and helpers with one force mode per run.
class SoftbodyForceTest : public SoftbodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(SoftbodyForceTest, ForceChangesEveryParticlesVelocityAtOnce) {
    SoftbodyActor* crop = MakeCrop({0, 2, 0});
    // Differs from 1 so that modes which divide by mass give other results than those which ignore
    // it.
    crop->mass = 2;
    // No step follows. The new velocities must be readable straight after the call.
    crop->AddForce({0, 5, 0}, GetParam().mode);
    ASSERT_GT(crop->particleCount(), 0);
    for (const Vector3& v : crop->particleVelocities()) {
        EXPECT_NEAR(v.y, GetParam().expectedUpSpeed, 1e-5f);
        EXPECT_EQ(v.x, 0);
        EXPECT_EQ(v.z, 0);
    }
}

// Expected speeds for 5 up on mass 2: VelocityChange takes 5 as it is, Impulse gives 5 / 2 = 2.5,
// Acceleration is 5 over one step of 0.02 s = 0.1, and Force does both, 5 x 0.02 / 2 = 0.05.
INSTANTIATE_TEST_SUITE_P(Modes, SoftbodyForceTest,
                         ::testing::Values(ForceCase{SoftbodyForceMode::VelocityChange, 5},
                                           ForceCase{SoftbodyForceMode::Impulse, 2.5f},
                                           ForceCase{SoftbodyForceMode::Acceleration, 0.1f},
                                           ForceCase{SoftbodyForceMode::Force, 0.05f}));

TEST_F(SoftbodyTest, VelocityChangeJumpRisesAndComesBack) {
    // Placed at its resting height, so there is no drop to wait for.
    SoftbodyActor* crop = MakeCrop({0, 0.2f + kRadius, 0});
    Run(1);
    // Measured after settling instead of assumed, so a small sag at rest does not count towards
    // the jump.
    float rest = crop->transform().position().y;
    crop->AddForce({0, 4, 0}, SoftbodyForceMode::VelocityChange);
    float top = rest;
    // The flight takes about 2 x 4 / 9.81 = 0.8 s. The remaining steps let the body land and
    // settle before its height is compared again.
    for (int i = 0; i < 100; ++i) {
        scene.Step(Scene::kFixedDeltaTime);
        top = std::max(top, crop->transform().position().y);
    }
    // v² / 2g = 0.815; the air damping takes a little of it.
    EXPECT_GT(top - rest, 0.65f);
    EXPECT_LT(top - rest, 0.85f);
    EXPECT_NEAR(crop->transform().position().y, rest, 0.01f);
}

TEST_F(SoftbodyTest, VelocityChangeTorqueSpinsAboutItsDirection) {
    SoftbodyActor* crop = MakeCrop({0, 5, 0});
    // With gravity and damping off, the spin is the only motion left to measure.
    crop->GetSolver()->gravity = {};
    crop->GetSolver()->damping = 0;
    crop->AddTorque({0, 0, 3}, SoftbodyForceMode::VelocityChange);
    Vector3 w = crop->angularVelocity();
    EXPECT_NEAR(w.x, 0, 1e-4f);
    EXPECT_NEAR(w.y, 0, 1e-4f);
    EXPECT_NEAR(w.z, 3, 1e-3f);
    // A pure torque must not push the body: the velocity changes of the particles have to cancel
    // out.
    EXPECT_LT(crop->linearVelocity().Length(), 1e-4f);
    Run(0.2f);
    // 3 rad/s for 0.2 s about z: 34.4 degrees; the shape pull only slightly slows the spin.
    Vector3 e = crop->transform().eulerAngles();
    EXPECT_NEAR(e.z, 0.6f * kRad2Deg, 3.0f);
    EXPECT_NEAR(std::fmod(e.x + 180, 360) - 180, 0, 0.5f);
    EXPECT_NEAR(std::fmod(e.y + 180, 360) - 180, 0, 0.5f);
    EXPECT_NEAR(crop->transform().position().y, 5, 0.01f);
}

TEST_F(SoftbodyTest, SkinnerDrawsTheDeformedMeshAtTheShownPoseUntilDisabled) {
    SoftbodyActor* crop = MakeCrop({0, 2, 0});
    auto* renderer = crop->gameObject().AddComponent<SkinnedMeshRenderer>();
    auto* skinner = crop->gameObject().AddComponent<SoftbodySkinner>();
    // Two opposite corners of the body and its centre. The skinner is given its own small mesh, so
    // the offsets can be counted and compared.
    skinner->restVertices = {{-0.5f, 0.2f, -0.5f}, {0.5f, -0.2f, 0.5f}, {0, 0, 0}};
    float worst = 0;
    // The underside starts 1.7 above the field and lands after about 0.6 s, so 40 steps cover both
    // the fall and the impact.
    for (int i = 0; i < 40; ++i) {
        scene.Step(Scene::kFixedDeltaTime);
        for (const Vector3& o : skinner->vertexOffsets()) worst = std::max(worst, o.Length());
        // What is drawn is the deformed mesh, in world space, at the transform's pose.
        std::vector<Vector3> local = skinner->DeformedVertices();
        // The sizes are asserted first because the loop indexes both lists together.
        ASSERT_EQ(renderer->deformedVertices.size(), local.size());
        for (std::size_t v = 0; v < local.size(); ++v)
            EXPECT_LT(
                Distance(renderer->deformedVertices[v], crop->transform().TransformPoint(local[v])),
                1e-5f);
    }
    EXPECT_GT(worst, 0.01f) << "the landing squashes the mesh";
    skinner->SetEnabled(false);
    // One more step after disabling, before checking that the renderer has gone back to its own
    // mesh.
    scene.Step(Scene::kFixedDeltaTime);
    EXPECT_TRUE(renderer->deformedVertices.empty()) << "drawn in its rest shape";
    // The offsets keep one entry per vertex and are zeroed, so readers can go on indexing them.
    ASSERT_EQ(skinner->vertexOffsets().size(), 3u);
    for (const Vector3& o : skinner->vertexOffsets()) EXPECT_EQ(o, Vector3{});
    EXPECT_EQ(skinner->DeformedVertices(), skinner->restVertices);
}

TEST_F(SoftbodyTest, DestroyedActorLeavesItsSolver) {
    SoftbodyActor* crop = MakeCrop({0, 2, 0});
    // Held as a raw pointer and used after its only actor is gone, so the solver must outlive its
    // actors.
    SoftbodySolver* solver = crop->GetSolver();
    EXPECT_EQ(solver->actors().size(), 1u);
    scene.Destroy(&crop->gameObject());
    scene.Step(Scene::kFixedDeltaTime);
    EXPECT_TRUE(solver->actors().empty());
    Run(1);  // and stepping on is harmless
    EXPECT_TRUE(solver->contacts().empty());
}

}  // namespace
}  // namespace gf
