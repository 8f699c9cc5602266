/*
 * Exercises the pool of audio sources behind SoundController: which source a sound goes to, when
 * the pool grows or takes over a busy source, and what muting, level loads and destruction do to
 * it. Build makes the game controller first, then the pool from a template, and the first Step
 * runs the sound controller's set-up. PlayAudio only asks for a sound, so one more Step must pass
 * before a Play call appears in the audio backend. Tests read the outcome from the sources
 * themselves or from the backend's list of calls, which also holds plays started without the
 * controller.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameController.h"
#include "feedback/SoundController.h"
#include "flow/LevelController.h"
#include "flow/LevelObject.h"
#include "platform/audio.h"
#include "support/RecordingPlatform.h"
#include "support/TempDataFolder.h"

namespace gf {
namespace {

// Outlasts every test here, so a source playing it stays busy until something stops it or gives it
// another clip.
const AudioClip kLong{"long", 100};
const AudioClip kPop{"pop", 0.5f};

// A game controller and a sound controller with pooled sources "A", "B" (and "C") under it.
class SoundControllerTest : public ::testing::Test {
  protected:
    void Build(int sources, bool audioMutedInRecord = false) {
        GameObject* gcObject = scene.CreateGameObject("GameController");
        gc = gcObject->AddComponent<GameController>();
        // Written before the first Step, because the sound controller reads the saved switch
        // during its set-up.
        gc->GetGameData()->audioMuted = audioMutedInRecord;
        auto tmpl = MakeTemplate("Sound", [sources](GameObject& root) {
            root.AddComponent<SoundController>();
            for (int i = 0; i < sources; ++i) {
                // Index 0 becomes "A", 1 becomes "B". The order of creation matters, as the pool
                // keeps scene order and the choice of source depends on it.
                GameObject* child =
                    CreateGameObject(std::string(1, static_cast<char>('A' + i)), &root.transform());
                child->AddComponent<AudioSource>();
            }
        });
        root = scene.Instantiate(*tmpl);
        sound = root->GetComponent<SoundController>();
    }

    // The name must be one of the children Build made, since the result of Find is used unchecked.
    AudioSource* Source(const std::string& name) const {
        return root->transform().Find(name)->gameObject().GetComponent<AudioSource>();
    }
    // Plays on the source directly and not through the controller. It ignores mute and takes
    // effect at once, but still adds a Play call to the backend's count.
    void Busy(const std::string& name) {
        AudioSource* s = Source(name);
        s->clip = kLong;
        s->Play();
    }
    // Who played the last clip.
    std::string LastPlayer() {
        for (auto it = audio->calls().rbegin(); it != audio->calls().rend(); ++it)
            if (it->kind == AudioCallKind::Play) return it->objectName;
        return "";
    }

    TempDataFolder data;
    RecordingPlatform recording;
    // Initialised from recording, as scene is, so recording must be declared above both.
    // Destruction runs the other way: the scene goes first, while the backend and the data folder
    // still exist.
    std::shared_ptr<NullAudioBackend> audio = recording.audio;
    Scene scene{recording.platform()};
    GameController* gc = nullptr;
    GameObject* root = nullptr;
    SoundController* sound = nullptr;
};

TEST_F(SoundControllerTest, PoolHoldsTheActiveSourcesUnderTheControllerInSceneOrder) {
    auto tmpl = MakeTemplate("Sound", [](GameObject& r) {
        r.AddComponent<SoundController>();
        r.AddComponent<AudioSource>();
        GameObject* off = CreateGameObject("Off", &r.transform());
        off->AddComponent<AudioSource>();
        off->SetActive(false);
        GameObject* a = CreateGameObject("A", &r.transform());
        CreateGameObject("A1", &a->transform())->AddComponent<AudioSource>();
        CreateGameObject("B", &r.transform())->AddComponent<AudioSource>();
    });
    // No Step is needed here: the pool is already gathered when Instantiate returns. It takes the
    // controller's own source and the nested A1, but not the inactive one.
    auto* sc = scene.Instantiate(*tmpl)->GetComponent<SoundController>();
    std::vector<std::string> names;
    for (auto& s : sc->AudioSources) names.push_back(s->gameObject().name);
    EXPECT_EQ(names, (std::vector<std::string>{"Sound", "A1", "B"}));
}

struct PoolCase {
    std::string label;
    std::vector<std::string> busy;
    std::string expected;
};

class SoundPoolChoice : public SoundControllerTest,
                        public ::testing::WithParamInterface<PoolCase> {};

// With both sources idle the sound goes to B, not A; with B busy it falls back to A. When neither
// is idle, a new source plays it.
TEST_P(SoundPoolChoice, PlayGoesToTheLastIdleSource) {
    Build(2);
    scene.Step(0.02f);
    for (const auto& name : GetParam().busy) Busy(name);
    sound->PlayAudio(kPop, 0, 0.7f);
    scene.Step(0.02f);
    EXPECT_EQ(LastPlayer(), GetParam().expected);
    EXPECT_EQ(audio->calls().back().clipName, "pop");
    EXPECT_FALSE(audio->calls().back().loop);
    EXPECT_FLOAT_EQ(audio->calls().back().volume, 0.7f);
}

// The label becomes part of the test's name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, SoundPoolChoice,
                         ::testing::Values(PoolCase{"AllIdle", {}, "B"},
                                           PoolCase{"FirstBusy", {"A"}, "B"},
                                           PoolCase{"LastBusy", {"B"}, "A"},
                                           PoolCase{"AllBusy", {"A", "B"}, "New Audio Source"}),
                         [](const auto& info) { return info.param.label; });

TEST_F(SoundControllerTest, AllBusyGrowsThePoolByOneChildAtTheControllersOrigin) {
    Build(2);
    // Moves the controller off the origin, so that a child left at the world's origin would show a
    // local position of (-5, 0, -3) instead of zero.
    root->transform().SetPosition({5, 0, 3});
    scene.Step(0.02f);
    Busy("A");
    Busy("B");
    sound->PlayAudio(kLong, 0, 1);
    scene.Step(0.02f);
    ASSERT_EQ(sound->AudioSources.size(), 3u);
    AudioSource* added = sound->AudioSources.back().get();
    EXPECT_EQ(added->gameObject().name, "New Audio Source");
    EXPECT_EQ(added->transform().parent(), &root->transform());
    EXPECT_EQ(added->transform().localPosition(), Vector3(0, 0, 0));
    EXPECT_TRUE(added->isPlaying());

    // Once a source is free again the pool is reused, not grown.
    scene.Step(0.02f);
    // B and the added source are still playing the long clip, which leaves A as the one idle
    // source.
    Source("A")->Stop();
    sound->PlayAudio(kPop, 0, 1);
    scene.Step(0.02f);
    EXPECT_EQ(sound->AudioSources.size(), 3u);
    EXPECT_EQ(LastPlayer(), "A");
}

// A burst of sounds beyond the pool's limit cuts busy one-shots short, in turn, instead of
// growing the pool without end; a loop is never cut.
TEST_F(SoundControllerTest, AFullPoolCutsBusyOneShotsInTurnAndNeverALoop) {
    Build(3);
    // The limit equals the three sources Build made, so the pool has no room to grow.
    sound->maxSources = 3;
    scene.Step(0.02f);
    AudioSource* loop = sound->PlayLoopAudio(kLong, 0, 1);
    ASSERT_EQ(loop, Source("C"));
    Busy("A");
    Busy("B");
    std::vector<std::string> players;
    // Each pass starts another long clip, so no source ever falls idle. The turn goes A, B, then
    // back to A, passing over C because it loops.
    for (int i = 0; i < 4; ++i) {
        sound->PlayAudio(kLong, 0, 1);
        scene.Step(0.02f);
        players.push_back(LastPlayer());
    }
    EXPECT_EQ(sound->AudioSources.size(), 3u);
    EXPECT_EQ(players, (std::vector<std::string>{"A", "B", "A", "B"}));
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_TRUE(loop->loop);
}

TEST_F(SoundControllerTest, PlayWaitsForItsDelayEvenWhenItIsZero) {
    Build(1);
    scene.Step(0.02f);
    sound->PlayAudio(kPop, 0, 1);
    EXPECT_EQ(audio->Count(AudioCallKind::Play), 0);
    scene.Step(0.02f);
    EXPECT_EQ(audio->Count(AudioCallKind::Play), 1);

    sound->PlayAudio(kPop, 0.5f, 1);
    // The two steps add up to 0.45 s, short of the 0.5 s delay; the next one brings it to 0.55 s.
    scene.Step(0.25f);
    scene.Step(0.2f);
    EXPECT_EQ(audio->Count(AudioCallKind::Play), 1);
    scene.Step(0.1f);
    EXPECT_EQ(audio->Count(AudioCallKind::Play), 2);
}

// A whole field harvested in one frame pops a few times, not once a crop; another sound, a
// later delay or the next frame are asked for anew.
TEST_F(SoundControllerTest, OneFramePlaysTheSameSoundAtMostItsShareOfTimes) {
    Build(1);
    sound->mostSameSoundsPerFrame = 3;
    scene.Step(0.02f);
    for (int i = 0; i < 20; ++i) sound->PlayAudio(kPop, 0, 1);
    // A different delay is counted apart from the twenty above, and 0.01 s still falls within the
    // next 0.02 s step.
    sound->PlayAudio(kPop, 0.01f, 1);
    sound->PlayAudio(kLong, 0, 1);
    scene.Step(0.02f);
    // Three of the twenty pops, one pop with the later delay and one long clip make five.
    EXPECT_EQ(audio->Count(AudioCallKind::Play), 5);
    for (int i = 0; i < 2; ++i) sound->PlayAudio(kPop, 0, 1);
    scene.Step(0.02f);
    EXPECT_EQ(audio->Count(AudioCallKind::Play), 7);
}

// Mute is checked when a sound is asked for, not when its delay runs out.
TEST_F(SoundControllerTest, MutedPlaysAreDroppedButOnesAlreadyWaitingStillPlay) {
    Build(1);
    scene.Step(0.02f);
    sound->PlayAudio(kPop, 0.3f, 1);
    sound->MuteAudio();
    EXPECT_TRUE(sound->mute);
    EXPECT_TRUE(gc->GetGameData()->audioMuted);
    sound->PlayAudio(kPop, 0, 1);
    // Thirty steps are 0.6 s, well past the 0.3 s delay of the waiting sound.
    for (int i = 0; i < 30; ++i) scene.Step(0.02f);
    EXPECT_EQ(audio->Count(AudioCallKind::Play), 1);
}

TEST_F(SoundControllerTest, SwitchingSoundBackOnStopsEverythingIncludingLoopsStartedWhileMuted) {
    Build(2);
    scene.Step(0.02f);
    sound->MuteAudio();
    AudioSource* loop = sound->PlayLoopAudio(kPop, 5, 0.4f);
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->isPlaying());  // not muted, not delayed
    EXPECT_TRUE(loop->loop);
    // Runs for 1.2 s, more than twice the clip's 0.5 s, so a source still playing must really be
    // looping.
    for (int i = 0; i < 60; ++i) scene.Step(0.02f);
    EXPECT_TRUE(loop->isPlaying());

    // MuteAudio is a switch: this second call turns sound back on, and it is this direction that
    // stops the sources.
    sound->MuteAudio();
    EXPECT_FALSE(sound->mute);
    EXPECT_FALSE(gc->GetGameData()->audioMuted);
    EXPECT_FALSE(loop->isPlaying());
}

TEST_F(SoundControllerTest, SwitchingSoundOffLetsPlayingSourcesRunOn) {
    Build(1);
    scene.Step(0.02f);
    AudioSource* loop = sound->PlayLoopAudio(kPop, 0, 1);
    sound->MuteAudio();
    EXPECT_TRUE(loop->isPlaying());
}

TEST_F(SoundControllerTest, SavedMuteStopsThePoolAtSetUpAndRefusesOneShots) {
    Build(2, /*audioMutedInRecord=*/true);
    // Made busy before the first Step, so that the set-up has playing sources to stop.
    Busy("A");
    Busy("B");
    scene.Step(0.02f);
    EXPECT_TRUE(sound->mute);
    EXPECT_FALSE(Source("A")->isPlaying());
    EXPECT_FALSE(Source("B")->isPlaying());
    sound->PlayAudio(kPop, 0, 1);
    scene.Step(0.02f);
    EXPECT_EQ(audio->Count(AudioCallKind::Play), 2);  // only the two made busy above

    sound->MuteAudio();
    sound->PlayAudio(kPop, 0, 1);
    scene.Step(0.02f);
    EXPECT_EQ(audio->Count(AudioCallKind::Play), 3);
}

TEST_F(SoundControllerTest, PoolLogsOneLinePerSourceWhenDebugLinesAreOn) {
    Build(3);
    sound->muteInDebug = false;
    scene.Step(0.02f);
    Busy("A");
    Busy("C");
    {
        ScopedLogCapture log;
        sound->PlayAudio(kPop, 0, 1);
        scene.Step(0.02f);
        std::vector<std::string> lines;
        for (auto& e : log.entries()) {
            EXPECT_EQ(e.level, LogLevel::Info);
            lines.push_back(e.message);
        }
        // The search goes on past the free B and reports C too. Walking the whole pool is also why
        // the last idle source wins.
        EXPECT_EQ(lines, (std::vector<std::string>{"A is playing. Continuing...",
                                                   "B is available. Settling in.",
                                                   "C is playing. Continuing..."}));
    }
    Busy("B");
    {
        ScopedLogCapture log;
        sound->PlayAudio(kPop, 0, 1);
        scene.Step(0.02f);
        // Three lines for the busy sources and one for the new source.
        ASSERT_EQ(log.entries().size(), 4u);
        EXPECT_EQ(log.entries().back().message,
                  "There are no available Audio Sources. Creating a new one...");
    }
}

TEST_F(SoundControllerTest, PoolStaysQuietWithDebugLinesMuted) {
    Build(1);
    scene.Step(0.02f);
    Busy("A");
    ScopedLogCapture log;
    sound->PlayAudio(kPop, 0, 1);
    scene.Step(0.02f);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(sound->AudioSources.size(), 2u);
}

TEST_F(SoundControllerTest, SourceDestroyedUnderThePoolIsSkipped) {
    Build(2);
    scene.Step(0.02f);
    // B is the source an idle pool would choose, so the sound reaching A shows that the destroyed
    // one was passed over.
    scene.Destroy(&Source("B")->gameObject());
    scene.Step(0.02f);
    sound->PlayAudio(kPop, 0, 1);
    scene.Step(0.02f);
    EXPECT_EQ(LastPlayer(), "A");
}

TEST_F(SoundControllerTest, EveryLevelLoadStopsAllPooledSourcesLoopsIncluded) {
    auto level = std::make_shared<LevelData>();
    level->levelName = "Level 1";
    level->levelObject = MakeTemplate("Farm", [](GameObject& r) { r.AddComponent<LevelObject>(); });
    auto* lc = scene.CreateGameObject("LevelController")->AddComponent<LevelController>();
    lc->levels = {level};
    // Keeps the controller from loading a level by itself, so the Load below is the only one that
    // can stop the sources.
    lc->autoLoad = false;
    Build(2);
    scene.Step(0.02f);
    AudioSource* loop = sound->PlayLoopAudio(kPop, 0, 1);
    Busy("A");
    lc->Load(level);
    for (int i = 0; i < 3; ++i) scene.Step(0.02f);
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_FALSE(Source("A")->isPlaying());
    // One Stop for the loop on B and one for A. The set-up adds none, since the record is not
    // muted.
    EXPECT_EQ(audio->Count(AudioCallKind::Stop), 2);
}

TEST_F(SoundControllerTest, DelayedSoundDiesWithTheController) {
    Build(1);
    scene.Step(0.02f);
    sound->PlayAudio(kPop, 0.1f, 1);
    scene.Destroy(root);
    // Steps through 0.2 s, twice the delay, to show that the waiting sound went with its
    // controller.
    for (int i = 0; i < 10; ++i) scene.Step(0.02f);
    EXPECT_EQ(audio->Count(AudioCallKind::Play), 0);
}

}  // namespace
}  // namespace gf
