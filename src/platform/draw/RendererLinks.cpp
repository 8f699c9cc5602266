/*
 * Refreshes one kept link per renderer in place, looking a link up again when the hierarchy
 * generation has changed or another renderer now stands at its index.
 */
#include "platform/draw/RendererLinks.h"

#include "platform/render.h"
#include "platform/softbody.h"

namespace gf {

const std::vector<RendererLink>& RendererLinks::Of(RenderRegistry& registry) {
    const std::vector<Renderer*>& renderers = registry.renderers();
    const bool moved = seen_ != scene_.hierarchyGeneration();
    seen_ = scene_.hierarchyGeneration();
    links_.resize(renderers.size());
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        RendererLink& link = links_[i];
        Renderer* renderer = renderers[i];
        // A slot added by resize holds a null renderer, so it is looked up even when the hierarchy
        // stood still.
        if (!moved && link.renderer == renderer) continue;
        ++lookups_;
        link.renderer = renderer;
        link.outline = renderer->gameObject().GetComponentInParent<Outline>();
        link.skinner = renderer->GetComponent<SoftbodySkinner>();
        link.actor = renderer->GetComponent<SoftbodyActor>();
    }
    return links_;
}

}  // namespace gf
