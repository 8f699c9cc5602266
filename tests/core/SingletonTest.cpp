#include <gtest/gtest.h>

#include "core/Singleton.h"

namespace gf {
namespace {

class Registry : public Singleton<Registry> {
  public:
    static constexpr const char* kTypeName = "Registry";
    void Awake() override {
        Singleton::Awake();
        ++ownSteps;  // runs on a duplicate too, before its object goes
    }
    int ownSteps = 0;
};

TEST(SingletonTest, FirstRegistersAndADuplicateLosesItsWholeObjectAfterItsOwnSteps) {
    Scene scene;
    GameObject* first = scene.CreateGameObject("First");
    auto* a = first->AddComponent<Registry>();
    GameObject* second = scene.CreateGameObject("Second");
    Ref<GameObject> secondRef(second);
    auto* b = second->AddComponent<Registry>();
    EXPECT_EQ(Registry::Instance(), a);
    EXPECT_EQ(b->ownSteps, 1);
    scene.Step(0.01f);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Registry::Request(), a);
}

TEST(SingletonTest, RequestOnAnEmptySlotLogsAndInstanceFindsOneLater) {
    Scene scene;
    ScopedLogCapture log;
    EXPECT_EQ(Registry::Request(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "There is no instance of Registry in the scene"));
    // Placed without its creation step registering it (the slot stays empty until looked up).
    GameObject* go = scene.CreateGameObject("Late");
    Registry* r = go->AddComponent<Registry>();
    EXPECT_EQ(Registry::Instance(), r);
    log.Clear();
    EXPECT_EQ(Registry::Request(), r);
    EXPECT_EQ(log.entries().size(), 0u);
}

TEST(SingletonTest, AfterTheRegisteredOneIsDestroyedInstanceFindsAnother) {
    Scene scene;
    GameObject* a = scene.CreateGameObject("A");
    a->AddComponent<Registry>();
    GameObject* b = scene.CreateGameObject("B");
    b->SetActive(false);
    Registry* rb = b->AddComponent<Registry>();  // a duplicate: its object is destroyed...
    (void)rb;
    GameObject* c = scene.CreateGameObject("C");
    scene.Destroy(a);
    scene.Step(0.01f);
    ScopedLogCapture log;
    EXPECT_EQ(Registry::Request(), nullptr);  // the slot counts as empty now
    Registry* rc = c->AddComponent<Registry>();
    EXPECT_EQ(Registry::Instance(), rc);
}

TEST(SingletonTest, ForceRequestMakesExactlyOneObject) {
    Scene scene;
    std::size_t before = scene.objectCount();
    Registry* r = Registry::ForceRequest();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(scene.objectCount(), before + 1);
    EXPECT_EQ(Registry::ForceRequest(), r);
    EXPECT_EQ(scene.objectCount(), before + 1);
}

}  // namespace
}  // namespace gf
