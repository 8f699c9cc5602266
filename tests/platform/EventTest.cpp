/*
 * Drives the event type through adding, invoking and removing listeners, each of which records
 * what it heard so that the order can be compared. The cases cover changes made between invokes,
 * changes made by a listener during an invoke, and a listener tied to the life of a component.
 * That last case needs a scene, because the owner is created and destroyed through it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine.h"
#include "platform/event.h"

namespace gf {
namespace {

TEST(EventTest, ListenersRunInOrderAndRemoveByToken) {
    IntEvent e;
    std::vector<int> seen;
    auto a = e.AddListener([&](int v) { seen.push_back(v * 1); });
    e.AddListener([&](int v) { seen.push_back(v * 10); });
    e.Invoke(2);
    e.RemoveListener(a);
    e.Invoke(3);
    EXPECT_EQ(seen, (std::vector<int>{2, 20, 30}));
    e.RemoveAllListeners();
    e.Invoke(4);
    EXPECT_EQ(seen.size(), 3u);
}

TEST(EventTest, ListenerMayRaiseTheSameEventAgain) {
    // The money top-up raises the money event from inside its own listener.
    Event e;
    int money = 3;
    std::vector<int> seenByOther;
    e.AddListener([&] {
        if (money < 10) {
            money = 10;
            // The nested invoke runs both listeners before the outer one reaches the second, so
            // the other listener hears 10 twice and never 3. The check on money ends the
            // recursion.
            e.Invoke();
        }
    });
    e.AddListener([&] { seenByOther.push_back(money); });
    e.Invoke();
    EXPECT_EQ(money, 10);
    EXPECT_EQ(seenByOther, (std::vector<int>{10, 10}));
}

TEST(EventTest, AddingAndRemovingDuringAnInvokeTakesEffectFromTheNextOne) {
    Event e;
    std::vector<char> seen;
    // Captured by reference, because the token is known only after the first listener has been
    // added.
    Event::Token b = 0;
    e.AddListener([&] {
        seen.push_back('a');
        e.RemoveListener(b);                          // b has not run yet: it is skipped
        e.AddListener([&] { seen.push_back('c'); });  // first heard next time
    });
    b = e.AddListener([&] { seen.push_back('b'); });
    e.Invoke();
    EXPECT_EQ(seen, (std::vector<char>{'a'}));
    seen.clear();
    e.Invoke();
    EXPECT_EQ(seen, (std::vector<char>{'a', 'c'}));
}

class Listener : public Component {};

TEST(EventTest, ListenerBoundToAnOwnerIsDroppedOnceTheOwnerIsGone) {
    Scene scene;
    Event e;
    int calls = 0;
    GameObject* go = scene.CreateGameObject("L");
    auto* l = go->AddComponent<Listener>();
    e.AddListener(l->life(), [&] { ++calls; });
    e.Invoke();
    scene.Destroy(go);
    scene.Step(0.01f);
    e.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.ListenerCount(), 0u);
}

}  // namespace
}  // namespace gf
