/*
 * Runs tweens through a real Scene: each test starts them, advances time with scene.Step and
 * compares the tweened number with one worked out by hand. The parameterised cases share one test
 * body, so each case has to tween its number from 0 to 4 in one second. The other tests cover
 * fading, time scale, destroyed targets, the order within a frame and the count per scene. The
 * tests step only the scene, never a tween directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/tweens.h"

namespace gf {
namespace {

class TweensTest : public ::testing::Test {
  protected:
    GameObject* MakeWidget(const char* name) {
        // Before SetUp has made the canvas this passes no parent; afterwards the widget goes under
        // the canvas, so cases can rely on t->parent().
        GameObject* go = scene.CreateGameObject(name, canvas ? &canvas->transform() : nullptr);
        go->AddComponent<RectTransform>();
        return go;
    }
    void SetUp() override {
        canvas = scene.CreateGameObject("canvas");
        canvas->AddComponent<Canvas>();
    }
    Scene scene;
    GameObject* canvas = nullptr;
};

// Every shortcut: starts from where its target is, sits at the default ease's midpoint
// (OutQuad: 0.75 of the way) halfway through, and lands exactly on the end value.
struct ShortcutCase {
    // Becomes the suffix of the gtest name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    std::string name;
    // Sets the target up at 0, starts a 1 s tween to 4 and returns a reader of the tweened
    // number.
    std::function<std::function<float()>(TweensTest&, GameObject&)> start;
};

class TweensShortcutTest : public TweensTest, public ::testing::WithParamInterface<ShortcutCase> {};

// Half a second into the tween OutQuad gives 1 - 0.5 * 0.5 = 0.75, so a number going from 0 to 4
// reads 3. The second step uses up the full second and must read 4.
TEST_P(TweensShortcutTest, RunsFromTheCurrentValueWithTheDefaultEaseToTheEnd) {
    GameObject* go = MakeWidget("target");
    std::function<float()> read = GetParam().start(*this, *go);
    scene.Step(0.5f);
    EXPECT_NEAR(read(), 3.0f, 1e-4f);
    scene.Step(0.5f);
    EXPECT_FLOAT_EQ(read(), 4.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Shortcuts, TweensShortcutTest,
    ::testing::Values(ShortcutCase{"Move",
                                   [](TweensTest&, GameObject& go) -> std::function<float()> {
                                       Transform* t = &go.transform();
                                       // y is 7 at both ends, so x is the only coordinate that
                                       // moves.
                                       t->SetPosition({0, 7, 0});
                                       Tweens::Move(*t, {4, 7, 0}, 1);
                                       return [t] { return t->position().x; };
                                   }},
                      ShortcutCase{"MoveLocalUnderAMovedParent",
                                   [](TweensTest&, GameObject& go) -> std::function<float()> {
                                       Transform* t = &go.transform();
                                       // The parent is the shared canvas. With it at x = 100, the
                                       // widget's local and world positions differ.
                                       t->parent()->SetPosition({100, 0, 0});
                                       t->SetLocalPosition({0, 0, 0});
                                       Tweens::MoveLocal(*t, {0, 4, 0}, 1);
                                       return [t] { return t->localPosition().y; };
                                   }},
                      ShortcutCase{"Scale",
                                   [](TweensTest&, GameObject& go) -> std::function<float()> {
                                       Transform* t = &go.transform();
                                       t->SetLocalScale({0, 0, 0});
                                       // One number scales the whole object; reading z shows that
                                       // it reaches the third axis too.
                                       Tweens::Scale(*t, 4.0f, 1);
                                       return [t] { return t->localScale().z; };
                                   }},
                      ShortcutCase{"ImageColour",
                                   [](TweensTest&, GameObject& go) -> std::function<float()> {
                                       Image* img = go.AddComponent<Image>();
                                       img->color = {0, 0, 0, 1};
                                       // The end value of 4 lies above the usual 0 to 1 range of a
                                       // channel, so the shared expectations hold only if the
                                       // tween does not clamp colours.
                                       Tweens::Color(*img, {0, 4, 0, 1}, 1);
                                       return [img] { return img->color.g; };
                                   }},
                      ShortcutCase{"TextFade",
                                   [](TweensTest&, GameObject& go) -> std::function<float()> {
                                       Text* text = go.AddComponent<Text>();
                                       text->color = {1, 1, 1, 0};
                                       Tweens::Fade(*text, 4, 1);
                                       return [text] { return text->color.a; };
                                   }},
                      ShortcutCase{"MaterialColourThroughGetterAndSetter",
                                   [](TweensTest&, GameObject& go) -> std::function<float()> {
                                       // Shared ownership, because this lambda returns before the
                                       // tween has run. The getter, setter and reader each keep
                                       // the colour alive; a local captured by reference would
                                       // dangle.
                                       auto colour = std::make_shared<Color>(0, 0, 0, 1);
                                       // The callbacks name no object, so go.life() is what ties
                                       // this tween to the widget's lifetime.
                                       Tweens::Color([colour] { return *colour; },
                                                     [colour](Color c) { *colour = c; },
                                                     {4, 0, 0, 1}, 1, go.life());
                                       return [colour] { return colour->r; };
                                   }},
                      ShortcutCase{"AnchorPosY",
                                   [](TweensTest&, GameObject& go) -> std::function<float()> {
                                       auto* rect = go.GetComponent<RectTransform>();
                                       // x starts at 9 so that the axes can't be mixed up: a tween
                                       // starting from x would read 9 - 5 * 0.75 = 5.25 halfway,
                                       // not 3.
                                       rect->SetAnchoredPosition({9, 0});
                                       Tweens::AnchorPosY(*rect, 4, 1);
                                       return [rect] { return rect->anchoredPosition().y; };
                                   }},
                      ShortcutCase{"AnchorPos",
                                   [](TweensTest&, GameObject& go) -> std::function<float()> {
                                       auto* rect = go.GetComponent<RectTransform>();
                                       rect->SetAnchoredPosition({0, 0});
                                       // Different ends per axis: halfway x is 3 while y is 6, so
                                       // swapped axes would show.
                                       Tweens::AnchorPos(*rect, {4, 8}, 1);
                                       return [rect] { return rect->anchoredPosition().x; };
                                   }}),
    [](const auto& info) { return info.param.name; });

// The setter takes a whole colour, so the fade must read the current one at each step and replace
// only its alpha. Writing back the colour from the start would return r from 0.9 to 0.2.
TEST_F(TweensTest, FadeOfAMaterialColourKeepsItsOtherChannels) {
    GameObject* go = MakeWidget("mat");
    Color colour{0.2f, 0.4f, 0.6f, 1};
    Tweens::Fade([&] { return colour; }, [&](Color c) { colour = c; }, 0, 1, go->life())
        .SetEase(Ease::Linear);
    colour.r = 0.9f;  // someone else tints it meanwhile
    scene.Step(0.5f);
    EXPECT_FLOAT_EQ(colour.a, 0.5f);
    EXPECT_FLOAT_EQ(colour.r, 0.9f);
    EXPECT_FLOAT_EQ(colour.b, 0.6f);
}

TEST_F(TweensTest, GameTimeScaleActsOnTweensButNotOnUnscaledOnes) {
    GameObject* a = MakeWidget("scaled");
    GameObject* b = MakeWidget("unscaled");
    bool scaledDone = false, unscaledDone = false;
    Tweens::Move(a->transform(), {1, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] {
        scaledDone = true;
    });
    // SetUpdate(true) makes this tween run on unscaled time; otherwise it matches the first one.
    Tweens::Move(b->transform(), {1, 0, 0}, 1)
        .SetEase(Ease::Linear)
        .SetUpdate(true)
        .OnComplete([&] { unscaledDone = true; });

    // Half a second at scale 0.5 counts as 0.25 s for the first tween and as 0.5 s for the
    // unscaled one.
    scene.SetTimeScale(0.5f);
    scene.Step(0.5f);
    EXPECT_FLOAT_EQ(a->transform().position().x, 0.25f);
    EXPECT_FLOAT_EQ(b->transform().position().x, 0.5f);

    // At scale 0 the first tween stands still at 0.25, while the unscaled one reaches its full
    // second and completes.
    scene.SetTimeScale(0);
    scene.Step(0.5f);
    EXPECT_FLOAT_EQ(a->transform().position().x, 0.25f);
    EXPECT_TRUE(unscaledDone);
    EXPECT_FALSE(scaledDone);

    // 0.25 s at scale 3 adds 0.75 to the 0.25 already run, which is exactly the one second the
    // scaled tween needs.
    scene.SetTimeScale(3);
    scene.Step(0.25f);
    EXPECT_TRUE(scaledDone);
    EXPECT_FLOAT_EQ(a->transform().position().x, 1);
}

// Covers three ways a tween is tied to a target: through a transform, through a component, and
// through the life() of an object passed beside a getter and setter.
TEST_F(TweensTest, DestroyedTargetStopsItsTweenWithoutTouchingItOrCompleting) {
    GameObject* mover = MakeWidget("mover");
    GameObject* label = MakeWidget("label");
    Text* text = label->AddComponent<Text>();
    GameObject* owner = MakeWidget("material owner");
    Color material{0, 0, 0, 1};
    int updates = 0, completes = 0;
    Tween move = Tweens::Move(mover->transform(), {10, 0, 0}, 1)
                     .OnUpdate([&] { ++updates; })
                     .OnComplete([&] { ++completes; });
    Tween fade = Tweens::Fade(*text, 0, 1).OnComplete([&] { ++completes; });
    Tween tint = Tweens::Color([&] { return material; }, [&](Color c) { material = c; },
                               {1, 1, 1, 1}, 1, owner->life())
                     .OnComplete([&] { ++completes; });
    scene.Step(0.25f);
    // Makes sure the tweens were really running, or the checks for their stopping would prove
    // nothing.
    ASSERT_EQ(updates, 1);
    ASSERT_GT(material.r, 0);

    scene.Destroy(mover);
    scene.Destroy(text);  // the widget alone; its object stays
    scene.Destroy(owner);
    scene.Step(0.25f);  // still alive during this frame's tween step; gone at its end
    // Taken after the step in which the targets go, since the tweens may still move once during
    // it.
    const int updatesBefore = updates;
    const Color materialBefore = material;

    // From here on the transform and text setters would write into freed memory if they ran
    // (the sanitizers would see it); the material colour shows it directly.
    scene.Step(0.25f);
    // Brings the total to 1.75 s, past the one-second duration, so a tween that had not been
    // stopped would have completed by now.
    scene.Step(1.0f);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(material, materialBefore);
    EXPECT_EQ(completes, 0);
    // The handles outlive their tweens and can still be asked about them.
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(tint.IsActive());
    EXPECT_TRUE(label->IsAlive());
}

// Sees the tweened value in Update and again in LateUpdate of the same frame.
class StepWatcher : public Component {
  public:
    // Must be set before the first step, because Update and LateUpdate read through it without a
    // null check.
    float* value = nullptr;
    // Each gains one entry per frame, so equal indexes belong to the same frame.
    std::vector<float> inUpdate, inLateUpdate;
    void Update() override { inUpdate.push_back(*value); }
    void LateUpdate() override { inLateUpdate.push_back(*value); }
};

// In the first frame Update sees 0, the tween moves the value to 0.25 and LateUpdate sees that. In
// the second, Update sees 0.25 and LateUpdate 0.5. Stepping tweens at another point in the frame
// would shift one of the two lists.
TEST_F(TweensTest, TweensAdvanceAfterUpdateAndBeforeLateUpdate) {
    float value = 0;
    auto* watcher = scene.CreateGameObject("watcher")->AddComponent<StepWatcher>();
    watcher->value = &value;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1, 1).SetEase(Ease::Linear);
    scene.Step(0.25f);
    scene.Step(0.25f);
    EXPECT_EQ(watcher->inUpdate, (std::vector<float>{0, 0.25f}));
    EXPECT_EQ(watcher->inLateUpdate, (std::vector<float>{0.25f, 0.5f}));
}

TEST_F(TweensTest, InitReservesAndTweensAreCountedPerScene) {
    Tweens::Init(2000, 1000);
    // Ids need not be unique: both tweens carry "a", and one Kill by that id ends them both.
    Tweens::Float(0, 1, 1, [](float) {}).SetId("a");
    Tweens::Float(0, 1, 1, [](float) {}).SetId("a");
    EXPECT_EQ(Tweens::Manager().ActiveCount(), 2);
    {
        // While this scene exists the manager counts its tweens, of which there are none. Once it
        // is gone, the two in the fixture's scene are found again.
        Scene other;
        EXPECT_EQ(Tweens::Manager().ActiveCount(), 0);
    }
    // Kill returns how many tweens it ended and takes effect at once, with no step before the
    // count drops to 0.
    EXPECT_EQ(Tweens::Kill("a"), 2);
    EXPECT_EQ(Tweens::Manager().ActiveCount(), 0);
}

}  // namespace
}  // namespace gf
