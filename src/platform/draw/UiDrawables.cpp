/*
 * Flattens each canvas into an array of nodes and an array of pieces, and sorts out which labels
 * and effects belong to the world. Every read goes through Refresh, which compares hierarchy
 * generations and marks the lists stale; the lists themselves are rebuilt only when asked for.
 */
#include "platform/draw/UiDrawables.h"

#include "platform/render.h"
#include "platform/ui.h"

namespace gf {

// With a null registry this only marks things stale; the world lists wait for a caller that has a
// registry to fill them from.
void UiDrawables::Refresh(RenderRegistry* registry) {
    if (seen_ != scene_.hierarchyGeneration()) {
        seen_ = scene_.hierarchyGeneration();
        // Only the count goes back to zero: the trees stay allocated, so Build reuses the capacity
        // of their vectors.
        treesUsed_ = 0;
        worldKnown_ = false;
    }
    if (worldKnown_ || !registry) return;
    worldKnown_ = true;
    worldLabels_.clear();
    for (Text* text : registry->texts())
        if (!text->GetComponent<RectTransform>()) worldLabels_.push_back(text);
    worldEffects_.clear();
    for (ParticleSystem* effect : registry->particleSystems())
        if (!effect->GetComponentInParent<Canvas>()) worldEffects_.push_back(effect);
}

const UiTree& UiDrawables::Of(const Canvas& canvas) {
    Refresh(nullptr);
    for (std::size_t i = 0; i < treesUsed_; ++i)
        if (trees_[i].first == &canvas) return trees_[i].second;
    // Growing trees_ may move its entries, so a reference returned by an earlier call must not be
    // held across a call for another canvas.
    if (treesUsed_ == trees_.size()) trees_.emplace_back();
    auto& [owner, tree] = trees_[treesUsed_++];
    owner = &canvas;
    Build(canvas, tree);
    return tree;
}

const std::vector<Text*>& UiDrawables::WorldLabels(RenderRegistry& registry) {
    Refresh(&registry);
    return worldLabels_;
}

const std::vector<ParticleSystem*>& UiDrawables::WorldEffects(RenderRegistry& registry) {
    Refresh(&registry);
    return worldEffects_;
}

void UiDrawables::Build(const Canvas& canvas, UiTree& tree) {
    ++builds_;
    tree.nodes.clear();
    tree.pieces.clear();
    tree.outerMasks.clear();
    // The walk starts above the canvas because a mask on the canvas itself is recorded in its own
    // node.
    for (const Transform* t = canvas.transform().parent(); t; t = t->parent()) {
        const GameObject& above = t->gameObject();
        const RectMask* mask = above.GetComponent<RectMask>();
        const RectTransform* rect = above.GetComponent<RectTransform>();
        if (mask && rect) tree.outerMasks.emplace_back(mask, rect);
    }
    // Depth first with an explicit stack; a node's end is known once its subtree is written.
    std::vector<std::pair<const Transform*, std::size_t>> stack{{&canvas.transform(), 0}};
    std::vector<std::size_t> open;  // indices of nodes whose subtree is still being written
    while (!stack.empty()) {
        auto [t, depth] = stack.back();
        stack.pop_back();
        // Nodes at this depth or deeper are finished. Take A with children B and C, and D below B:
        // when C comes up at depth 1, open holds A, B and D, so D and B get end 3, and A gets 4
        // after the loop.
        while (open.size() > depth) {
            tree.nodes[open.back()].end = static_cast<std::uint32_t>(tree.nodes.size());
            open.pop_back();
        }
        const GameObject& go = t->gameObject();
        UiNode node{t,
                    go.GetComponent<RectTransform>(),
                    go.GetComponent<RectMask>(),
                    0,
                    static_cast<std::uint32_t>(tree.pieces.size()),
                    0};
        for (const auto& comp : go.components()) {
            UiPiece piece{UiPieceKind::Effect};
            if (auto* image = dynamic_cast<Image*>(comp.get())) {
                if (!node.rect) continue;
                piece = {UiPieceKind::Image, image};
            } else if (auto* text = dynamic_cast<Text*>(comp.get())) {
                if (!node.rect) continue;
                piece = {UiPieceKind::Text, nullptr, text};
            } else if (auto* effect = dynamic_cast<ParticleSystem*>(comp.get())) {
                piece = {UiPieceKind::Effect, nullptr, nullptr, effect};
            } else {
                continue;
            }
            tree.pieces.push_back(piece);
        }
        node.pieceCount = static_cast<std::uint32_t>(tree.pieces.size()) - node.firstPiece;
        open.push_back(tree.nodes.size());
        tree.nodes.push_back(node);
        // Pushed last to first, so that the first child is popped first and siblings keep their
        // order.
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it)
            stack.emplace_back(*it, depth + 1);
    }
    for (std::size_t index : open)
        tree.nodes[index].end = static_cast<std::uint32_t>(tree.nodes.size());
}

}  // namespace gf
