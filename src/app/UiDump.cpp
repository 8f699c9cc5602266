#include "app/UiDump.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/draw/FontAtlas.h"
#include "platform/ui.h"

namespace gf {

namespace {

// What the renderer would draw of an element: a graphic that is not fully transparent, or a
// button (a press lands on it whatever it looks like).
bool Shows(const GameObject& go) {
    if (go.GetComponent<Button>()) return true;
    for (const auto& c : go.components()) {
        auto* g = dynamic_cast<const Graphic*>(c.get());
        if (!g || !g->enabled() || g->color.a <= 0) continue;
        auto* text = dynamic_cast<const Text*>(g);
        if (text && text->text.empty()) continue;
        return true;
    }
    return false;
}

// A label's text at its font size: the widest line by the lines' height.
Vector2 TextSize(const FontAtlas& font, const Text& text, float scale) {
    const float size = text.fontSize * scale;
    float widest = 0;
    int lines = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.text.size(); ++i)
        if (i == text.text.size() || text.text[i] == '\n') {
            widest = std::max(widest, font.Measure(text.text.substr(start, i - start), size));
            ++lines;
            start = i + 1;
        }
    return {widest, size * (1 + 1.15f * static_cast<float>(lines - 1))};
}

std::string PathOf(const Transform& t) {
    std::string path = t.gameObject().name;
    for (const Transform* p = t.parent(); p; p = p->parent())
        path = p->gameObject().name + "/" + path;
    return path;
}

double Round(float v) {
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

}  // namespace

bool UiDump::Make(Scene& scene, const std::string& fontPath, std::string& json,
                  std::string& error) {
    FontAtlas font;
    if (!font.Load(fontPath)) {
        error = fontPath + ": the font cannot be read to measure the labels";
        return false;
    }
    const float perUnit = Screen::pixelsPerUnit();
    const float screenW = static_cast<float>(Screen::width());
    const float screenH = static_cast<float>(Screen::height());

    std::vector<Canvas*> canvases;
    if (auto* system = scene.FindSystem<CanvasSystem>()) canvases = system->CanvasesInDrawOrder();
    nlohmann::json out = nlohmann::json::array();
    for (Canvas* canvas : canvases) {
        if (!canvas->isActiveAndEnabled()) continue;
        // In drawing order, so later entries lie on top of earlier ones.
        VisitInDrawOrder(canvas->transform(), [&](const Transform& node) {
            const GameObject& go = node.gameObject();
            auto* rect = go.GetComponent<RectTransform>();
            if (!rect || !Shows(go)) return true;
            Vector2 clipMin, clipMax, min, max;
            if (!VisibleArea(go, clipMin, clipMax)) return true;
            rect->GetWorldRect(min, max);
            const Vector2 lo{std::max({std::min(min.x, max.x), clipMin.x}),
                             std::max({std::min(min.y, max.y), clipMin.y})};
            const Vector2 hi{std::min({std::max(min.x, max.x), clipMax.x}),
                             std::min({std::max(min.y, max.y), clipMax.y})};
            if (lo.x >= hi.x || lo.y >= hi.y) return true;
            // Wholly off the screen is not seen (a closed menu waiting above the top edge).
            if (hi.x <= 0 || hi.y <= 0 || lo.x >= screenW || lo.y >= screenH) return true;

            nlohmann::json entry;
            entry["name"] = go.name;
            entry["path"] = PathOf(node);
            entry["rect"] = {Round(lo.x * perUnit), Round((screenH - hi.y) * perUnit),
                             Round((hi.x - lo.x) * perUnit), Round((hi.y - lo.y) * perUnit)};
            entry["hit"] = IsHitTarget(go);
            const Vector2 fullLo{std::min(min.x, max.x), std::min(min.y, max.y)};
            const Vector2 fullHi{std::max(min.x, max.x), std::max(min.y, max.y)};
            if (lo.x > fullLo.x || lo.y > fullLo.y || hi.x < fullHi.x || hi.y < fullHi.y)
                entry["fullRect"] = {
                    Round(fullLo.x * perUnit), Round((screenH - fullHi.y) * perUnit),
                    Round((fullHi.x - fullLo.x) * perUnit), Round((fullHi.y - fullLo.y) * perUnit)};
            const Button* button = go.GetComponent<Button>();
            entry["interactive"] = button != nullptr && button->enabled();
            if (button) entry["pressable"] = button->CanClick();
            const Text* text = go.GetComponent<Text>();
            entry["text"] = text ? text->text : "";
            if (text && text->enabled() && !text->text.empty()) {
                Vector2 size = TextSize(font, *text, std::fabs(node.lossyScale().y) * perUnit);
                entry["textSize"] = {Round(size.x), Round(size.y)};
            }
            out.push_back(std::move(entry));
            return true;
        });
    }
    // A button wholly under a later element that takes hits (a dimmed screen behind an open
    // menu) cannot be reached: it is seen, but not pressable.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto& r = out[i]["rect"];
        const std::string path = out[i]["path"];
        bool covered = false;
        for (std::size_t j = i + 1; j < out.size() && !covered; ++j) {
            if (!out[j]["hit"].get<bool>()) continue;
            const std::string over = out[j]["path"];
            if (over.size() > path.size() && over.compare(0, path.size(), path) == 0) continue;
            const auto& o = out[j]["rect"];
            covered =
                o[0] <= r[0] && o[1] <= r[1] &&
                o[0].get<double>() + o[2].get<double>() >=
                    r[0].get<double>() + r[2].get<double>() &&
                o[1].get<double>() + o[3].get<double>() >= r[1].get<double>() + r[3].get<double>();
        }
        out[i]["covered"] = covered;
        if (covered && out[i].contains("pressable")) out[i]["pressable"] = false;
    }
    json = out.dump(1);
    return true;
}

bool UiDump::Write(Scene& scene, const std::string& path, const std::string& contentDir,
                   std::string& error) {
    std::string json;
    if (!Make(scene, contentDir + "/fonts/DejaVuSans-Bold.ttf", json, error)) return false;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << json << '\n';
    if (!f.flush()) {
        error = path + ": the UI dump cannot be written";
        return false;
    }
    return true;
}

}  // namespace gf
