#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/pointer.h"
#include "platform/render.h"
#include "platform/softbody.h"
#include "platform/tweens.h"
#include "platform/ui.h"

namespace gf {
namespace {

// Points at the running test's trace between SetUp and TearDown and is null otherwise, in which
// case Trace drops its entry.
std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& s) {
    if (g_trace) g_trace->push_back(s);
}

// Records every hook it hears, tagged with its name.
class Probe : public Component {
  public:
    explicit Probe(std::string n) : tag(std::move(n)) {}
    std::string tag;
    void Awake() override { Trace(tag + ".Awake"); }
    void Start() override { Trace(tag + ".Start"); }
    void Update() override { Trace(tag + ".Update"); }
    void FixedUpdate() override { Trace(tag + ".FixedUpdate"); }
    void LateUpdate() override { Trace(tag + ".LateUpdate"); }
    void OnDestroy() override { Trace(tag + ".OnDestroy"); }
};

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { g_trace = &trace; }
    // The scene is destroyed with the fixture, after TearDown, so hooks that run then are not
    // recorded.
    void TearDown() override { g_trace = nullptr; }
    std::vector<std::string> trace;
    Scene scene;
};

TEST_F(EngineTest, TemplateAwakesWholeHierarchyBeforeReturningAndStartsNextFrame) {
    auto tmpl = MakeTemplate("Crate", [](GameObject& root) {
        root.AddComponent<Probe>("a");
        Trace("built a");
        GameObject* child = CreateGameObject("Child", &root.transform());
        child->AddComponent<Probe>("b");
        Trace("built b");
    });
    GameObject* go = scene.Instantiate(*tmpl);
    EXPECT_EQ(go->name, "Crate");
    // Both "built" entries come before the first Awake: hooks wait until the builder has returned,
    // so an Awake can count on the complete hierarchy, children included.
    EXPECT_EQ(trace, (std::vector<std::string>{"built a", "built b", "a.Awake", "b.Awake"}));
    trace.clear();
    // 0.02 s is enough for one fixed step. In the expected order a hook goes round both probes
    // before the next hook begins.
    scene.Step(0.02f);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate",
                                        "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(EngineTest, ComponentAddedToLiveObjectAwakesAtOnce) {
    GameObject* go = scene.CreateGameObject("Live");
    go->AddComponent<Probe>("p");
    EXPECT_EQ(trace, std::vector<std::string>{"p.Awake"});
}

// Makes a new probe during its Update; the new one must start before its first Update.
class Spawner : public Component {
  public:
    void Update() override {
        // Without this guard the second frame would spawn another probe and add its entries to the
        // trace.
        if (spawned) return;
        spawned = true;
        Trace("spawn");
        CreateGameObject("New")->AddComponent<Probe>("n");
    }
    bool spawned = false;
};

TEST_F(EngineTest, ObjectMadeMidFrameStartsAtTheBeginningOfTheNextFrame) {
    scene.CreateGameObject("S")->AddComponent<Spawner>();
    scene.Step(0.01f);  // below a fixed step: no FixedUpdate this frame
    // The new probe awakes inside the Update that makes it, but gets no LateUpdate in this frame,
    // since it has not started.
    EXPECT_EQ(trace, (std::vector<std::string>{"spawn", "n.Awake"}));
    trace.clear();
    // With the 0.01 s left from the first frame this makes 0.03 s, still a single fixed step.
    scene.Step(0.02f);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"n.Start", "n.FixedUpdate", "n.Update", "n.LateUpdate"}));
}

// Traces its hooks and coroutines side by side, so a test can see at which point of the frame a
// wait resumes. The routines are member coroutines that use this object after each wait, so they
// must not be resumed once the component is gone.
class RoutineOwner : public Component {
  public:
    Routine EndOfFrameRoutine() {
        Trace("routine begins");
        co_await EndOfFrame{};
        Trace("end of frame");
        co_await NextFrame{};
        Trace("next frame");
    }
    Routine Seconds(float s) {
        co_await WaitSeconds{s};
        Trace("waited");
    }
    // Has no end of its own, so it stops only with its owner; ticks counts how often it was
    // resumed.
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            ++ticks;
        }
    }
    void LateUpdate() override { Trace("late"); }
    void Update() override { Trace("update"); }
    void Ping() { Trace("ping"); }
    int ticks = 0;
};

TEST_F(EngineTest, EndOfFrameRoutinesRunAfterLateUpdateAndNextFrameAfterUpdate) {
    auto* r = scene.CreateGameObject("R")->AddComponent<RoutineOwner>();
    // Uses up the frame in which the component starts; its entries are cleared below.
    scene.Step(0.01f);
    trace.clear();
    r->StartCoroutine(r->EndOfFrameRoutine());
    EXPECT_EQ(trace, std::vector<std::string>{"routine begins"});  // ran at once, like a call
    trace.clear();
    scene.Step(0.01f);
    scene.Step(0.01f);
    // In the first frame the routine resumes after LateUpdate and at once waits again. In the
    // second it resumes between Update and LateUpdate, so a NextFrame wait begun at the end of a
    // frame does not skip one.
    EXPECT_EQ(trace, (std::vector<std::string>{"update", "late", "end of frame", "update",
                                               "next frame", "late"}));
}

TEST_F(EngineTest, WaitsAndDelayedCallsRunOnGameTime) {
    auto* r = scene.CreateGameObject("R")->AddComponent<RoutineOwner>();
    scene.SetTimeScale(2.0f);
    // Both delays are 1 s of game time, which at scale 2 is 0.375 + 0.125 = 0.5 s of real time.
    // These fractions are exact in binary, so the total can meet the limit exactly without a
    // tolerance.
    r->StartCoroutine(r->Seconds(1.0f));
    r->Invoke(&RoutineOwner::Ping, 1.0f);
    scene.Step(0.375f);  // 0.75 s of game time
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "waited"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "ping"), 0);
    scene.Step(0.125f);  // 1.0 s
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "waited"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "ping"), 1);
}

TEST_F(EngineTest, ZeroSecondWaitStillResumesInALaterFrame) {
    auto* r = scene.CreateGameObject("R")->AddComponent<RoutineOwner>();
    r->StartCoroutine(r->Seconds(0));
    // Starting a routine runs it up to its first real suspension, so a zero wait that did not
    // suspend would have traced "waited" by now.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "waited"), 0);
    scene.Step(0.01f);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "waited"), 1);
}

TEST_F(EngineTest, DestructionHappensAtTheEndOfTheFrameAndRefsTurnEmpty) {
    GameObject* parent = scene.CreateGameObject("Parent");
    parent->AddComponent<Probe>("p");
    GameObject* child = scene.CreateGameObject("Child", &parent->transform());
    auto* c = child->AddComponent<Probe>("c");
    Ref<Probe> ref(c);
    Ref<GameObject> parentRef(parent);
    scene.Step(0.01f);
    trace.clear();
    // Only the parent is named; the child and its probe must go with it, as the c.OnDestroy count
    // and the object count of zero show.
    scene.Destroy(parent);
    EXPECT_TRUE(ref);  // still there for the rest of the frame
    scene.Step(0.01f);
    // The mark was set between frames, so the whole next frame passes without an Update, and
    // OnDestroy comes at its end.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "p.Update"), 0);  // marked: no more updates
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "p.OnDestroy"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "c.OnDestroy"), 1);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_FALSE(parentRef);
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(EngineTest, DelayedDestroyWaitsItsGameTime) {
    GameObject* go = scene.CreateGameObject("Doomed");
    Ref<GameObject> ref(go);
    scene.Destroy(go, 1.0f);
    // Nine steps make about 0.9 s, short of the delay. The last step is 0.11 s rather than 0.1 s,
    // so the total of about 1.01 s passes 1 s despite float rounding.
    for (int i = 0; i < 9; ++i) scene.Step(0.1f);
    EXPECT_TRUE(ref);
    scene.Step(0.11f);
    EXPECT_FALSE(ref);
}

TEST_F(EngineTest, RoutinesAndDelayedCallsDieWithTheirComponent) {
    GameObject* go = scene.CreateGameObject("R");
    auto* r = go->AddComponent<RoutineOwner>();
    r->StartCoroutine(r->Forever());
    r->StartCoroutine(r->Seconds(0.05f));
    r->Invoke(&RoutineOwner::Ping, 0.05f);
    scene.Step(0.01f);
    // Read while the component still exists: r dangles once the next Step has destroyed it.
    EXPECT_EQ(r->ticks, 1);
    scene.Destroy(go);
    scene.Step(0.01f);  // destroyed at the end of this frame
    trace.clear();
    // The timed routine and the delayed call were due at 0.05 s, but their owner went after 0.02
    // s. These frames carry the clock to 0.12 s, well past the due time, and nothing may be
    // traced.
    for (int i = 0; i < 10; ++i) scene.Step(0.01f);
    EXPECT_TRUE(trace.empty());
}

// Counts the copies of itself that are alive, to see memory given back.
class Counted : public Component {
  public:
    explicit Counted(int& alive) : alive_(alive) { ++alive_; }
    ~Counted() override { --alive_; }

  private:
    int& alive_;
};

// Thousands of objects destroyed in one frame are gone for everyone at once; their memory is
// given back over the following frames, and the last of it with the scene.
TEST_F(EngineTest, AMassDestroyIsGoneAtOnceAndFreedOverTheNextFrames) {
    int alive = 0;
    {
        Scene big;
        std::vector<Ref<GameObject>> refs;
        for (int i = 0; i < 1500; ++i) {
            GameObject* go = big.CreateGameObject("Many");
            go->AddComponent<Counted>(alive);
            big.CreateGameObject("Child", &go->transform())->AddComponent<Counted>(alive);
            refs.emplace_back(go);
        }
        big.CreateGameObject("Keeper")->AddComponent<Counted>(alive);
        big.Step(0.01f);
        for (auto& ref : refs) big.Destroy(ref.get());
        big.Step(0.01f);
        EXPECT_TRUE(std::none_of(refs.begin(), refs.end(), [](auto& r) { return bool(r); }));
        EXPECT_EQ(big.objectCount(), 1u);
        EXPECT_GT(alive, 1);
        for (int i = 0; i < 10; ++i) big.Step(0.01f);
        EXPECT_EQ(alive, 1);
        big.Step(0.01f);
        for (auto& ref : refs) big.Destroy(ref.get());  // destroying what is gone does nothing
        big.Step(0.01f);
        for (int i = 0; i < 1000; ++i) big.CreateGameObject("More")->AddComponent<Counted>(alive);
        big.Step(0.01f);
        for (GameObject* more = big.Find("More"); more; more = big.Find("More")) {
            big.Destroy(more);
            more->SetActive(false);
        }
        big.Step(0.01f);
    }
    EXPECT_EQ(alive, 0);  // the scene gave back what it still held
}

TEST_F(EngineTest, UntilIsTestedRightAwayThenOncePerFrame) {
    auto* r = scene.CreateGameObject("R")->AddComponent<RoutineOwner>();
    bool flag = true;
    int checks = 0;
    bool done = false;
    // A lambda coroutine finds its captures through the closure object, not in its own frame, so
    // this variable has to outlive every run started from it.
    auto routine = [&]() -> Routine {
        co_await Until{[&] {
            ++checks;
            return flag;
        }};
        done = true;
    };
    r->StartCoroutine(routine());
    EXPECT_TRUE(done);  // true at once: no wait at all
    EXPECT_EQ(checks, 1);
    flag = false;
    done = false;
    checks = 0;
    r->StartCoroutine(routine());
    scene.Step(0.01f);
    scene.Step(0.01f);
    EXPECT_FALSE(done);
    // One test when the routine started and one in each of the two frames: 1 + 2 = 3.
    EXPECT_EQ(checks, 3);
    flag = true;
    scene.Step(0.01f);
    EXPECT_TRUE(done);
}

TEST_F(EngineTest, InactiveObjectsDoNotStartOrUpdateUntilActivated) {
    GameObject* go = scene.CreateGameObject("Off");
    go->SetActive(false);
    go->AddComponent<Probe>("p");
    trace.clear();
    scene.Step(0.005f);
    EXPECT_TRUE(trace.empty());
    go->SetActive(true);
    scene.Step(0.005f);
    // Activation brings no Awake entry with it. FixedUpdate is missing because two frames of 0.005
    // s add up to less than one fixed step.
    EXPECT_EQ(trace, (std::vector<std::string>{"p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(EngineTest, FixedStepsFollowGameTime) {
    scene.CreateGameObject("P")->AddComponent<Probe>("p");
    scene.Step(0.01f);  // start
    trace.clear();
    scene.SetTimeScale(2.0f);
    scene.Step(0.05f);  // 0.1 s of game time plus the 0.01 left over: 5 steps
    // Without the time scale the frame would hold just 0.05 + 0.01 = 0.06 s, too little for five
    // steps.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "p.FixedUpdate"), 5);
}

// However long a frame took and however fast the game runs, one frame takes at most the
// maximum delta's worth of fixed steps, owes nothing to the next, and the clock runs in full.
TEST_F(EngineTest, FixedStepsPerFrameAreCappedWhateverTheTimeScale) {
    struct Case {
        const char* what;
        float timeScale;
        float frame;
    };
    const Case cases[] = {
        {"a fast game at 60 frames a second", 1000.0f, 1.0f / 60.0f},
        {"a ten-second hitch", 1.0f, 10.0f},
        {"an endless frame", 1.0f, std::numeric_limits<float>::infinity()},
        {"a huge time scale", 1e30f, 1.0f / 60.0f},
    };
    // The whole steps that fit into the maximum delta, plus one, because time left from the frame
    // before can complete another. The checks below also accept one fewer, which leaves room for
    // rounding.
    const long most = static_cast<long>(Scene::kMaximumDeltaTime / Scene::kFixedDeltaTime) + 1;
    for (const Case& c : cases) {
        // A fresh scene per case, so no leftover time or time scale carries over from the case
        // before.
        Scene own;
        own.CreateGameObject("P")->AddComponent<Probe>("p");
        own.Step(0.001f);  // start
        trace.clear();
        own.SetTimeScale(c.timeScale);
        double before = own.time();
        own.Step(c.frame);
        long steps = std::count(trace.begin(), trace.end(), "p.FixedUpdate");
        EXPECT_GE(steps, most - 1) << c.what;
        EXPECT_LE(steps, most) << c.what;
        // The cap applies to the fixed steps, not to the clock. For the endless frame both sides
        // are infinity, which compare equal.
        EXPECT_EQ(own.time() - before, static_cast<double>(c.frame * c.timeScale)) << c.what;
        // Nothing is carried over: the next ordinary frame takes its ordinary step.
        own.SetTimeScale(1);
        trace.clear();
        own.Step(Scene::kFixedDeltaTime);
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "p.FixedUpdate"), 1) << c.what;
    }
}

// A builder that throws leaves the scene as it was before the call: the next object made
// awakes at once instead of joining a build that has ended, and the half-built hierarchy
// never wakes, starts or updates before it goes.
TEST_F(EngineTest, ABuilderThatThrowsLeavesNoBuildBehind) {
    auto broken = MakeTemplate("Broken", [](GameObject& root) {
        root.AddComponent<Probe>("half");
        CreateGameObject("Child", &root.transform())->AddComponent<Probe>("child");
        throw std::runtime_error("bad setting");
    });
    auto outer = MakeTemplate("Outer", [&broken](GameObject& root) {
        root.AddComponent<Probe>("outer");
        // Nests one build inside another, so the exception passes through both and both have to be
        // undone.
        Instantiate(*broken, &root.transform());
    });
    for (const TemplateRef* tmpl : {&broken, &outer}) {
        Scene own;
        trace.clear();
        // The exception must reach the caller unchanged in type, not be swallowed by the cleanup.
        EXPECT_THROW(own.Instantiate(**tmpl), std::runtime_error);
        EXPECT_TRUE(trace.empty());
        own.CreateGameObject("After")->AddComponent<Probe>("after");
        EXPECT_EQ(trace, std::vector<std::string>{"after.Awake"});
        own.Step(0.02f);
        own.Step(0.02f);
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the entry begins with "after."; one from half, child or outer would fail.
        for (const std::string& line : trace)
            EXPECT_EQ(line.rfind("after.", 0), 0u) << line << " in " << (*tmpl)->name;
        EXPECT_EQ(own.Find("Broken"), nullptr);
        EXPECT_EQ(own.Find("Outer"), nullptr);
    }
}

TEST_F(EngineTest, ReparentingKeepsTheWorldPose) {
    GameObject* a = scene.CreateGameObject("A");
    a->transform().SetPosition({10, 0, 0});
    a->transform().SetLocalScale({2, 2, 2});
    a->transform().SetEulerAngles({0, 90, 0});
    GameObject* b = scene.CreateGameObject("B");
    b->transform().SetPosition({1, 2, 3});
    // The local pose has to be recomputed against the new parent: A is scaled by 2, so B needs a
    // local scale of 0.5 for its world scale to stay 1.
    b->transform().SetParent(&a->transform());
    Vector3 p = b->transform().position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    Vector3 s = b->transform().lossyScale();
    EXPECT_NEAR(s.x, 1, 1e-4);
    // Moving the parent carries the child along.
    a->transform().SetPosition({11, 0, 0});
    // A moved by 1 along world x and B moves by the same amount, 1 + 1 = 2; A's scale and turn
    // affect B's offset from A, not the move itself.
    EXPECT_NEAR(b->transform().position().x, 2, 1e-4);
}

// World poses and active states are remembered between questions; every way of changing
// an ancestor must reach the grandchild that was asked before.
TEST_F(EngineTest, AnswersAskedBeforeFollowEveryChangeUpTheHierarchy) {
    GameObject* root = scene.CreateGameObject("Root");
    GameObject* mid = scene.CreateGameObject("Mid", &root->transform());
    GameObject* leaf = scene.CreateGameObject("Leaf", &mid->transform());
    mid->transform().SetLocalPosition({1, 0, 0});
    leaf->transform().SetLocalPosition({0, 1, 0});
    GameObject* other = scene.CreateGameObject("Other");
    other->transform().SetPosition({0, 0, 5});
    // Asking also fills whatever is remembered for the leaf, so after each change below a stale
    // answer would show as the old value.
    auto leafAt = [&] { return leaf->transform().position(); };
    EXPECT_NEAR(leafAt().x, 1, 1e-5);
    EXPECT_TRUE(leaf->activeInHierarchy());

    root->transform().SetLocalPosition({10, 0, 0});
    EXPECT_NEAR(leafAt().x, 11, 1e-5);
    root->transform().SetLocalScale({2, 2, 2});
    // The leaf's offset from the root, (1, 1, 0), doubles to (2, 2, 0).
    EXPECT_NEAR(leafAt().y, 2, 1e-5);
    root->transform().SetLocalEulerAngles({0, 0, 90});  // +x turns to +y
    // The quarter turn takes the offset (2, 2, 0) to (-2, 2, 0). y keeps its value, so it is the x
    // check below, 12 before and 8 now, that reveals the turn.
    EXPECT_NEAR(leafAt().y, 2, 1e-4);
    EXPECT_NEAR(leafAt().x, 10 - 2, 1e-4);
    EXPECT_NEAR(leaf->transform().InverseTransformPoint(leafAt()).x, 0, 1e-4);

    // A middle link moved under another parent keeps its world pose, and so does the leaf,
    // then follows its new parent.
    Vector3 before = leafAt();
    mid->transform().SetParent(&other->transform());
    EXPECT_NEAR(leafAt().x, before.x, 1e-4);
    other->transform().SetPosition({0, 0, 6});
    // The new parent goes from z = 5 to z = 6, and the leaf moves by that difference.
    EXPECT_NEAR(leafAt().z, before.z + 1, 1e-4);

    root->SetActive(false);
    EXPECT_TRUE(leaf->activeInHierarchy());  // no longer under the root
    other->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_FALSE(mid->activeInHierarchy());
    // Goes from one inactive parent to another, so it is root's activation on the next line that
    // makes the leaf active again.
    mid->transform().SetParent(&root->transform());
    root->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    // With no parent the leaf is a root itself, so switching the old root off now reaches mid but
    // not the leaf.
    leaf->transform().SetParent(nullptr);
    root->SetActive(false);
    EXPECT_TRUE(leaf->activeInHierarchy());
    EXPECT_FALSE(mid->activeInHierarchy());
}

TEST_F(EngineTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {30, 45, 60}, {-90 + 360, 10, 0}, {10, 200, 350}};
    for (Vector3 e : cases) {
        Vector3 back = Quaternion::Euler(e).EulerAngles();
        // Different angle triples can describe the same rotation, so the angles are not compared;
        // both rotations turn one vector, and the results must agree.
        Quaternion q1 = Quaternion::Euler(e), q2 = Quaternion::Euler(back);
        Vector3 v{0.3f, -0.5f, 0.8f};
        Vector3 a = q1 * v, b = q2 * v;
        EXPECT_NEAR(a.x, b.x, 1e-4);
        EXPECT_NEAR(a.y, b.y, 1e-4);
        EXPECT_NEAR(a.z, b.z, 1e-4);
    }
}

// Has no behaviour; the lookups below need just its type.
class Finder : public Component {};

TEST_F(EngineTest, LookupsSeeOnlyActiveComponentsAndWalkTheHierarchy) {
    GameObject* off = scene.CreateGameObject("Off");
    off->SetActive(false);
    off->AddComponent<Finder>();
    EXPECT_EQ(scene.FindObjectOfType<Finder>(), nullptr);
    GameObject* root = scene.CreateGameObject("Root");
    auto* f = root->AddComponent<Finder>();
    GameObject* kid = scene.CreateGameObject("Kid", &root->transform());
    auto* f2 = kid->AddComponent<Finder>();
    // Off's Finder was made first but is passed over because its object is inactive.
    EXPECT_EQ(scene.FindObjectOfType<Finder>(), f);
    // The upward search begins at the object itself, so the kid's own component wins over its
    // parent's.
    EXPECT_EQ(kid->GetComponentInParent<Finder>(), f2);
    EXPECT_EQ(root->GetComponentsInChildren<Finder>(), (std::vector<Finder*>{f, f2}));
    kid->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Finder>().size(), 1u);
    // Passing true includes components on inactive objects.
    EXPECT_EQ(root->GetComponentsInChildren<Finder>(true).size(), 2u);
}

TEST(RandomTest, SeededSequencesRepeatAndStayInRange) {
    Random::InitState(7);
    float a = Random::Range(-1.0f, 1.0f);
    int b = Random::Range(0, 3);
    // Reseeding starts the sequence over. The draws must then be repeated in the same order, float
    // first, because both overloads draw from the one seeded generator.
    Random::InitState(7);
    EXPECT_EQ(Random::Range(-1.0f, 1.0f), a);
    EXPECT_EQ(Random::Range(0, 3), b);
    for (int i = 0; i < 1000; ++i) {
        // The int overload leaves out its upper bound, so this yields 2, 3 or 4; the float checks
        // below accept both ends.
        int v = Random::Range(2, 5);
        EXPECT_GE(v, 2);
        EXPECT_LT(v, 5);
        float f = Random::Range(0.5f, 0.75f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 0.75f);
    }
}

// Runs a call in its Update, once.
class OnceInUpdate : public Component {
  public:
    std::function<void()> call;
    void Update() override {
        if (auto c = std::move(call)) c();
        call = nullptr;
    }
};

// Components that could not start are not looked at frame after frame, yet one whose object is
// switched on starts at the next frame's beginning, in creation order with the new ones.
TEST_F(EngineTest, AComponentWaitingOnAnInactiveObjectStartsTheFrameAfterItIsSwitchedOn) {
    GameObject* sleeper = scene.CreateGameObject("Sleeper");
    sleeper->SetActive(false);
    sleeper->AddComponent<Probe>("sleeper");
    GameObject* off = scene.CreateGameObject("Off");
    off->AddComponent<Probe>("disabled")->SetEnabled(false);
    auto* driver = scene.CreateGameObject("Driver")->AddComponent<OnceInUpdate>();
    for (int i = 0; i < 5; ++i) scene.Step(0.02f);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "sleeper.Start"), 0);
    driver->call = [&] {
        sleeper->SetActive(true);
        scene.CreateGameObject("Late")->AddComponent<Probe>("late");
    };
    trace.clear();
    scene.Step(0.02f);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "sleeper.Start"), 0);
    trace.clear();
    scene.Step(0.02f);
    std::vector<std::string> starts;
    for (const std::string& t : trace)
        if (t.ends_with(".Start")) starts.push_back(t);
    EXPECT_EQ(starts, (std::vector<std::string>{"sleeper.Start", "late.Start"}));
    // A component switched on (not its object) wakes the waiting list just the same.
    off->GetComponent<Probe>()->SetEnabled(true);
    trace.clear();
    scene.Step(0.02f);
    EXPECT_NE(std::find(trace.begin(), trace.end(), "disabled.Start"), trace.end());
}

// A world rotation is remembered, and forgotten with every move of the transform or of one
// above it, however deep.
TEST_F(EngineTest, AWorldRotationFollowsEveryMoveAboveIt) {
    GameObject* a = scene.CreateGameObject("A");
    GameObject* b = scene.CreateGameObject("B", &a->transform());
    GameObject* c = scene.CreateGameObject("C", &b->transform());
    GameObject* other = scene.CreateGameObject("Other");
    c->transform().SetLocalEulerAngles({0, 0, 10});
    auto expected = [&] {
        Quaternion q = c->transform().localRotation();
        for (const Transform* t = c->transform().parent(); t; t = t->parent())
            q = t->localRotation() * q;
        return q;
    };
    auto same = [](Quaternion p, Quaternion q) {
        return std::fabs(p.x - q.x) < 1e-6f && std::fabs(p.y - q.y) < 1e-6f &&
               std::fabs(p.z - q.z) < 1e-6f && std::fabs(p.w - q.w) < 1e-6f;
    };
    EXPECT_TRUE(same(c->transform().rotation(), expected()));
    const std::uint32_t version = c->transform().poseVersion();
    other->transform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_EQ(c->transform().poseVersion(), version);
    a->transform().SetLocalEulerAngles({0, 40, 0});
    EXPECT_NE(c->transform().poseVersion(), version);
    EXPECT_TRUE(same(c->transform().rotation(), expected()));
    b->transform().SetRotation(Quaternion::Euler({20, 0, 0}));
    EXPECT_TRUE(same(c->transform().rotation(), expected()));
    b->transform().SetParent(&other->transform(), false);
    EXPECT_TRUE(same(c->transform().rotation(), expected()));
    other->transform().SetLocalEulerAngles({0, 0, 45});
    EXPECT_TRUE(same(c->transform().rotation(), expected()));
}

// A system is found by its kind's own slot: none before it is made, the same one after.
struct CountingSystem : SceneSystem {
    explicit CountingSystem(Scene&) {}
    int frames = 0;
    void OnFrameBegin(float) override { ++frames; }
};
struct OtherSystem : SceneSystem {
    explicit OtherSystem(Scene&) {}
};

// The platform's systems come with the scene, so none is made halfway through a frame by its
// first use, and their hooks run in one declared order whatever the game touches first.
TEST_F(EngineTest, ANewSceneHasThePlatformsSystemsFromTheStart) {
    Scene fresh;
    EXPECT_NE(fresh.FindSystem<InputSystem>(), nullptr);
    EXPECT_NE(fresh.FindSystem<PointerSystem>(), nullptr);
    EXPECT_NE(fresh.FindSystem<CanvasSystem>(), nullptr);
    EXPECT_NE(fresh.FindSystem<CameraSystem>(), nullptr);
    EXPECT_NE(fresh.FindSystem<SoftbodySystem>(), nullptr);
    EXPECT_NE(fresh.FindSystem<ColliderWorld>(), nullptr);
    EXPECT_NE(fresh.FindSystem<TweenSystem>(), nullptr);
    EXPECT_NE(fresh.FindSystem<RenderRegistry>(), nullptr);
    // Stepping a scene nobody fed or built anything in does nothing at all.
    fresh.Step(0.02f);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(fresh.objectCount(), 0u);
}

TEST_F(EngineTest, SystemsAreFoundByKindAndMadeOnce) {
    EXPECT_EQ(scene.FindSystem<CountingSystem>(), nullptr);
    CountingSystem& made = scene.System<CountingSystem>();
    EXPECT_EQ(scene.FindSystem<CountingSystem>(), &made);
    EXPECT_EQ(&scene.System<CountingSystem>(), &made);
    EXPECT_EQ(scene.FindSystem<OtherSystem>(), nullptr);
    Scene second;
    EXPECT_EQ(second.FindSystem<CountingSystem>(), nullptr);
    scene.Step(0.02f);
    EXPECT_EQ(made.frames, 1);
}

}  // namespace
}  // namespace gf

namespace gf {
namespace {

// A game rebuilding its scene makes the new one before the old one is gone.
TEST(SceneLifetimeTest, CurrentSceneIsTheNewestAliveWhicheverGoesFirst) {
    auto first = std::make_unique<Scene>();
    auto second = std::make_unique<Scene>();
    EXPECT_EQ(Scene::Current(), second.get());
    // Destroying an older scene must leave the newer one current.
    first.reset();
    EXPECT_EQ(Scene::Current(), second.get());
    auto third = std::make_unique<Scene>();
    // The newest scene goes first this time, so the current one falls back to the scene made
    // before it instead of becoming null.
    third.reset();
    EXPECT_EQ(Scene::Current(), second.get());
    second.reset();
    EXPECT_EQ(Scene::Current(), nullptr);
}

}  // namespace
}  // namespace gf
