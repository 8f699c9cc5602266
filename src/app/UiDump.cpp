/*
 * Turns what is on the screen at one moment into a JSON array and stores it in a file. Make
 * appends entries from back to front: the field's cells, the canvases under the world labels,
 * those labels, then the remaining canvases. A second pass compares each entry after the cells
 * with the ones that follow it, so the order of appending decides what counts as covered.
 * Rectangles are worked out in layout units with y up and become device pixels only when they are
 * stored. Write calls Make first and touches the file only once the text is complete.
 */
#include "app/UiDump.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "grid/Map.h"
#include "grid/MapCell.h"
#include "platform/camera.h"
#include "platform/draw/FontAtlas.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace gf {

namespace {

// What the renderer would draw of an element: a graphic that is not fully transparent, or a
// button (a press lands on it whatever it looks like).
bool Shows(const GameObject& go) {
    // Asked before the graphics, so a button with no picture, or a disabled one, is still listed.
    if (go.GetComponent<Button>()) return true;
    for (const auto& c : go.components()) {
        auto* g = dynamic_cast<const Graphic*>(c.get());
        if (!g || !g->enabled() || g->color.a <= 0) continue;
        auto* text = dynamic_cast<const Text*>(g);
        // An empty label draws nothing, but another graphic on the same object may still count, so
        // the search goes on.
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
    // Runs one step past the last character so that the final line, which has no newline after it,
    // is measured too. An empty text therefore counts as one line.
    for (std::size_t i = 0; i <= text.text.size(); ++i)
        if (i == text.text.size() || text.text[i] == '\n') {
            widest = std::max(widest, font.Measure(text.text.substr(start, i - start), size));
            ++lines;
            start = i + 1;
        }
    // The first line takes the font size and each further one 1.15 times it: three lines at size
    // 20 give 20 * (1 + 2.3) = 66.
    return {widest, size * (1 + 1.15f * static_cast<float>(lines - 1))};
}

// Climbs from the element to its root, putting each parent's name in front.
std::string PathOf(const Transform& t) {
    std::string path = t.gameObject().name;
    for (const Transform* p = t.parent(); p; p = p->parent())
        path = p->gameObject().name + "/" + path;
    return path;
}

// Two decimals keep the numbers short and steady. The value is widened before rounding, since a
// rounded float turned into a double would show its float error in the JSON.
double Round(float v) {
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

}  // namespace

bool UiDump::Make(Scene& scene, const Map* map, const std::string& fontPath, std::string& json,
                  std::string& error) {
    FontAtlas font;
    if (!font.Load(fontPath)) {
        error = fontPath + ": the font cannot be read to measure the labels";
        return false;
    }
    const float perUnit = Screen::pixelsPerUnit();
    const float screenW = static_cast<float>(Screen::width());
    const float screenH = static_cast<float>(Screen::height());
    // Layout units with y up to device pixels from the top-left.
    auto deviceRect = [&](Vector2 lo, Vector2 hi) {
        // The top edge comes from hi.y because y is flipped. On a screen 960 units high at 2
        // pixels per unit, (10, 900) to (110, 940) becomes [20, 40, 200, 80].
        return nlohmann::json{Round(lo.x * perUnit), Round((screenH - hi.y) * perUnit),
                              Round((hi.x - lo.x) * perUnit), Round((hi.y - lo.y) * perUnit)};
    };
    auto offScreen = [&](Vector2 lo, Vector2 hi) {
        // An area that only touches an edge of the screen counts as off it.
        return hi.x <= 0 || hi.y <= 0 || lo.x >= screenW || lo.y >= screenH;
    };
    // Without a main camera nothing in the world can be projected, so both the cells and the world
    // labels are left out.
    Camera* camera = Camera::main();

    std::vector<Canvas*> canvases;
    if (auto* system = scene.FindSystem<CanvasSystem>()) canvases = system->CanvasesInDrawOrder();
    nlohmann::json out = nlohmann::json::array();
    // The field's cells lie under everything on the screen.
    if (map && camera)
        for (const Ref<MapCell>& ref : map->Cells()) {
            const MapCell* cell = ref.get();
            if (!cell) continue;
            const Transform& t = cell->transform();
            const Vector3 c = t.position(), scale = t.lossyScale();
            // Starts inside out, so that the first corner sets both bounds.
            Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
            // Bit 0 of the corner number picks the side in x and bit 1 the side in z; corner 2,
            // for example, is (-0.5, +0.5) times the scale. All four are projected because the
            // camera can turn the flat square into a slanted shape, and the entry holds the
            // upright box around it.
            for (int corner = 0; corner < 4; ++corner) {
                Vector3 s =
                    camera->WorldToScreenPoint(c + Vector3{(corner & 1 ? 0.5f : -0.5f) * scale.x, 0,
                                                           (corner & 2 ? 0.5f : -0.5f) * scale.z});
                lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
                hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
            }
            const Coord at = cell->Coord();
            nlohmann::json entry;
            entry["name"] = "cell " + std::to_string(at.Row) + "," + std::to_string(at.Column);
            entry["path"] = PathOf(t);
            entry["cell"] = true;
            entry["state"] = cell->CellType() == CellType::Locked   ? "locked"
                             : cell->CellType() == CellType::Filled ? "filled"
                                                                    : "empty";
            // Cells are neither clipped nor tested against the screen, so a rectangle may lie
            // partly or wholly outside it.
            entry["rect"] = deviceRect(lo, hi);
            entry["hit"] = false;
            entry["interactive"] = false;
            entry["text"] = "";
            out.push_back(std::move(entry));
        }
    // Marks where the cells end. The covering pass starts here, so cells never get a "covered"
    // key.
    const std::size_t firstUi = out.size();

    auto visitCanvas = [&](Canvas* canvas) {
        if (!canvas->isActiveAndEnabled()) return;
        // In drawing order, so later entries lie on top of earlier ones.
        VisitInDrawOrder(canvas->transform(), [&](const Transform& node) {
            const GameObject& go = node.gameObject();
            auto* rect = go.GetComponent<RectTransform>();
            // Every way out of this visitor returns true, so the walk is told the same for a
            // skipped element as for a listed one.
            if (!rect || !Shows(go)) return true;
            Vector2 clipMin, clipMax, min, max;
            if (!VisibleArea(go, clipMin, clipMax)) return true;
            rect->GetWorldRect(min, max);
            // The corners are put in order before they are cut to the mask, because a mirrored
            // element may hand them over swapped.
            const Vector2 lo{std::max({std::min(min.x, max.x), clipMin.x}),
                             std::max({std::min(min.y, max.y), clipMin.y})};
            const Vector2 hi{std::min({std::max(min.x, max.x), clipMax.x}),
                             std::min({std::max(min.y, max.y), clipMax.y})};
            // Nothing is left inside the masks.
            if (lo.x >= hi.x || lo.y >= hi.y) return true;
            // Wholly off the screen is not seen (a closed menu waiting above the top edge).
            if (offScreen(lo, hi)) return true;

            nlohmann::json entry;
            entry["name"] = go.name;
            entry["path"] = PathOf(node);
            entry["rect"] = deviceRect(lo, hi);
            entry["hit"] = IsHitTarget(go);
            const Vector2 fullLo{std::min(min.x, max.x), std::min(min.y, max.y)};
            const Vector2 fullHi{std::max(min.x, max.x), std::max(min.y, max.y)};
            if (lo.x > fullLo.x || lo.y > fullLo.y || hi.x < fullHi.x || hi.y < fullHi.y)
                entry["fullRect"] = deviceRect(fullLo, fullHi);
            const Button* button = go.GetComponent<Button>();
            entry["interactive"] = button != nullptr && button->enabled();
            if (button) entry["pressable"] = button->CanClick();
            const Image* image = go.GetComponent<Image>();
            // Marks a visible picture, which is what the covering pass looks for over a world
            // label.
            if (image && image->enabled() && image->color.a > 0) entry["panel"] = true;
            const Text* text = go.GetComponent<Text>();
            if (text && LabelCutByMask(fullLo, fullHi, clipMin, clipMax)) {
                // Left out by the renderer: a label with nothing else to show is not seen.
                if (!entry.contains("panel") && !button) return true;
                // The entry stays for its picture or button, but with an empty text and no
                // "textSize".
                text = nullptr;
            }
            entry["text"] = text ? text->text : "";
            if (text && text->enabled() && !text->text.empty()) {
                // Measured straight in device pixels. The scale's sign is dropped so that a
                // mirrored label does not get a negative size.
                Vector2 size = TextSize(font, *text, std::fabs(node.lossyScale().y) * perUnit);
                entry["textSize"] = {Round(size.x), Round(size.y)};
            }
            out.push_back(std::move(entry));
            return true;
        });
    };
    // Shared by the two canvas loops: the first stops at the first canvas drawn over the world
    // labels, and the second carries on from that one. Each canvas is thus visited once, with the
    // labels appended in between.
    std::size_t next = 0;
    for (; next < canvases.size() && !canvases[next]->DrawnOverWorldLabels(); ++next)
        visitCanvas(canvases[next]);
    // The labels that hang in the world, where the renderer puts them: over the canvases
    // under the field's level, under the screen's own panels.
    if (camera)
        for (Text* text : RenderRegistry::Of(scene).texts()) {
            // A label with a RectTransform is laid out as a canvas element and belongs to the
            // canvas walk, so only the others are taken here.
            if (!text->isActiveAndEnabled() || text->gameObject().IsMarkedForDestruction() ||
                text->GetComponent<RectTransform>() || text->text.empty() || text->color.a <= 0)
                continue;
            const Vector3 p = camera->WorldToScreenPoint(text->transform().position());
            // A point behind the camera still projects to some place on the screen, where the
            // label would be listed by mistake.
            if (p.z <= 0) continue;
            // Kept in layout units, unlike the canvas labels, because the rectangle centred on the
            // projected point is built from it; the conversion to pixels comes with "textSize".
            const Vector2 size = TextSize(font, *text, std::fabs(text->transform().lossyScale().y));
            const Vector2 lo{p.x - size.x * 0.5f, p.y - size.y * 0.5f};
            const Vector2 hi{p.x + size.x * 0.5f, p.y + size.y * 0.5f};
            if (offScreen(lo, hi)) continue;
            nlohmann::json entry;
            entry["name"] = text->gameObject().name;
            entry["path"] = PathOf(text->transform());
            entry["world"] = true;
            entry["rect"] = deviceRect(lo, hi);
            entry["hit"] = false;
            entry["interactive"] = false;
            entry["text"] = text->text;
            entry["textSize"] = {Round(size.x * perUnit), Round(size.y * perUnit)};
            out.push_back(std::move(entry));
        }
    for (; next < canvases.size(); ++next) visitCanvas(canvases[next]);

    auto box = [](const nlohmann::json& e) {
        // From x, y, width, height to left, top, right, bottom: [100, 200, 50, 40] becomes 100,
        // 200, 150, 240.
        const auto& r = e["rect"];
        return std::array<double, 4>{r[0].get<double>(), r[1].get<double>(),
                                     r[0].get<double>() + r[2].get<double>(),
                                     r[1].get<double>() + r[3].get<double>()};
    };
    // A button wholly under a later element that takes hits (a dimmed screen behind an open
    // menu) cannot be reached: it is seen, but not pressable. A world label is covered as soon
    // as a panel drawn after it lies over any of it.
    for (std::size_t i = firstUi; i < out.size(); ++i) {
        const auto r = box(out[i]);
        const std::string path = out[i]["path"];
        const bool world = out[i].contains("world");
        bool covered = false;
        for (std::size_t j = i + 1; j < out.size() && !covered; ++j) {
            const auto o = box(out[j]);
            if (world) {
                // Any overlap with a real area is enough here; boxes that merely share an edge do
                // not count.
                covered = out[j].contains("panel") && std::min(o[2], r[2]) > std::max(o[0], r[0]) &&
                          std::min(o[3], r[3]) > std::max(o[1], r[1]);
                continue;
            }
            if (!out[j]["hit"].get<bool>()) continue;
            const std::string over = out[j]["path"];
            // A later element whose path begins with this one's is passed over; otherwise a child
            // that fills its button would make the button count as covered.
            if (over.size() > path.size() && over.compare(0, path.size(), path) == 0) continue;
            // One single element must enclose the whole box, edges included. Several that cover it
            // only together do not count.
            covered = o[0] <= r[0] && o[1] <= r[1] && o[2] >= r[2] && o[3] >= r[3];
        }
        out[i]["covered"] = covered;
        // Overrides the button's own answer from CanClick(), which was stored before anything
        // drawn later was known.
        if (covered && out[i].contains("pressable")) out[i]["pressable"] = false;
    }
    json = out.dump(1);
    return true;
}

bool UiDump::Write(Scene& scene, const Map* map, const std::string& path,
                   const std::string& contentDir, std::string& error) {
    std::string json;
    // Done before the file is opened, so a font that cannot be read leaves an earlier dump as it
    // was.
    if (!Make(scene, map, contentDir + "/fonts/DejaVuSans-Bold.ttf", json, error)) return false;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << json << '\n';
    // Flushing first brings out errors still held back by the buffer. A failed open shows up here
    // as well, so one test covers both.
    if (!f.flush()) {
        error = path + ": the UI dump cannot be written";
        return false;
    }
    return true;
}

}  // namespace gf
