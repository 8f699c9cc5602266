#include <gtest/gtest.h>

#include <vector>

#include "grid/TarvoCheater.h"

namespace gf {
namespace {

class TarvoCheaterTest : public ::testing::Test {
  protected:
    Transform* At(Vector3 p, Transform* parent = nullptr) {
        GameObject* go = scene.CreateGameObject("T", parent);
        go->transform().SetPosition(p);
        return &go->transform();
    }
    Scene scene;
};

TEST_F(TarvoCheaterTest, EmptyListGivesNone) {
    Transform* origin = At({0, 0, 0});
    EXPECT_EQ(TarvoCheater::GetClosestTransform({}, *origin), nullptr);
    EXPECT_EQ(TarvoCheater::GetClosestTransform({nullptr}, *origin), nullptr);
}

TEST_F(TarvoCheaterTest, NearestByWorldDistanceInAllThreeAxesEarliestOnTies) {
    Transform* origin = At({1, 1, 1});
    // Height counts: (1, 4, 1) is farther than (3, 1, 1) although it is right above.
    Transform* above = At({1, 4, 1});
    Transform* side = At({3, 1, 1});
    Transform* sideTwin = At({1, 1, -1});  // also 2 away
    EXPECT_EQ(TarvoCheater::GetClosestTransform({above, side, sideTwin}, *origin), side);
    EXPECT_EQ(TarvoCheater::GetClosestTransform({above, sideTwin, side}, *origin), sideTwin);

    // World positions, not local ones: a child whose local offset is small but whose parent is far.
    Transform* farParent = At({100, 0, 0});
    Transform* child = At({101, 1, 1}, farParent);
    ASSERT_NEAR(child->localPosition().x, 1.0f, 1e-4f);
    EXPECT_EQ(TarvoCheater::GetClosestTransform({child, above}, *origin), above);
}

}  // namespace
}  // namespace gf
