// Which picture sits in which slot of the renderer's icon atlas (DrawList.h), and how each is
// drawn there: its mesh fitted to its size as a soft body fits it, shaded by its materials as
// the frame's meshes are, seen from its angle through a camera fitted round it so it fills its
// place with a thin clear rim.
//
// The one thing to know before changing it: a slot is found by what the picture looks like,
// not by which request asked for it. A new scene asking for the same pictures (a restart, a
// benchmark's next run) gets the slots drawn already, and the atlas does not fill up.
#pragma once

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/draw/DrawList.h"
#include "platform/looks.h"
#include "platform/render.h"

namespace gf {

class IconAtlas {
  public:
    // `looks` answers the mesh names and must outlive the atlas.
    explicit IconAtlas(const Looks& looks) : looks_(looks) {}

    // Where the atlas holds `icon`, drawn for a place `aspect` wide for each unit tall: its
    // texture coordinates (0..1 over the atlas) and its own aspect. The first time a picture is
    // asked for, its drawing is appended to `toDraw`. False when every slot is taken.
    bool Find(const std::shared_ptr<const MeshIcon>& icon, float aspect, Vector2& uvMin,
              Vector2& uvMax, float& shownAspect, std::vector<IconDraw>& toDraw);
    // How many slots are taken.
    int used() const { return static_cast<int>(slots_.size()); }

  private:
    IconDraw Drawing(const MeshIcon& icon, float aspect, int slot) const;

    const Looks& looks_;
    // Each slot's picture as it was drawn: what a later request is compared with.
    std::vector<IconDraw> slots_;
    // Requests seen before, by address; the weak reference tells a live one from a new request
    // that happens to be made at a dead one's address.
    std::unordered_map<const MeshIcon*, std::pair<std::weak_ptr<const MeshIcon>, int>> known_;
};

}  // namespace gf
