#include <gtest/gtest.h>

#include <memory>

#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/haptics.h"
#include "platform/platform.h"

namespace gf {
namespace {

// A scene made without a platform plays, vibrates and reports into null backends of its own;
// one handed a platform reaches exactly the backends its host put in, and a slot the host left
// empty is a null backend, never a missing one.
TEST(PlatformTest, AScenesComponentsReachTheBackendsItsHostHandedIt) {
    Scene plain;
    EXPECT_NE(dynamic_cast<NullAudioBackend*>(plain.platform().audio.get()), nullptr);
    EXPECT_NE(dynamic_cast<NullHapticsBackend*>(plain.platform().haptics.get()), nullptr);
    EXPECT_NE(dynamic_cast<NullAnalyticsBackend*>(plain.platform().analytics.get()), nullptr);

    auto audio = std::make_shared<NullAudioBackend>(NullAudioBackend::kRecorded);
    Platform handed;
    handed.audio = audio;
    handed.haptics = nullptr;
    Scene scene(handed);
    EXPECT_EQ(scene.platform().audio, audio);
    ASSERT_NE(scene.platform().haptics, nullptr);
    EXPECT_NE(dynamic_cast<NullHapticsBackend*>(scene.platform().haptics.get()), nullptr);

    // Two scenes side by side each play into their own.
    for (Scene* s : {&plain, &scene}) {
        auto* source = s->CreateGameObject("Source")->AddComponent<AudioSource>();
        source->clip = AudioClip("pop", 1);
        source->Play();
    }
    ASSERT_EQ(audio->calls().size(), 1u);
    EXPECT_EQ(audio->calls()[0].clipName, "pop");
}

}  // namespace
}  // namespace gf
