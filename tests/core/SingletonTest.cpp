#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/Singleton.h"
#include "platform/application.h"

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

// Under a tracer (a debugger, strace) a failed Request stops in the debugger only in a
// development build; a player build plays on. The request runs in a child that asks to be
// traced by this test, which sees a trap as the child stopping on SIGTRAP.
TEST(SingletonTest, AFailedRequestBreaksUnderATracerOnlyInADevelopmentBuild) {
    for (bool development : {true, false}) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(3);
            // Stop once so the tracer is in place before the request.
            raise(SIGSTOP);
            Application::OverrideDevelopmentBuild(development);
            Scene scene;
            ScopedLogCapture log;
            _exit(Registry::Request() == nullptr ? 0 : 4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << "no ptrace here";
        ASSERT_TRUE(WIFSTOPPED(status) && WSTOPSIG(status) == SIGSTOP);
        ptrace(PTRACE_CONT, child, nullptr, nullptr);
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const bool trapped = WIFSTOPPED(status) && WSTOPSIG(status) == SIGTRAP;
        if (WIFSTOPPED(status)) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        EXPECT_EQ(trapped, development) << (development ? "development" : "player") << " build";
        if (!development) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
    }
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
