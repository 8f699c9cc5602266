/*
 * Drives audio sources through a scene whose platform holds a recording null backend, so a test
 * can read which plays and stops the sources asked for. No real sound or clock is involved: a clip
 * runs out only as the scene is stepped, which makes the lengths exact. The last test leaves
 * playback aside and checks which sources are collected from a tree of objects, and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/platform.h"
#include "support/RecordingPlatform.h"

namespace gf {
namespace {

class AudioTest : public ::testing::Test {
  protected:
    AudioSource* MakeSource(const char* name) {
        return scene.CreateGameObject(name)->AddComponent<AudioSource>();
    }
    // Must stay the first member: the backend pointer and the scene are both initialised from it,
    // and the scene is destroyed before it.
    RecordingPlatform recording;
    std::shared_ptr<NullAudioBackend> audio = recording.audio;
    Scene scene{recording.platform()};
};

TEST_F(AudioTest, OneShotPlaysForItsClipsLengthOfRealTime) {
    scene.SetTimeScale(4);  // game speed does not stretch or shrink sound
    AudioSource* s = MakeSource("S");
    s->clip = AudioClip("pop", 0.5f);
    s->volume = 0.25f;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // Were sound scaled by game speed, this step would count as 0.25 * 4 = 1 second and end the
    // 0.5 second clip. In real time it ends in the next step, at 0.55.
    scene.Step(0.25f);
    EXPECT_TRUE(s->isPlaying());
    scene.Step(0.3f);
    EXPECT_FALSE(s->isPlaying());
    ASSERT_EQ(audio->calls().size(), 1u);
    EXPECT_EQ(audio->calls()[0], (AudioCall{AudioCallKind::Play, "S", "pop", false, 0.25f, 0}));
    // Stopping a finished sound asks nothing more of the backend.
    s->Stop();
    EXPECT_EQ(audio->Count(AudioCallKind::Stop), 0);
}

TEST_F(AudioTest, LoopPlaysUntilStoppedAndPlayRestarts) {
    AudioSource* s = MakeSource("S");
    s->clip = AudioClip("hum", 0.1f);
    s->loop = true;
    s->Play();
    // Ten steps of 0.1 cover the clip's length ten times, so only looping can keep it playing.
    for (int i = 0; i < 10; ++i) scene.Step(0.1f);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio->Count(AudioCallKind::Stop), 1);

    s->loop = false;
    s->Play();
    scene.Step(0.05f);
    s->Play();  // from the beginning again
    // By now 0.13 seconds have passed since the earlier Play, more than the clip's 0.1, but only
    // 0.08 since the restart.
    scene.Step(0.08f);
    EXPECT_TRUE(s->isPlaying());
    // One entry for each Play call; the repeats of the loop add none.
    EXPECT_EQ(audio->PlayedClips(), (std::vector<std::string>{"hum", "hum", "hum"}));
}

// A long run plays thousands of sounds: the default backend keeps none of them, and a test's
// recording keeps only the latest, so neither grows with play.
TEST_F(AudioTest, NullBackendsKeepNothingByDefaultAndOnlyTheLatestWhenRecording) {
    // Fifty more than a recording holds, so the oldest calls have to be dropped.
    const std::size_t plays = NullAudioBackend::kRecorded + 50;
    {
        Scene quiet;  // on the platform's own null backends
        auto* fallback = dynamic_cast<NullAudioBackend*>(quiet.platform().audio.get());
        ASSERT_NE(fallback, nullptr);
        AudioSource* q = quiet.CreateGameObject("Q")->AddComponent<AudioSource>();
        for (std::size_t i = 0; i < plays; ++i) {
            q->clip = AudioClip("pop" + std::to_string(i), 0.1f);
            q->Play();
        }
        EXPECT_TRUE(fallback->calls().empty());
    }

    AudioSource* s = MakeSource("S");

    for (std::size_t i = 0; i < plays; ++i) {
        s->clip = AudioClip("pop" + std::to_string(i), 0.1f);
        s->Play();
    }
    ASSERT_EQ(audio->calls().size(), NullAudioBackend::kRecorded);
    EXPECT_EQ(audio->calls().back().clipName, "pop" + std::to_string(plays - 1));
    // The first fifty are gone, so the oldest kept is "pop50". This relies on each Play adding
    // exactly one call, even though no step lets the previous clip end.
    EXPECT_EQ(audio->calls().front().clipName,
              "pop" + std::to_string(plays - NullAudioBackend::kRecorded));
}

TEST_F(AudioTest, SourceWithoutAClipStaysSilentAndSaysSo) {
    AudioSource* s = MakeSource("Empty");
    ScopedLogCapture log;
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(audio->calls().empty());
}

TEST_F(AudioTest, DestroyingAPlayingSourceStopsItsSound) {
    AudioSource* s = MakeSource("S");
    s->clip = AudioClip("hum");
    // A loop does not end by itself, so the one Stop counted below must come from the destruction.
    s->loop = true;
    s->Play();
    scene.Destroy(&s->gameObject());
    // Destroy marks the object; the step lets the removal take place before the calls are counted.
    scene.Step(0.02f);
    EXPECT_EQ(audio->Count(AudioCallKind::Stop), 1);
}

TEST_F(AudioTest, CollectsActiveSourcesDepthFirstInSceneOrder) {
    GameObject* root = scene.CreateGameObject("Root");
    root->AddComponent<AudioSource>();
    GameObject* a = scene.CreateGameObject("A", &root->transform());
    GameObject* a1 = scene.CreateGameObject("A1", &a->transform());
    a1->AddComponent<AudioSource>();
    a1->AddComponent<AudioSource>();
    GameObject* off = scene.CreateGameObject("Off", &root->transform());
    off->AddComponent<AudioSource>();
    scene.CreateGameObject("OffChild", &off->transform())->AddComponent<AudioSource>();
    off->SetActive(false);
    scene.CreateGameObject("B", &root->transform())->AddComponent<AudioSource>();

    std::vector<std::string> names;
    for (AudioSource* s : CollectAudioSources(*root)) names.push_back(s->gameObject().name);
    // A1 appears once for each of its two sources. A has none but is still searched, and OffChild
    // is left out because its parent is inactive, though it was never switched off itself.
    EXPECT_EQ(names, (std::vector<std::string>{"Root", "A1", "A1", "B"}));

    root->SetActive(false);
    EXPECT_TRUE(CollectAudioSources(*a).empty());  // inactive through its parent
}

}  // namespace
}  // namespace gf
