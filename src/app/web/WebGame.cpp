#include "app/web/WebGame.h"

#include <emscripten/em_js.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/FarmRestore.h"
#include "app/IdlePace.h"
#include "app/web/WebGraphics.h"
#include "content/ContentError.h"
#include "content/ContentReader.h"
#include "core/SaveLoadController.h"
#include "crops/Item.h"
#include "crops/ItemObject.h"
#include "grid/Map.h"
#include "grid/MapCell.h"
#include "platform/analytics.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/backend/openal/OpenAlAudio.h"
#include "platform/backend/web/WebHaptics.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/ui.h"

namespace gf {

namespace {

// Phones with three or more device pixels to the CSS pixel are drawn at two: the difference is
// hard to see, and the fill rate of their GPUs is better spent on a steady frame.
constexpr double kMostPixelsPerCss = 2;

// The most device pixels to the CSS pixel the page asks for instead (its `?pixels=N`, to
// measure what another buffer costs), or 0 for the game's own choice.
EM_JS(double, grillfield_pixels_asked, (), { return Module['grillfieldMostPixelsPerCss'] || 0; });

double MostPixelsPerCss() {
    const double asked = grillfield_pixels_asked();
    return asked >= 1 && asked <= 4 ? asked : kMostPixelsPerCss;
}

const char* CellTypeName(CellType type) {
    switch (type) {
        case CellType::Empty:
            return "Empty";
        case CellType::Filled:
            return "Filled";
        case CellType::Locked:
            return "Locked";
    }
    return "?";
}

}  // namespace

WebGame::WebGame() : saves_(Application::PersistentDataPath()) {}
WebGame::~WebGame() = default;

bool WebGame::Start(const std::string& contentFile, const std::string& canvasSelector) {
    canvas_ = canvasSelector;
    GameContent content;
    try {
        content = ContentReader::ReadFile(contentFile);
    } catch (const ContentError& e) {
        Log::Error(e.what());
        return false;
    }
    graphics_ = std::make_unique<WebGraphics>();
    const std::string contentDir = contentFile.substr(0, contentFile.find_last_of('/'));
    if (!graphics_->Init(canvas_, contentDir)) return false;
    // The browser holds the sound back until the first touch (web/grillfield-pre.js lets it
    // out); until then what plays is silent, and the game is the same.
    std::string error;
    sound_ = gl::OpenAlAudio::Open(contentDir + "/sounds", error);
    Platform platform;
    if (sound_) {
        platform.audio = sound_;
    } else {
        Log::Error("Playing without sound: " + error);
    }
    platform.haptics = std::make_shared<WebHaptics>();
    platform.analytics = std::make_shared<FileAnalyticsBackend>();

    saves_.MarkStored();
    FitCanvas();
    input_.Install(canvas_.c_str());
    // The page plays on until the player leaves it.
    session_ =
        std::make_unique<GameSession>(std::move(content), GameSession::Plan{}, std::move(platform));
    session_->Start();
    saves_.WriteThroughIfChanged();
    return true;
}

bool WebGame::FitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight);
    if (cssWidth < 1 || cssHeight < 1) return false;  // not laid out yet
    const double pixelRatio =
        std::clamp(emscripten_get_device_pixel_ratio(), 1.0, MostPixelsPerCss());
    if (cssWidth == cssWidth_ && cssHeight == cssHeight_ && pixelRatio == pixelRatio_) return false;
    cssWidth_ = cssWidth;
    cssHeight_ = cssHeight;
    pixelRatio_ = pixelRatio;

    // The drawing buffer has the screen's own pixels, so text and edges stay sharp. The game
    // lays itself out in a screen of its own size that the 540×960 reference fits inside,
    // the longer side getting the extra room; the renderer stretches that over the buffer.
    bufferWidth_ = std::max(1, static_cast<int>(std::lround(cssWidth * pixelRatio)));
    bufferHeight_ = std::max(1, static_cast<int>(std::lround(cssHeight * pixelRatio)));
    emscripten_set_canvas_element_size(canvas_.c_str(), bufferWidth_, bufferHeight_);
    Screen::SetPixelSize(bufferWidth_, bufferHeight_);
    const int height = Screen::height();
    gamePerCss_ = static_cast<double>(height) / cssHeight;
    input_.SetViewport(cssHeight, gamePerCss_);
    return true;
}

void WebGame::Frame(double nowMs) {
    if (quit_) return;
    // A settled field lets the page's animation frames go by until its next change is due, the
    // player touches it or the canvas changes size; the canvas keeps showing the last frame.
    const bool event = input_.eventCount() != seenEvents_;
    if (event) {
        seenEvents_ = input_.eventCount();
        lastEventMs_ = nowMs;
    }
    if (nowMs < wakeAtMs_ && !event && !FitCanvas()) return;
    nowMs_ = nowMs;
    session_->Advance(*this);
    wakeAtMs_ = 0;
    if (!freePlay_) return;
    const double wait =
        IdlePace::Wait(session_->scene().NextWake(), (nowMs - lastEventMs_) / 1000.0, 1.0 / 60.0);
    longestFrame_ = IdlePace::LongestFrame(wait, kLongestFrame);
    if (wait > 0) wakeAtMs_ = nowMs + wait * 1000.0;
}

void WebGame::FreePlayStarts() {
    freePlay_ = true;
    lastEventMs_ = nowMs_;
}

bool WebGame::BeginFrame() {
    FitCanvas();
    return true;
}

float WebGame::FreePlayFrameTime() {
    double dt = lastFrameMs_ < 0 ? 1.0 / 60.0 : (nowMs_ - lastFrameMs_) / 1000.0;
    lastFrameMs_ = nowMs_;
    return static_cast<float>(std::clamp(dt, 0.0, longestFrame_));
}

bool WebGame::EndFrame() {
    graphics_->Draw(session_->scene(), bufferWidth_, bufferHeight_);
    saves_.WriteThroughIfChanged();
    return true;
}

void WebGame::Pause(bool paused) {
    if (quit_ || paused == paused_) return;
    paused_ = paused;
    wakeAtMs_ = 0;  // shown again, the page draws at once
    session_->Pause(paused);
    // The time spent hidden is not a frame of play.
    lastFrameMs_ = -1;
    saves_.WriteThroughBeforeLeaving();
}

void WebGame::Quit() {
    if (quit_) return;
    quit_ = true;
    session_->Quit();
    saves_.WriteThroughBeforeLeaving();
}

void WebGame::Stop() {
    quit_ = true;
}

std::string WebGame::Restore(const std::string& bytes, std::string& kept) {
    if (quit_) return "the game has stopped";
    std::string error = FarmRestore::Check(bytes);
    if (!error.empty()) return error;
    Quit();
    if (!FarmRestore::Replace(SaveLoadController::SavePath(), bytes, kept, error)) {
        Log::Error("The farm could not be restored: " + error);
        return error;
    }
    Log::Info("A farm was restored from a backup" +
              (kept.empty() ? std::string() : "; the one before it is kept as " + kept));
    saves_.WriteThroughBeforeLeaving();
    return {};
}

std::string WebGame::TopRowEnd() {
    GameObject* button = session_->scene().Find("UpgradesButton");
    auto* rect = button ? button->GetComponent<RectTransform>() : nullptr;
    if (!rect || gamePerCss_ <= 0) return "null";
    Vector2 min, max;
    rect->GetWorldRect(min, max);
    const double height = Screen::height();
    return nlohmann::json{{"left", min.x / gamePerCss_},
                          {"top", (height - max.y) / gamePerCss_},
                          {"right", max.x / gamePerCss_},
                          {"bottom", (height - min.y) / gamePerCss_}}
        .dump();
}

std::string WebGame::State() {
    // Game pixels (bottom-left origin) to CSS pixels from the canvas's top-left.
    const double scale = gamePerCss_ > 0 ? gamePerCss_ : 1;
    const double height = Screen::height();
    auto page = [&](Vector2 p) {
        return nlohmann::json{{"x", p.x / scale}, {"y", (height - p.y) / scale}};
    };

    const Scene& scene = session_->scene();
    const GameScene& game = session_->game();
    nlohmann::json state;
    state["frame"] = scene.frameCount();
    state["paused"] = paused_;
    state["quit"] = quit_;
    state["screen"] = {{"width", Screen::width()}, {"height", Screen::height()}};
    Text* moneyText =
        game.money && game.money->gameObject().activeInHierarchy() ? game.money.get() : nullptr;
    state["money"] = moneyText ? nlohmann::json(moneyText->text) : nlohmann::json();

    state["cells"] = nlohmann::json::array();
    state["crops"] = nlohmann::json::array();
    Map* map = game.map.get();
    Camera* camera = Camera::main();
    if (map && camera) {
        for (const Ref<MapCell>& ref : map->Cells()) {
            MapCell* cell = ref.get();
            if (!cell) continue;
            Vector3 p = camera->WorldToScreenPoint(cell->transform().position());
            nlohmann::json entry = page({p.x, p.y});
            entry["row"] = cell->Coord().Row;
            entry["column"] = cell->Coord().Column;
            entry["type"] = CellTypeName(cell->CellType());
            state["cells"].push_back(entry);
            if (ItemObject* crop = cell->AssignedItemObject())
                state["crops"].push_back({{"row", cell->Coord().Row},
                                          {"column", cell->Coord().Column},
                                          {"kind", crop->gameObject().name}});
        }
    }

    state["catalogue"] = nlohmann::json::array();
    for (const Ref<Item>& ref : game.entries) {
        Item* item = ref.get();
        auto* rect = item ? item->GetComponent<RectTransform>() : nullptr;
        if (!rect || !item->ItemObjectTemplate || !rect || !item->gameObject().activeInHierarchy())
            continue;
        Vector2 min, max;
        rect->GetWorldRect(min, max);
        nlohmann::json entry = page({(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f});
        entry["kind"] = item->ItemObjectTemplate->name;
        state["catalogue"].push_back(entry);
    }
    return state.dump();
}

}  // namespace gf
