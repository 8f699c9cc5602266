#include "WindowRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "content/SceneBuilder.h"
#include "content/SceneTargets.h"
#include "content/ScriptPlayer.h"
#include "look/GameLooks.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/backend/gl/GameWindow.h"
#include "platform/backend/gl/GlRenderer.h"
#include "platform/backend/gl/OpenAlAudio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace gf {

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr float kScriptFrameTime = 1.0f / 60.0f;

// The developer panel's keys: F1 clears the save, F2 adds money, F3 plays the money burst.
constexpr const char* kDeveloperKeys[] = {"clear-save", "add-money", "burst"};

int Refuse(const std::string& line) {
    std::fprintf(stderr, "grillfield: %s\n", line.c_str());
    return 2;
}

// One window session; the scene lives inside it so it is gone before the sound device closes.
class Session {
  public:
    Session(gl::GameWindow& window, gl::GlRenderer& renderer)
        : window_(window), renderer_(renderer) {
        window_.OnFunctionKey([this](int n) {
            if (n >= 1 && n <= static_cast<int>(std::size(kDeveloperKeys)))
                keyCommands_.emplace_back(kDeveloperKeys[n - 1]);
        });
    }
    ~Session() { window_.OnFunctionKey(nullptr); }

    int Play(const GameContent& content, const CommandLine& options,
             const std::optional<PlayScript>& script) {
        // Clearing the save acts on the file before the game reads it, so the run starts fresh.
        for (const auto& command : options.devCommands)
            if (command == "clear-save") SceneBuilder::ClearSaveData();
        root_ = SceneBuilder::Load(scene_, content);
        // The same settling frames as the headless runner, shown: the developer commands and
        // the script act on the settled game.
        constexpr long long kStartUpFrames = 3;
        const long long limit = options.frames;
        long long frames = 0;
        for (; frames < kStartUpFrames && frames != limit; ++frames) {
            if (!BeginFrame()) return Quit();
            scene_.Step(kScriptFrameTime);
            if (!EndFrame()) return Quit();
        }
        for (const auto& command : options.devCommands)
            if (command != "clear-save") SceneBuilder::RunDevCommand(*root_, command);

        if (script) {
            if (!BeginFrame()) return Quit();
            ScriptPlayer player(scene_, MakeSceneTargets(scene_), kScriptFrameTime,
                                *options.script);
            player.afterFrame = [this] { return EndFrame() && BeginFrame(); };
            auto outcome = player.Play(*script, limit >= 0 ? std::max(0LL, limit - frames) : -1);
            frames += player.framesRun();
            if (outcome == ScriptPlayer::Outcome::Failed) {
                // As headless: a refused script ends the run without its last save.
                SceneBuilder::DiscardRun(*root_);
                return Refuse(player.error());
            }
            if (outcome == ScriptPlayer::Outcome::Quit) return Quit();
            if (closed_) return Quit();
        }

        double last = window_.Time();
        while ((limit < 0 || frames < limit) && BeginFrame()) {
            double now = window_.Time();
            // A stall (a dragged window, a debugger) must not fast-forward the crops.
            float dt = static_cast<float>(std::clamp(now - last, 0.0, 0.1));
            last = now;
            scene_.Step(dt);
            ++frames;
            if (!EndFrame()) break;
        }
        return Quit();
    }

  private:
    // Events in, the screen size for this frame; false once the window is closed.
    bool BeginFrame() {
        if (closed_ || !window_.PollEvents()) {
            closed_ = true;
            return false;
        }
        for (const auto& command : std::exchange(keyCommands_, {}))
            SceneBuilder::RunDevCommand(*root_, command);
        window_.FramebufferSize(width_, height_);
        if (width_ > 0 && height_ > 0) {
            // The canvas scales with the window: the reference size fits inside it, and the
            // longer side gets the extra room.
            Screen::SetPixelSize(width_, height_);
        }
        return true;
    }

    // Draws and shows the frame, then waits out the rest of it at the game's frame rate.
    bool EndFrame() {
        if (width_ > 0 && height_ > 0) renderer_.Render(scene_, width_, height_);
        window_.SwapBuffers();
        int fps = Application::TargetFrameRate();
        auto now = Clock::now();
        if (fps > 0 && lastShown_ != Clock::time_point{}) {
            auto due = lastShown_ + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(1.0 / fps));
            if (due > now) {
                std::this_thread::sleep_until(due);
                now = due;
            }
        }
        lastShown_ = now;
        return !closed_;
    }

    int Quit() {
        scene_.Quit();
        return 0;
    }

    using Clock = std::chrono::steady_clock;
    gl::GameWindow& window_;
    gl::GlRenderer& renderer_;
    Scene scene_;
    GameObject* root_ = nullptr;
    std::vector<std::string> keyCommands_;  // asked for by key since the last frame
    int width_ = kWidth, height_ = kHeight;
    bool closed_ = false;
    Clock::time_point lastShown_{};
};

}  // namespace

int WindowRunner::Run(const GameContent& content, const CommandLine& options,
                      const std::optional<PlayScript>& script) {
    gl::GameWindow window;
    std::string error;
    if (!window.Open(kWidth, kHeight, "Grillfield", error))
        return Refuse("cannot open the window (" + error +
                      "); run with --headless to play without a display");
    gl::GlRenderer renderer;
    const std::string contentDir = gl::FindContentDir();
    if (!renderer.Init(contentDir, GameLooks::Instance()))
        return Refuse("the window's OpenGL ES 3 cannot draw the game");

    std::shared_ptr<gl::OpenAlAudio> sound = gl::OpenAlAudio::Open(contentDir + "/sounds", error);
    if (sound) {
        Audio::SetBackend(sound);
    } else {
        Log::Info("Sound is off: " + error + "; the game plays silently");
    }
    int code = 0;
    {
        Session session(window, renderer);
        code = session.Play(content, options, script);
    }
    Audio::SetBackend(nullptr);
    return code;
}

}  // namespace gf
