#include <gtest/gtest.h>

#include "platform/render.h"

namespace gf {
namespace {

TEST(MaterialTest, PropertiesByNameWithDefaultsForUnsetOnes) {
    Material m("SteakTop", Color{0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(m.color(), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FALSE(m.HasFloat("_Blend"));
    EXPECT_EQ(m.GetFloat("_Blend"), 0.0f);
    EXPECT_EQ(m.GetColor("_OutlineColor"), Color::White());
    m.SetFloat("_Blend", 0.25f);
    m.SetFloat("_Blend", 0.75f);
    m.SetColor("_OutlineColor", Color::Red());
    EXPECT_EQ(m.GetFloat("_Blend"), 0.75f);
    EXPECT_EQ(m.floats().size(), 1u);
    EXPECT_EQ(m.GetColor("_OutlineColor"), Color::Red());
}

TEST(RendererTest, CopiesOfOneTemplateChangeOnlyTheirOwnMaterials) {
    Scene scene;
    MaterialRef top = MakeMaterial("Top");
    MaterialRef outline = MakeMaterial("Outline");
    auto tmpl = MakeTemplate("Steak", [&](GameObject& root) {
        root.AddComponent<SkinnedMeshRenderer>()->SetSharedMaterials({top, outline});
    });
    auto* a = scene.Instantiate(*tmpl)->GetComponent<SkinnedMeshRenderer>();
    auto* b = scene.Instantiate(*tmpl)->GetComponent<SkinnedMeshRenderer>();
    EXPECT_FALSE(a->hasOwnInstances());
    a->GetMaterial(0)->SetFloat("_Blend", 1);
    b->GetMaterial(0)->SetFloat("_Blend", 0.5f);
    EXPECT_EQ(a->GetMaterial(0)->GetFloat("_Blend"), 1.0f);
    EXPECT_EQ(b->GetMaterial(0)->GetFloat("_Blend"), 0.5f);
    EXPECT_FALSE(top->HasFloat("_Blend"));  // the asset itself is untouched
    EXPECT_EQ(a->GetMaterial(1)->name, "Outline");
    EXPECT_NE(a->GetMaterial(1), outline);
    EXPECT_EQ(a->GetMaterial(2), nullptr);
}

TEST(RendererTest, AssignedListIsTakenAsItIs) {
    Scene scene;
    auto* r = scene.CreateGameObject("Cell")->AddComponent<MeshRenderer>();
    r->SetSharedMaterials({MakeMaterial("A"), MakeMaterial("B"), MakeMaterial("Grass")});
    MaterialRef own = r->GetMaterial(2);
    MaterialRef locked = MakeMaterial("Locked");
    auto list = r->materials();
    list[2] = locked;
    r->SetMaterials(list);
    EXPECT_EQ(r->GetMaterial(2), locked);
    list[2] = own;
    r->SetMaterials(list);
    EXPECT_EQ(r->GetMaterial(2), own);
}

TEST(ParticleSystemTest, PlaysForItsDurationAndNestedEffectsFollowTheParent) {
    Scene scene;
    GameObject* parent = scene.CreateGameObject("Bonus");
    auto* glow = parent->AddComponent<ParticleSystem>();
    glow->duration = 1;
    GameObject* child = scene.CreateGameObject("Sparkles", &parent->transform());
    auto* sparkles = child->AddComponent<ParticleSystem>();
    sparkles->loop = true;
    EXPECT_FALSE(glow->IsPlaying());
    glow->Play();
    EXPECT_TRUE(glow->IsPlaying());
    EXPECT_TRUE(sparkles->IsPlaying());
    for (int i = 0; i < 6; ++i) scene.Step(0.2f);
    EXPECT_FALSE(glow->IsPlaying());
    EXPECT_TRUE(sparkles->IsPlaying());  // a looping effect plays until stopped
    glow->Stop();
    EXPECT_FALSE(sparkles->IsPlaying());
    EXPECT_EQ(scene.objectCount(), 2u);  // stopAction None keeps the objects
}

TEST(ParticleSystemTest, OneOffCopyPlaysAndRemovesItselfWhenDone) {
    Scene scene;
    auto tmpl = MakeParticleTemplate("Harvest", 0.5f, "Confetti");
    GameObject* copy = scene.Instantiate(*tmpl, Vector3{1, 2, 3}, Vector3{-90, 0, 0});
    auto* p = copy->GetComponent<ParticleSystem>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_EQ(p->effect, "Confetti");
    Ref<GameObject> ref(copy);
    scene.Step(0.25f);
    EXPECT_TRUE(ref);
    scene.Step(0.3f);
    EXPECT_FALSE(ref);
}

TEST(ParticleSystemTest, GameTimeDrivesTheEffect) {
    Scene scene;
    auto* p = scene.CreateGameObject("Smoke")->AddComponent<ParticleSystem>();
    p->duration = 1;
    p->Play();
    scene.SetTimeScale(2);
    scene.Step(0.3f);
    EXPECT_TRUE(p->IsPlaying());
    scene.Step(0.25f);  // 1.1 s of game time in 0.55 s
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(p->playCount(), 1);
}

}  // namespace
}  // namespace gf
