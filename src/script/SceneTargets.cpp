/*
 * Builds the lookups that turn a script's names and cells into screen points to press. Each one
 * searches when it is called, so it sees the scene as it is then, and gives nullopt when it finds
 * nothing to press. Four of them share ownership of the GameScene, but the button lookup holds a
 * plain reference to the Scene, which must outlive the returned targets.
 */
#include "script/SceneTargets.h"

#include "crops/Harvester.h"
#include "crops/Item.h"
#include "grid/Map.h"
#include "grid/MapCell.h"
#include "grid/MapCellGroup.h"
#include "hud/CatalogueList.h"
#include "platform/camera.h"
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
    return Vector2{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
}

}  // namespace

ScriptTargets MakeSceneTargets(Scene& scene, std::shared_ptr<const GameScene> game) {
    ScriptTargets t;
    t.cell = [game](int row, int column) -> std::optional<Vector2> {
        Map* map = game->map.get();
        Camera* camera = Camera::main();
        if (!map || !camera) return std::nullopt;
        MapCell* cell = map->GetMapCellAtCoord(Coord(row, column));
        if (!cell) return std::nullopt;
        // The point depends on the main camera's current view, so it goes stale once the camera
        // moves.
        Vector3 p = camera->WorldToScreenPoint(cell->transform().position());
        return Vector2{p.x, p.y};
    };
    t.catalogueEntry = [game](const std::string& kind) -> std::optional<Vector2> {
        for (const Ref<Item>& entry : game->entries) {
            Item* item = entry.get();
            if (!item || !item->gameObject().activeInHierarchy() || !item->ItemObjectTemplate ||
                item->ItemObjectTemplate->name != kind)
                continue;
            // A player swipes the strip until the entry shows, then taps it.
            auto* list = item->GetComponentInParent<CatalogueList>();
            auto* rect = item->GetComponent<RectTransform>();
            if (list && rect) {
                // The anchored position is that of the pivot, so the pivot's share of the width is
                // taken off: x 300, width 100 and pivot 0.5 give the span 250 to 350.
                float left = rect->anchoredPosition().x - rect->pivot.x * rect->size().x;
                list->ScrollToShow(left, left + rect->size().x);
            }
            // Taken after the scroll, so the centre reflects where the entry lies now.
            return WidgetCentre(&item->gameObject());
        }
        return std::nullopt;
    };
    t.harvestTool = [game]() -> std::optional<Vector2> {
        Harvester* tool = game->harvester.get();
        return tool ? WidgetCentre(&tool->gameObject()) : std::nullopt;
    };
    t.plotOnOffer = [game]() -> std::optional<Vector2> {
        Map* map = game->map.get();
        if (!map) return std::nullopt;
        for (const Ref<MapCellGroup>& group : map->_cellGroups) {
            if (!group || !group->gameObject().activeInHierarchy()) continue;
            Button* button = group->_unlockButton.get();
            // A group without a showing button is passed over, and the first that has one wins.
            if (button && button->gameObject().activeInHierarchy())
                return WidgetCentre(&button->gameObject());
        }
        return std::nullopt;
    };
    t.button = [&scene](const std::string& name) -> std::optional<Vector2> {
        for (Button* b : scene.FindObjectsOfType<Button>())
            if (b->gameObject().name == name) return WidgetCentre(&b->gameObject());
        return std::nullopt;
    };
    return t;
}

}  // namespace gf
