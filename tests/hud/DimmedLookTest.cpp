#include <gtest/gtest.h>

#include "core/Usable.h"
#include "grid/UnlockButton.h"
#include "hud/DimmedLook.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace gf {
namespace {

// A thing whose answer the test sets; it raises onUsableChanged only when told to, so a widget
// that read the answer on its own would be caught out.
class Switch : public Usable {
  public:
    bool on = false;
    bool IsUsable() const override { return on; }
};

constexpr Color kOwn{0.9f, 0.5f, 0.2f, 1};
constexpr Color kButton{0.2f, 0.8f, 0.3f, 1};

bool Same(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

class DimmedLookTest : public ::testing::Test {
  protected:
    DimmedLookTest() {
        GameObject* thing = scene.CreateGameObject("Thing");
        source = thing->AddComponent<Switch>();
        GameObject* widget = scene.CreateGameObject("Widget");
        image = widget->AddComponent<Image>();
        image->color = kOwn;
        look = widget->AddComponent<DimmedLook>();
        look->Add(image);
        look->usable = source;

        GameObject* tag = scene.CreateGameObject("Tag");
        button = tag->AddComponent<Button>();
        tagImage = tag->AddComponent<Image>();
        tagImage->color = kButton;
        auto* unlock = tag->AddComponent<UnlockButton>();
        unlock->button = button;
        unlock->buttonImage = tagImage;
        unlock->enabled = "ButtonGreen";
        unlock->disabled = "ButtonGrey";
        unlock->disabledColor = Color{0.6f, 0.6f, 0.6f, 1};
        auto* affordable = tag->AddComponent<UnlockWhenAffordable>();
        affordable->usable = source;
        affordable->enabledColor = kButton;
    }

    void Flip(bool on, bool announce) {
        source->on = on;
        if (announce) source->onUsableChanged.Invoke();
    }

    Scene scene;
    Switch* source = nullptr;
    Image* image = nullptr;
    DimmedLook* look = nullptr;
    Button* button = nullptr;
    Image* tagImage = nullptr;
};

TEST_F(DimmedLookTest, TheLooksChangeOnTheEventAtOnce) {
    scene.Step(0.02f);  // every Start: the thing is not usable yet
    EXPECT_TRUE(Same(image->color, DimmedLook::Dim(kOwn)));
    EXPECT_EQ(tagImage->sprite, "ButtonGrey");
    EXPECT_FALSE(button->enabled());

    Flip(true, true);  // no frame in between
    EXPECT_TRUE(Same(image->color, kOwn));
    EXPECT_EQ(tagImage->sprite, "ButtonGreen");
    EXPECT_TRUE(Same(tagImage->color, kButton));
    EXPECT_TRUE(button->enabled());

    Flip(false, true);
    EXPECT_TRUE(Same(image->color, DimmedLook::Dim(kOwn)));
    EXPECT_EQ(tagImage->sprite, "ButtonGrey");
    EXPECT_FALSE(button->enabled());
}

TEST_F(DimmedLookTest, FramesWithoutTheEventChangeNothing) {
    scene.Step(0.02f);
    Flip(true, false);
    for (int i = 0; i < 5; ++i) scene.Step(0.02f);
    EXPECT_TRUE(Same(image->color, DimmedLook::Dim(kOwn)));
    EXPECT_EQ(tagImage->sprite, "ButtonGrey");
    // An event that changes no answer leaves the graphics as they are, even one recoloured by
    // someone else meanwhile.
    Flip(false, false);
    image->color = kButton;
    source->onUsableChanged.Invoke();
    EXPECT_TRUE(Same(image->color, kButton));
}

TEST_F(DimmedLookTest, AThingUsableBeforeTheWidgetStartsIsShownSoAtItsStart) {
    Flip(true, false);
    scene.Step(0.02f);
    EXPECT_TRUE(Same(image->color, kOwn));
    EXPECT_EQ(tagImage->sprite, "ButtonGreen");
}

}  // namespace
}  // namespace gf
