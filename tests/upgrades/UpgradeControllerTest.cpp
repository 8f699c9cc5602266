/*
 * Checks the menu's slide, its backdrop, the two upgrade events and the money command on one
 * controller built from a template. The slide is timed by stepping the scene in fixed frames, so a
 * position is simply speed times time: 100 units after one second, 200 after two. The event tests
 * need no frames, because listeners run inside the raising call.
 */
#include <gtest/gtest.h>

#include "core/GameController.h"
#include "platform/tweens.h"
#include "platform/ui.h"
#include "support/TempDataFolder.h"
#include "upgrades/UpgradeController.h"

namespace gf {
namespace {

constexpr float kClosed = 0;
constexpr float kOpen = 200;
constexpr float kSpeed = 100;  // units per second: a full slide takes two seconds

// Only its type is used, as one that Is can tell apart from another.
struct Pretend {
    static constexpr const char* kTypeName = "PretendUpgrade";
};

class UpgradeControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto tmpl = MakeTemplate("Upgrades", [](GameObject& root) {
            root.AddComponent<GameController>()->autoStart = false;
            auto* uc = root.AddComponent<UpgradeController>();
            auto* menu = CreateGameObject("Menu", &root.transform())->AddComponent<RectTransform>();
            menu->SetAnchoredPosition({30, kClosed});
            uc->_upgradeMenu = menu;
            uc->_openPosition = kOpen;
            uc->_closePosition = kClosed;
            uc->_animationSpeed = kSpeed;
        });
        // The pointers below come from the instance, the menu included, since the template's own
        // objects are not the ones that move.
        GameObject* root = scene.Instantiate(*tmpl);
        uc = root->GetComponent<UpgradeController>();
        gc = root->GetComponent<GameController>();
        menu = uc->_upgradeMenu.get();
        // One frame for the components' set-up before a test uses them.
        scene.Step(0.02f);
    }

    // Steps in frames of 0.1 s.
    void Run(float seconds) {
        // The added half rounds to the nearest frame, so a product that lands just under a whole
        // number does not lose one.
        int frames = static_cast<int>(seconds * 10 + 0.5f);
        for (int i = 0; i < frames; ++i) scene.Step(0.1f);
    }
    float Y() const { return menu->anchoredPosition().y; }

    // Declared before the scene and so destroyed after it: the scene is torn down while the folder
    // still exists.
    TempDataFolder folder;
    Scene scene;
    UpgradeController* uc = nullptr;
    GameController* gc = nullptr;
    RectTransform* menu = nullptr;
};

TEST_F(UpgradeControllerTest, OpeningSlidesAtTheSpeedAndLeavesXAlone) {
    uc->OpenUpgradeMenu();
    Run(1);
    EXPECT_NEAR(Y(), 100, 1e-3);
    Run(1);
    EXPECT_NEAR(Y(), kOpen, 1e-3);
    EXPECT_FLOAT_EQ(menu->anchoredPosition().x, 30);
    Run(1);
    EXPECT_NEAR(Y(), kOpen, 1e-3);
}

TEST_F(UpgradeControllerTest, ClosingHalfWayTurnsBackFromThereAtTheSameSpeed) {
    uc->OpenUpgradeMenu();
    Run(1);
    ASSERT_NEAR(Y(), 100, 1e-3);
    // From 100 the way back takes one second, not two, so half a second later the menu is at 50.
    uc->CloseUpgradeMenu();
    Run(0.5f);
    EXPECT_NEAR(Y(), 50, 1e-3);  // no jump, no restart from the open end
    Run(0.5f);
    EXPECT_NEAR(Y(), kClosed, 1e-3);
    Run(1);
    EXPECT_NEAR(Y(), kClosed, 1e-3);
}

TEST_F(UpgradeControllerTest, OpeningTwiceArrivesAsSoonAsOpeningOnce) {
    uc->OpenUpgradeMenu();
    Run(1);
    // Half the way is left, which takes one more second at the same speed. After 0.9 s the menu is
    // near 190; a slide that took its full two seconds again would arrive late.
    uc->OpenUpgradeMenu();
    Run(0.9f);
    EXPECT_LT(Y(), kOpen - 1);
    Run(0.1f);
    EXPECT_NEAR(Y(), kOpen, 1e-3);
    EXPECT_EQ(Tweens::Manager().ActiveCount(), 0);  // the replaced slide is gone, not running
}

// The backdrop that dims the screen shows exactly while the menu is open or opening.
TEST_F(UpgradeControllerTest, TheBackdropShowsWhileTheMenuIsOpen) {
    GameObject* backdrop = scene.CreateGameObject("Backdrop");
    backdrop->SetActive(false);
    uc->_backdrop = backdrop;
    uc->OpenUpgradeMenu();
    EXPECT_TRUE(backdrop->activeSelf());
    Run(1);
    uc->CloseUpgradeMenu();
    // No frame has run since the close, so the backdrop goes at once and does not wait for the
    // slide to end.
    EXPECT_FALSE(backdrop->activeSelf());
}

TEST_F(UpgradeControllerTest, ASlideToWhereThePanelIsEndsAtOnce) {
    // The menu already stands at the closed position, so there is no distance to cover and one
    // frame must leave no tween behind.
    uc->CloseUpgradeMenu();
    scene.Step(0.1f);
    EXPECT_FLOAT_EQ(Y(), kClosed);
    EXPECT_EQ(Tweens::Manager().ActiveCount(), 0);
}

TEST_F(UpgradeControllerTest, EachRaiseRecordsTheSpeakerAndFiresOnlyItsOwnEvent) {
    int upgrades = 0, initializations = 0;
    uc->OnUpgrade.AddListener([&] { ++upgrades; });
    uc->OnUpgradeInitialization.AddListener([&] { ++initializations; });
    EXPECT_TRUE(uc->UpgradeType().IsEmpty());
    EXPECT_EQ(uc->UpgradeObject(), nullptr);

    GameObject* a = scene.CreateGameObject("A");
    uc->RaiseUpgradeEvent(a, Type::Of<Pretend>());
    EXPECT_EQ(upgrades, 1);
    EXPECT_EQ(initializations, 0);
    EXPECT_TRUE(uc->UpgradeType().Is<Pretend>());
    EXPECT_EQ(uc->UpgradeObject(), a);

    GameObject* b = scene.CreateGameObject("B");
    uc->RaiseUpgradeInitializatonEvent(b, Type::Named("Other"));
    EXPECT_EQ(upgrades, 1);
    EXPECT_EQ(initializations, 1);
    EXPECT_FALSE(uc->UpgradeType().Is<Pretend>());
    EXPECT_EQ(uc->UpgradeObject(), b);  // kept after the event, until the next one
}

TEST_F(UpgradeControllerTest, TheMoneyCommandAddsThreeThousand) {
    int events = 0;
    gc->onMoneyChanged.AddListener([&] { ++events; });
    uc->AddMoney();
    // The added 3000 on top of the 15 a new record holds.
    EXPECT_EQ(gc->GetGameData()->money, 3015);
    EXPECT_EQ(events, 1);
}

}  // namespace
}  // namespace gf
