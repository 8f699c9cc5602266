/*
 * Holds the drawable state of a scene and the list of what has it. Renderers and particle effects
 * add themselves to the scene's RenderRegistry in Awake and take themselves out in OnDestroy. A
 * renderer's list of materials is either shared or its own, and instanced_ says which; reading it
 * through materials() is what turns one into the other. A particle effect does no work per frame:
 * Play notes the start time and books a delayed call, and both that call and Stop end in Finish.
 */
#include "platform/render.h"

#include <algorithm>

#include "platform/ui.h"

namespace gf {

namespace {

template <class V>
const V* FindProperty(const std::vector<std::pair<std::string, V>>& list, std::string_view key) {
    for (const auto& p : list)
        if (p.first == key) return &p.second;
    return nullptr;
}

template <class V>
void SetProperty(std::vector<std::pair<std::string, V>>& list, std::string_view key, V value) {
    for (auto& p : list) {
        if (p.first == key) {
            p.second = value;
            return;
        }
    }
    // A new name goes to the end, so the list holds each name once, in the order the names were
    // first set.
    list.emplace_back(std::string(key), value);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
Material::Material(std::string surfaceName, Color mainColor, Shading shadingKind)
    : name(std::move(surfaceName)), shading(shadingKind) {
    SetColor(mainColor);
}

void Material::SetFloat(std::string_view property, float value) {
    SetProperty(floats_, property, value);
}

float Material::GetFloat(std::string_view property) const {
    const float* v = FindProperty(floats_, property);
    return v ? *v : 0.0f;
}

void Material::SetColor(std::string_view property, Color value) {
    SetProperty(colors_, property, value);
}

Color Material::GetColor(std::string_view property) const {
    const Color* v = FindProperty(colors_, property);
    return v ? *v : Color::White();
}

bool Material::HasFloat(std::string_view property) const {
    return FindProperty(floats_, property) != nullptr;
}

bool Material::HasColor(std::string_view property) const {
    return FindProperty(colors_, property) != nullptr;
}

MaterialRef MakeMaterial(std::string surfaceName, Color mainColor, Shading shading) {
    return std::make_shared<Material>(std::move(surfaceName), mainColor, shading);
}

// ---------------------------------------------------------------------------------------------
void Renderer::Awake() {
    RenderRegistry::Of(scene()).Add(this);
}

void Renderer::OnDestroy() {
    // The registry may be missing by now, so it is looked up and tested instead of being asked for
    // through Of.
    if (auto* registry = scene().FindSystem<RenderRegistry>()) registry->Remove(this);
}

const std::string& Renderer::meshName() const {
    static const std::string none;
    return none;
}

void Renderer::SetSharedMaterials(std::vector<MaterialRef> materials) {
    materials_ = std::move(materials);
    // The new list counts as shared again, so the next materials() call makes fresh copies.
    instanced_ = false;
}

const std::vector<MaterialRef>& Renderer::materials() {
    // Null entries stay null, so indexes keep matching. Entries are copied one by one, so a
    // material listed twice becomes two separate copies.
    if (!instanced_) {
        for (auto& m : materials_)
            if (m) m = std::make_shared<Material>(*m);
        instanced_ = true;
    }
    return materials_;
}

void Renderer::SetMaterials(std::vector<MaterialRef> materials) {
    materials_ = std::move(materials);
    instanced_ = true;
}

// Goes through materials(), so even asking for an index out of range turns a shared list into own
// copies.
MaterialRef Renderer::GetMaterial(int index) {
    const auto& list = materials();
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------------------------------------
void ParticleSystem::Awake() {
    RenderRegistry::Of(scene()).Add(this);
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDestroy() {
    if (auto* registry = scene().FindSystem<RenderRegistry>()) registry->Remove(this);
}

void ParticleSystem::Play(bool withChildren) {
    if (withChildren) {
        for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) p->Play(false);
        return;
    }
    playing_ = true;
    startTime_ = scene().time();
    // The number marks this play for its delayed call. If a 1 second effect is played again at
    // 0.5, the first call arrives at 1 holding 1 while playCount_ is 2, so it leaves the second
    // play running until 1.5.
    const int play = ++playCount_;
    if (!loop)
        InvokeAfter(
            [this, play] {
                if (playing_ && playCount_ == play) Finish();
            },
            duration);
}

float ParticleSystem::time() const {
    return playing_ ? static_cast<float>(scene().time() - startTime_) : stoppedAt_;
}

void ParticleSystem::Stop(bool withChildren) {
    if (withChildren) {
        for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) p->Stop(false);
        return;
    }
    if (playing_) Finish();
}

void ParticleSystem::Finish() {
    // time() has to be read while playing_ is still true; after that it would only give back the
    // old stoppedAt_.
    stoppedAt_ = time();
    playing_ = false;
    if (stopAction == ParticleStopAction::Destroy && !gameObject().IsMarkedForDestruction())
        scene().Destroy(&gameObject());
}

TemplateRef MakeParticleTemplate(std::string name, float duration, std::string effect) {
    return MakeTemplate(std::move(name), [duration, effect](GameObject& root) {
        auto* p = root.AddComponent<ParticleSystem>();
        p->effect = effect;
        p->duration = duration;
        p->playOnAwake = true;
        p->stopAction = ParticleStopAction::Destroy;
    });
}

// ---------------------------------------------------------------------------------------------
RenderRegistry::RenderRegistry(Scene& /*scene*/) {}

double RenderRegistry::NextWake() {
    double wake = kNoWake;
    for (ParticleSystem* effect : effects_.Members()) {
        if (!effect || !effect->IsPlaying() || !effect->isActiveAndEnabled()) continue;
        wake = std::min(wake, static_cast<double>(std::max(0.0f, effect->ambientFrame)));
        if (wake <= 0) return 0;
    }
    return wake;
}

void RenderRegistry::Add(Renderer* renderer) {
    renderers_.Add(renderer);
}
void RenderRegistry::Remove(Renderer* renderer) {
    renderers_.Remove(renderer);
}
void RenderRegistry::Add(ParticleSystem* effect) {
    effects_.Add(effect);
}
void RenderRegistry::Remove(ParticleSystem* effect) {
    effects_.Remove(effect);
}
void RenderRegistry::Add(Text* text) {
    texts_.Add(text);
}
void RenderRegistry::Remove(Text* text) {
    texts_.Remove(text);
}

}  // namespace gf
