/*
 * Checks materials, renderers, particle effects and the per-scene list of things to draw by
 * building small scenes and stepping them by hand. Templates are built first, and their copies are
 * then inspected for state that is shared or their own. Time passes only through Step, which also
 * carries out pending destruction, so checks on removal or on a finished effect come after a step.
 * The registry tests read members back as object names, which makes the order of the lists
 * visible.
 */
#include <gtest/gtest.h>

#include "platform/render.h"
#include "platform/ui.h"

namespace gf {
namespace {

TEST(MaterialTest, PropertiesByNameWithDefaultsForUnsetOnes) {
    Material m("SteakTop", Color{0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(m.color(), (Color{0.5f, 0.5f, 0.5f, 1}));
    // Nothing has been set yet. A missing float reads as 0 and a missing colour as white, so
    // HasFloat is what tells "unset" from "set to 0".
    EXPECT_FALSE(m.HasFloat("_Blend"));
    EXPECT_EQ(m.GetFloat("_Blend"), 0.0f);
    EXPECT_EQ(m.GetColor("_OutlineColor"), Color::White());
    m.SetFloat("_Blend", 0.25f);
    // The second write replaces the first instead of adding an entry, which is why the size below
    // is 1.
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
        // Both copies get the same two material references, so a write that reached the shared
        // material would show up in the other copy.
        root.AddComponent<SkinnedMeshRenderer>()->SetSharedMaterials({top, outline});
    });
    auto* a = scene.Instantiate(*tmpl)->GetComponent<SkinnedMeshRenderer>();
    auto* b = scene.Instantiate(*tmpl)->GetComponent<SkinnedMeshRenderer>();
    // Instantiating alone does not split the materials. This has to be checked before the
    // GetMaterial calls below, which give each renderer its own.
    EXPECT_FALSE(a->hasOwnInstances());
    // The two copies get different values for the same property. With one shared material the
    // later 0.5 would overwrite the 1.
    a->GetMaterial(0)->SetFloat("_Blend", 1);
    b->GetMaterial(0)->SetFloat("_Blend", 0.5f);
    EXPECT_EQ(a->GetMaterial(0)->GetFloat("_Blend"), 1.0f);
    EXPECT_EQ(b->GetMaterial(0)->GetFloat("_Blend"), 0.5f);
    EXPECT_FALSE(top->HasFloat("_Blend"));  // the asset itself is untouched
    EXPECT_EQ(a->GetMaterial(1)->name, "Outline");
    // Slot 1 was not written to, yet it too is a separate object that only keeps the asset's name.
    EXPECT_NE(a->GetMaterial(1), outline);
    // There are two slots, 0 and 1. An index past the end gives null, so callers must check before
    // using the result.
    EXPECT_EQ(a->GetMaterial(2), nullptr);
}

TEST(RendererTest, AssignedListIsTakenAsItIs) {
    Scene scene;
    auto* r = scene.CreateGameObject("Cell")->AddComponent<MeshRenderer>();
    r->SetSharedMaterials({MakeMaterial("A"), MakeMaterial("B"), MakeMaterial("Grass")});
    // Read through GetMaterial first, so the list fetched below already holds the renderer's own
    // materials and one of them can be put back later.
    MaterialRef own = r->GetMaterial(2);
    MaterialRef locked = MakeMaterial("Locked");
    auto list = r->materials();
    list[2] = locked;
    r->SetMaterials(list);
    // SetMaterials keeps the very reference it was given: GetMaterial returns that same object and
    // makes no further copy of it.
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
    // Parented under the object that carries the glow. That link alone makes Play and Stop on the
    // glow reach this effect.
    GameObject* child = scene.CreateGameObject("Sparkles", &parent->transform());
    auto* sparkles = child->AddComponent<ParticleSystem>();
    sparkles->loop = true;
    EXPECT_FALSE(glow->IsPlaying());
    glow->Play();
    EXPECT_TRUE(glow->IsPlaying());
    EXPECT_TRUE(sparkles->IsPlaying());
    // Six steps of 0.2 s make 1.2 s, past the glow's duration of 1 s.
    for (int i = 0; i < 6; ++i) scene.Step(0.2f);
    EXPECT_FALSE(glow->IsPlaying());
    EXPECT_TRUE(sparkles->IsPlaying());  // a looping effect plays until stopped
    // The glow has already run out by itself, but Stop on it must still reach the looping child.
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
    // No Play call was made on the copy: an effect from this template starts when it is
    // instantiated.
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_EQ(p->effect, "Confetti");
    // A raw pointer would dangle once the copy removes itself. The Ref turns false instead, so the
    // end can be observed.
    Ref<GameObject> ref(copy);
    scene.Step(0.25f);
    EXPECT_TRUE(ref);
    // 0.25 + 0.3 = 0.55 s, just past the 0.5 s duration, so the copy is gone within this step.
    scene.Step(0.3f);
    EXPECT_FALSE(ref);
}

TEST(ParticleSystemTest, GameTimeDrivesTheEffect) {
    Scene scene;
    auto* p = scene.CreateGameObject("Smoke")->AddComponent<ParticleSystem>();
    p->duration = 1;
    p->Play();
    // At scale 2 the first step of 0.3 s counts as 0.6 s, still under the duration of 1 s.
    scene.SetTimeScale(2);
    scene.Step(0.3f);
    EXPECT_TRUE(p->IsPlaying());
    scene.Step(0.25f);  // 1.1 s of game time in 0.55 s
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(p->playCount(), 1);
}

// Makes a renderer on an object of its own while it awakes, so inside an instantiate the
// awake order differs from the creation order.
struct SpawnsARenderer : Component {
    // Creates the object directly in the scene, not under the root, in the middle of the
    // instantiate that is waking this component.
    void Awake() override { scene().CreateGameObject("Spawned")->AddComponent<MeshRenderer>(); }
};

// Turns a registry list into object names, keeping its order, so one comparison checks both
// membership and order.
template <class T>
std::vector<std::string> Names(const std::vector<T*>& members) {
    std::vector<std::string> out;
    for (const T* m : members) out.push_back(m->gameObject().name);
    return out;
}

TEST(RenderRegistryTest, RenderersEffectsAndTextsAreListedInCreationOrder) {
    Scene scene;
    auto tmpl = MakeTemplate("Root", [](GameObject& root) {
        root.AddComponent<MeshRenderer>();
        root.AddComponent<SpawnsARenderer>();
        CreateGameObject("Later", &root.transform())->AddComponent<SkinnedMeshRenderer>();
        CreateGameObject("Effect", &root.transform())->AddComponent<ParticleSystem>();
        CreateGameObject("Label", &root.transform())->AddComponent<Text>();
    });
    // Made before the instantiate, so its text must come ahead of the template's "Label".
    scene.CreateGameObject("First")->AddComponent<Text>();
    scene.Instantiate(*tmpl);
    RenderRegistry& registry = RenderRegistry::Of(scene);
    // The spawned renderer awoke before "Later" did, but was made after it.
    EXPECT_EQ(Names(registry.renderers()), (std::vector<std::string>{"Root", "Later", "Spawned"}));
    EXPECT_EQ(Names(registry.particleSystems()), (std::vector<std::string>{"Effect"}));
    EXPECT_EQ(Names(registry.texts()), (std::vector<std::string>{"First", "Label"}));
    // Listed is not drawn: an inactive object's members stay listed.
    scene.Find("Later")->SetActive(false);
    // Still Root, Later and Spawned, although Later is now inactive.
    EXPECT_EQ(registry.renderers().size(), 3u);
}

TEST(RenderRegistryTest, MembersLeaveWhenTheyOrTheirObjectsAreDestroyed) {
    Scene scene;
    std::vector<GameObject*> objects;
    for (const char* name : {"A", "B", "C", "D"}) {
        GameObject* go = scene.CreateGameObject(name);
        go->AddComponent<MeshRenderer>();
        go->AddComponent<ParticleSystem>();
        go->AddComponent<Text>();
        objects.push_back(go);
    }
    RenderRegistry& registry = RenderRegistry::Of(scene);
    scene.Destroy(objects[1]);
    // Removes a single component. Object D stays, so it drops out of the effects but keeps its
    // places in the other two lists.
    scene.Destroy(objects[3]->GetComponent<ParticleSystem>());
    EXPECT_EQ(registry.renderers().size(), 4u) << "gone only at the end of the frame";
    // Destroy only marks. The step carries out the removal, after which the survivors must still
    // be in creation order.
    scene.Step(0.02f);
    EXPECT_EQ(Names(registry.renderers()), (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_EQ(Names(registry.particleSystems()), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(Names(registry.texts()), (std::vector<std::string>{"A", "C", "D"}));
    // A member made after a blank left by another still goes in its place.
    scene.CreateGameObject("E")->AddComponent<MeshRenderer>();
    // A leaves from the front while E has just been added at the back, so the result shows that
    // neither change disturbs the order of C and D.
    scene.Destroy(objects[0]);
    scene.Step(0.02f);
    EXPECT_EQ(Names(registry.renderers()), (std::vector<std::string>{"C", "D", "E"}));
}

// Headless, nothing reads the lists: members coming and going for a long run must not leave
// a blank behind for each one that went.
TEST(RenderRegistryTest, AnUndrawnSceneKeepsNoTrailOfMembersThatLeft) {
    Scene scene;
    RenderRegistry& registry = RenderRegistry::Of(scene);
    scene.CreateGameObject("Stays")->AddComponent<MeshRenderer>();
    // Three members leave per round, 6000 in all. The lists are not read inside the loop, so the
    // cleanup cannot depend on a reader.
    for (int i = 0; i < 2000; ++i) {
        GameObject* go = scene.CreateGameObject("Comes and goes");
        go->AddComponent<MeshRenderer>();
        go->AddComponent<ParticleSystem>();
        go->AddComponent<Text>();
        scene.Destroy(go);
        scene.Step(0.02f);
    }
    // Only one member is left, so the bound of 192 slots allows some slack per list but not growth
    // with the number of rounds.
    EXPECT_LT(registry.slots(), 3u * 64u);
    EXPECT_EQ(Names(registry.renderers()), (std::vector<std::string>{"Stays"}));
}

}  // namespace
}  // namespace gf
