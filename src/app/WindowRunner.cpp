#include "app/WindowRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/FrameHooks.h"
#include "app/IdlePace.h"
#include "look/GameLooks.h"
#include "platform/analytics.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/backend/gles/GlRenderer.h"
#include "platform/backend/glfw/GameWindow.h"
#include "platform/backend/openal/OpenAlAudio.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/ui.h"

namespace gf {

namespace {

constexpr int kWidth = 540, kHeight = 960;

// The developer panel's keys: F1 clears the save, F2 adds money, F3 plays the money burst.
constexpr const char* kDeveloperKeys[] = {"clear-save", "add-money", "burst"};

// The window around the session's frames: events and the screen size in, the frame drawn and
// shown at the game's frame rate.
class WindowHooks : public FrameHooks {
  public:
    WindowHooks(gl::GameWindow& window, gl::GlRenderer& renderer, GameSession& session)
        : window_(window), renderer_(renderer), session_(session) {
        window_.OnFunctionKey([this](int n) {
            if (n >= 1 && n <= static_cast<int>(std::size(kDeveloperKeys)))
                keyCommands_.emplace_back(kDeveloperKeys[n - 1]);
        });
    }
    ~WindowHooks() override { window_.OnFunctionKey(nullptr); }

    bool BeginFrame() override {
        if (closed_ || !window_.PollEvents()) {
            closed_ = true;
            return false;
        }
        for (const auto& command : std::exchange(keyCommands_, {})) session_.RunDevCommand(command);
        window_.FramebufferSize(width_, height_);
        if (width_ > 0 && height_ > 0) {
            // The canvas scales with the window: the reference size fits inside it, and the
            // longer side gets the extra room.
            Screen::SetPixelSize(width_, height_);
        }
        return true;
    }

    // Draws and shows the frame, then waits out the rest of it at the game's frame rate; a
    // settled field waits for its next change instead, or for the player's next event.
    bool EndFrame() override {
        if (width_ > 0 && height_ > 0) renderer_.Render(session_.scene(), width_, height_);
        window_.SwapBuffers();
        int fps = Application::TargetFrameRate();
        if (freePlay_) {
            const double now = window_.Time();
            if (window_.eventCount() != seenEvents_) {
                seenEvents_ = window_.eventCount();
                lastEvent_ = now;
            }
            const double wait = IdlePace::Wait(session_.scene().NextWake(), now - lastEvent_,
                                               fps > 0 ? 1.0 / fps : 1.0 / 60);
            longestFrame_ = IdlePace::LongestFrame(wait, kLongestFrame);
            if (wait > 0) {
                if (!window_.WaitEvents(wait)) closed_ = true;
                lastShown_ = Clock::now();
                return !closed_;
            }
        }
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

    void FreePlayStarts() override {
        last_ = lastEvent_ = window_.Time();
        freePlay_ = true;
    }

    float FreePlayFrameTime() override {
        double now = window_.Time();
        // A stall (a dragged window, a debugger) must not fast-forward the crops; a wait for
        // the field's next change is no stall.
        float dt = static_cast<float>(std::clamp(now - last_, 0.0, longestFrame_));
        last_ = now;
        return dt;
    }

  private:
    using Clock = std::chrono::steady_clock;
    gl::GameWindow& window_;
    gl::GlRenderer& renderer_;
    GameSession& session_;
    std::vector<std::string> keyCommands_;  // asked for by key since the last frame
    int width_ = kWidth, height_ = kHeight;
    bool closed_ = false;
    Clock::time_point lastShown_{};
    double last_ = 0;
    static constexpr double kLongestFrame = 0.1;
    double longestFrame_ = kLongestFrame;
    // Free play paces itself by the scene; the settling frames and a script run flat out.
    bool freePlay_ = false;
    std::uint64_t seenEvents_ = 0;
    double lastEvent_ = 0;
};

}  // namespace

int WindowRunner::Run(GameContent content, GameSession::Plan plan, const std::string& contentDir) {
    // The data folder is claimed before anything opens: a second game never shows a window.
    Platform platform;
    platform.analytics = std::make_shared<FileAnalyticsBackend>();
    auto session =
        std::make_unique<GameSession>(std::move(content), std::move(plan), std::move(platform));
    if (auto refused = session->Claim()) return Refuse(*refused);

    gl::GameWindow window;
    std::string error;
    if (!window.Open(kWidth, kHeight, "Grillfield", error))
        return Refuse("cannot open the window (" + error +
                      "); run with --headless to play without a display");
    gl::GlRenderer renderer;
    if (!renderer.Init(contentDir, GameLooks::Instance()))
        return Refuse("the window's OpenGL ES 3 cannot draw the game");

    std::shared_ptr<gl::OpenAlAudio> sound = gl::OpenAlAudio::Open(contentDir + "/sounds", error);
    if (sound) {
        session->scene().platform().audio = sound;
    } else {
        Log::Info("Sound is off: " + error + "; the game plays silently");
    }
    int code = 0;
    session->Start();
    {
        WindowHooks hooks(window, renderer, *session);
        if (session->Run(hooks) == GameSession::End::Failed) {
            code = Refuse(session->error());
        } else {
            session->Quit();
        }
    }
    // The scene goes with the session, before the sound device closes.
    session.reset();
    return code;
}

}  // namespace gf
