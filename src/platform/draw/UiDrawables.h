// What the UI step of the draw list walks, kept so the walk looks nothing up: for each canvas
// its objects in drawing order with their rectangle, their mask and the pieces they draw
// (images, labels, effects), and the labels and effects that hang in the world rather than on
// a canvas.
//
// The lists follow the scene's hierarchy generation: a parent change, an added component or a
// destroy makes them stale, and they are made again the next time they are read. Active and
// enabled flags are not part of them (they flip far more often than trees change); the walk
// reads those as it goes, as it does for the render registry's members.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine.h"

namespace gf {

class Canvas;
class Image;
class ParticleSystem;
class RectMask;
class RectTransform;
class RenderRegistry;
class Text;

enum class UiPieceKind : std::uint8_t { Image, Text, Effect };

// One thing an object of a canvas draws, in the order of its object's components: the one
// pointer its kind names is set. Images and labels are only listed on objects with a rectangle.
struct UiPiece {
    UiPieceKind kind;
    Image* image = nullptr;
    Text* text = nullptr;
    ParticleSystem* effect = nullptr;
};

// One object of a canvas: depth first, parents before children, siblings in order. `end` is
// the index just past the object's subtree, so a hidden object skips all below it at once.
struct UiNode {
    const Transform* transform;
    const RectTransform* rect;  // its first rectangle, if any
    const RectMask* mask;       // a mask on it clips what lies below it
    std::uint32_t end;
    std::uint32_t firstPiece;
    std::uint32_t pieceCount;
};

// A canvas's objects and pieces, and the masks above the canvas itself (nearest first).
struct UiTree {
    std::vector<UiNode> nodes;
    std::vector<UiPiece> pieces;
    std::vector<std::pair<const RectMask*, const RectTransform*>> outerMasks;
};

class UiDrawables : public SceneSystem {
  public:
    explicit UiDrawables(Scene& scene) : scene_(scene) {}

    // The tree below `canvas`, up to date with the scene's hierarchy.
    const UiTree& Of(const Canvas& canvas);
    // The registry's labels without a rectangle (those drawn where they hang in the world).
    const std::vector<Text*>& WorldLabels(RenderRegistry& registry);
    // The registry's effects that lie under no canvas.
    const std::vector<ParticleSystem*>& WorldEffects(RenderRegistry& registry);

    // How many times a canvas's tree was made (for the tests of when it is).
    std::uint64_t builds() const { return builds_; }

  private:
    void Refresh(RenderRegistry* registry);
    void Build(const Canvas& canvas, UiTree& tree);

    Scene& scene_;
    std::uint64_t seen_ = 0;  // the hierarchy generation the lists were made at
    bool worldKnown_ = false;
    std::vector<std::pair<const Canvas*, UiTree>> trees_;
    std::size_t treesUsed_ = 0;  // the first treesUsed_ entries are current
    std::vector<Text*> worldLabels_;
    std::vector<ParticleSystem*> worldEffects_;
    std::uint64_t builds_ = 0;
};

}  // namespace gf
