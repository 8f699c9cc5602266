/*
 * Finds a button by name and gives the centre of its rectangle, searching the scene anew at each
 * call.
 */
#include "content/SceneTargets.h"

#include "platform/ui.h"

namespace gf {

namespace {

// The centre of a widget a finger can press: active, with a rectangle on the screen.
std::optional<Vector2> WidgetCentre(const GameObject* object) {
    if (!object || !object->activeInHierarchy()) return std::nullopt;
    auto* rect = object->GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    Vector2 min, max;
    rect->GetWorldRect(min, max);
    // Corners at (100, 40) and (300, 80) give (200, 60).
    return Vector2{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
}

}  // namespace

ScriptTargets MakeSceneTargets(Scene& scene) {
    ScriptTargets t;
    t.cell = [](int, int) -> std::optional<Vector2> { return std::nullopt; };
    t.catalogueEntry = [](const std::string&) -> std::optional<Vector2> { return std::nullopt; };
    t.harvestTool = []() -> std::optional<Vector2> { return std::nullopt; };
    t.plotOnOffer = []() -> std::optional<Vector2> { return std::nullopt; };
    // The scene is held by reference and must outlive the returned targets. The first button with
    // the name decides: if it is inactive or has no rectangle, the answer is nothing.
    t.button = [&scene](const std::string& name) -> std::optional<Vector2> {
        for (Button* b : scene.FindObjectsOfType<Button>())
            if (b->gameObject().name == name) return WidgetCentre(&b->gameObject());
        return std::nullopt;
    };
    return t;
}

}  // namespace gf
