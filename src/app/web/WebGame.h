// The game in a browser page: the scene, its canvas, and the page's life around it.
//
// The page drives it: one Frame() per animation frame, Pause() when the page is hidden or
// shown again, Quit() when the player leaves. The game saves itself at those moments and after
// its own events; whatever changed in the save folder is then written through to the browser's
// storage, in a task of its own right after the frame (see PersistentFolder). Another tab taking
// the game over stops it without a save, and a backup the player picks replaces the farm.
//
// The game's screen is never smaller than the 540×960 pixels its layout was made for: the
// reference fits inside the canvas and the longer side gets the extra room, so the catalogue and
// the counters keep their intended size on every screen. The drawing buffer has the device's
// own pixels (up to two to the CSS pixel) and the renderer stretches the game's screen over it.
#pragma once

#include <memory>
#include <string>

#include "app/FrameHooks.h"
#include "app/GameSession.h"
#include "app/web/PersistentFolder.h"
#include "app/web/WebInput.h"
#include "platform/engine.h"

namespace gf {

class WebGraphics;
class AudioBackend;

// The page's side of the session's frames: the canvas fitted before, the frame drawn and the
// save written through after.
class WebGame : private FrameHooks {
  public:
    WebGame();
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // Reads the content and builds the scene on the page's canvas; false (with a line on the
    // console) when the content is bad or the browser cannot draw it.
    bool Start(const std::string& contentFile, const std::string& canvasSelector);

    void Frame(double nowMs);
    void Pause(bool paused);
    void Quit();
    // Stops the game where it is, without a save: another tab plays this farm now, and this
    // page's farm is older than the one in the browser's storage.
    void Stop();
    bool quit() const { return quit_; }

    // Makes `bytes` (a backup the player picked, FarmBackup) the farm, when its save loads: the
    // farm played until now is saved, kept aside with its extras (the save's name in `kept`) and
    // the game stops, so the page can start again on the restored one. Otherwise the game plays
    // on; returns what is wrong.
    std::string Restore(const std::string& bytes, std::string& kept);
    // The farm as a backup file (FarmBackup): its save and extras; empty before the first save.
    std::string Backup();

    // Where the page may put a button of its own: the box of the top row's last button (the
    // upgrades), in CSS pixels from the canvas's top-left, as JSON {left, top, right, bottom};
    // null when it is not on screen.
    std::string TopRowEnd();

    // What the page's test hook reads: the money counter, the field's cells with their places
    // on the page, the crops on them, the catalogue entries. JSON.
    std::string State();

  private:
    bool BeginFrame() override;
    bool EndFrame() override;
    float FreePlayFrameTime() override;
    void FreePlayStarts() override;
    // Fits the drawing buffer to the canvas; true when it changed.
    bool FitCanvas();

    std::unique_ptr<GameSession> session_;
    WebInput input_;
    PersistentFolder saves_;
    std::unique_ptr<WebGraphics> graphics_;
    std::shared_ptr<AudioBackend> sound_;
    std::string canvas_;
    double nowMs_ = 0;
    double lastFrameMs_ = -1;
    double cssWidth_ = 0, cssHeight_ = 0, pixelRatio_ = 0;
    int bufferWidth_ = 0, bufferHeight_ = 0;  // the drawing buffer, in device pixels
    double gamePerCss_ = 1;                   // the game's screen pixels to a CSS pixel
    bool paused_ = false;
    bool quit_ = false;
    // A frame longer than this (a stall, a debugger) is run as this much time, so the fixed
    // steps never catch up on seconds at once; past a wait of the idle pace (app/IdlePace.h),
    // for the field's next change, the wait counts too.
    static constexpr double kLongestFrame = 0.25;
    bool freePlay_ = false;
    double longestFrame_ = kLongestFrame;
    double wakeAtMs_ = 0;
    double lastEventMs_ = 0;
    unsigned long long seenEvents_ = 0;
};

}  // namespace gf
