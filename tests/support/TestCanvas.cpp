/*
 * Hangs boxes under whichever parent is given; a picture or a label is a box with one more
 * component, filled in and returned for the test to change.
 */
#include "support/TestCanvas.h"

namespace gf::test {

TestCanvas::TestCanvas(Scene& scene) : scene_(scene) {
    GameObject* go = scene.CreateGameObject("Canvas");
    go->AddComponent<Canvas>();
    // Anchors at opposite corners make the rectangle follow its parent, with no size or offset of
    // its own.
    go->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
    root_ = &go->transform();
}

GameObject* TestCanvas::Box(Transform* parent, Vector2 at, Vector2 size) {
    GameObject* go = scene_.CreateGameObject("Box", parent);
    // Anchored to one point, so the size is taken as given.
    go->AddComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, size, at);
    return go;
}

Image* TestCanvas::Picture(Transform* parent, Vector2 at, Vector2 size, Color c,
                           const char* sprite) {
    auto* image = Box(parent, at, size)->AddComponent<Image>();
    image->sprite = sprite;
    image->color = c;
    return image;
}

Text* TestCanvas::Label(Transform* parent, Vector2 at, Vector2 size, Color c, const char* text) {
    auto* label = Box(parent, at, size)->AddComponent<Text>();
    label->text = text;
    label->fontSize = 20;
    label->color = c;
    return label;
}

}  // namespace gf::test
