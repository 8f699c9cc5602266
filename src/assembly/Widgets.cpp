/*
 * Builds the screen's widgets in layers, each maker resting on the one below. MakeRect creates the
 * child object and places it, MakeImage and MakeText each add one component to such an object, and
 * MakeButton starts from an image. The makers of visible widgets return the new component, so a
 * caller can go on setting it up.
 */
#include "assembly/Widgets.h"

#include <stdexcept>

#include "look/SpriteNames.h"
#include "platform/physics.h"

namespace gf {

GameObject* MakeRect(const std::string& name, Transform& parent, const RectLayout& rect) {
    GameObject* object = CreateGameObject(name, &parent);
    object->layer = LayerMask::NameToLayer("UI");
    auto* r = object->AddComponent<RectTransform>();
    r->Set(rect.anchorMin, rect.anchorMax, rect.pivot, rect.size, rect.position);
    return object;
}

Image* MakeImage(const std::string& name, Transform& parent, const RectLayout& rect,
                 const std::string& sprite, Color color) {
    // A misspelt sprite would be drawn as a plain box; the builders are the game's own code.
    if (!IsSpriteName(sprite)) throw std::logic_error(name + ": no sprite \"" + sprite + "\"");
    // Comes after the sprite check, so a refused name leaves no half-built object under the
    // parent.
    GameObject* object = MakeRect(name, parent, rect);
    auto* image = object->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    return image;
}

Text* MakeText(const std::string& name, Transform& parent, const RectLayout& rect,
               const std::string& text, float fontSize, Color color) {
    GameObject* object = MakeRect(name, parent, rect);
    auto* label = object->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    return label;
}

Button* MakeButton(const std::string& name, Transform& parent, const RectLayout& rect,
                   const std::string& sprite, Color color, const std::string& label,
                   float fontSize) {
    Image* background = MakeImage(name, parent, rect, sprite, color);
    auto* button = background->gameObject().AddComponent<Button>();
    // The label is a child stretched over the background, so it follows the button's size.
    if (!label.empty())
        MakeText("Label", background->transform(), RectLayout::Fill(), label, fontSize);
    return button;
}

}  // namespace gf
