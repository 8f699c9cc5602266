// Rendering kinds: materials (a shading kind and shader properties by name), mesh and skinned
// mesh renderers, particle effects and the outline effect.
//
// The game only ever writes state here; a backend reads it when it draws, visiting only what
// the scene's RenderRegistry lists (renderers, effects and texts join it in Awake and leave it
// in OnDestroy). The null backend is
// this state itself, so a test reads what the game asked for (a material's "_Blend", whether an
// effect is playing) straight off the components.
//
// The one thing to know before changing it: a renderer's materials are its own. Templates hand
// their renderers shared material assets; the first call of materials() copies every one of
// them for that renderer, so a change made through it shows on this renderer alone (one
// object turning red must not turn every object red). Materials assigned with SetMaterials are
// taken as they are, shared or not, the way an object puts a shared material back.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine.h"

namespace gf {

class Text;

// ---------------------------------------------------------------------------------------------
// How a backend shades a surface. Content picks the kind of each material; a kind reads only
// the properties listed beside it, and a backend reads nothing else of a material (its name is
// a label for people and tests).
enum class Shading : std::uint8_t {
    Lit,      // "_Color", lit
    Striped,  // as Lit, in darker and lighter stripes across the mesh (along its local x)
    Hatched,  // "_Color" moved towards "_BlendColor" by "_Blend" (0 to 1), and diagonal
              // hatching over the surface that darkens as the blend goes on
    Glow,     // "_Color" as it is, unlit: a surface that gives off its own light
    Outline,  // no surface of its own: the hull round the renderer's whole mesh,
              // "_OutlineWidth" wide, in "_OutlineColor" (else "_Color")
};

// A surface: its shading kind and shader properties set by name.
class Material {
  public:
    static constexpr const char* kMainColor = "_Color";
    static constexpr const char* kBlend = "_Blend";
    static constexpr const char* kBlendColor = "_BlendColor";
    static constexpr const char* kOutlineWidth = "_OutlineWidth";
    static constexpr const char* kOutlineColor = "_OutlineColor";

    Material() = default;
    explicit Material(std::string surfaceName, Color mainColor = Color::White(),
                      Shading shadingKind = Shading::Lit);

    std::string name;  // a label ("Grass", "Metal", ...)
    Shading shading = Shading::Lit;

    // The main colour, the "_Color" property.
    Color color() const { return GetColor(kMainColor); }
    void SetColor(Color c) { SetColor(kMainColor, c); }

    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;  // 0 when never set
    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property) const;  // white when never set
    bool HasFloat(std::string_view property) const;
    bool HasColor(std::string_view property) const;

    const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }
    const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }

  private:
    // A material has a handful of properties; a flat list beats a map here.
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, Color>> colors_;
};

using MaterialRef = std::shared_ptr<Material>;

MaterialRef MakeMaterial(std::string surfaceName, Color mainColor = Color::White(),
                         Shading shading = Shading::Lit);

// ---------------------------------------------------------------------------------------------
// A picture of a mesh for the UI: the mesh drawn with its materials, lit as the world is,
// stretched to `size` (as a soft body's lattice stretches it) and seen from `yaw` degrees round
// and `pitch` degrees above, fitted into the picture. A renderer that keeps an icon atlas draws
// it there once and an image wearing it shows that; one that does not shows the image's sprite.
struct MeshIcon {
    std::string mesh;
    std::vector<MaterialRef> materials;  // material i for submesh i, as on a renderer
    Vector3 size{1, 1, 1};
    float yaw = 0, pitch = 30;
};

// ---------------------------------------------------------------------------------------------
class SkinnedMeshRenderer;

class Renderer : public Component {
  public:
    // Join and leave the scene's RenderRegistry; a subclass that overrides them must call these.
    void Awake() override;
    void OnDestroy() override;

    // The mesh it draws, by the name the looks know it by; empty draws nothing.
    virtual const std::string& meshName() const;
    // This renderer as a bent mesh, or null.
    virtual const SkinnedMeshRenderer* AsSkinned() const { return nullptr; }

    // Authored materials, which may be shared with other renderers.
    void SetSharedMaterials(std::vector<MaterialRef> materials);
    const std::vector<MaterialRef>& sharedMaterials() const { return materials_; }

    // This renderer's own instances (copied from the shared ones on the first call).
    const std::vector<MaterialRef>& materials();
    // Takes the list as it is: entries are not copied.
    void SetMaterials(std::vector<MaterialRef> materials);

    // Entry i of materials(), or null when there is no such entry.
    MaterialRef GetMaterial(int index);
    MaterialRef material() { return GetMaterial(0); }
    int materialCount() const { return static_cast<int>(materials_.size()); }

    // Whether the entries are this renderer's own copies yet.
    bool hasOwnInstances() const { return instanced_; }

  private:
    std::vector<MaterialRef> materials_;
    bool instanced_ = false;
};

class MeshRenderer : public Renderer {
  public:
    static constexpr const char* kTypeName = "MeshRenderer";
    std::string mesh;  // the mesh the window build draws, by the name its looks know it by
    const std::string& meshName() const override { return mesh; }
};

// A mesh that something else bends: the soft-body skinner writes the deformed vertex positions
// (world space); empty means the mesh is drawn in its rest shape at the transform.
class SkinnedMeshRenderer : public Renderer {
  public:
    static constexpr const char* kTypeName = "SkinnedMeshRenderer";
    std::string mesh;
    std::vector<Vector3> deformedVertices;
    const std::string& meshName() const override { return mesh; }
    const SkinnedMeshRenderer* AsSkinned() const override { return this; }
};

// ---------------------------------------------------------------------------------------------
// A particle effect. It plays for `duration` seconds of game time (for ever when looping).
// Play and Stop act on the effects below it too, as effects nest (a glow and its sparkles). An
// effect with stopAction Destroy removes its whole object when it ends, which is how one-off copies
// clean up after themselves.
enum class ParticleStopAction { None, Destroy };

class ParticleSystem : public Component {
  public:
    static constexpr const char* kTypeName = "ParticleSystem";

    std::string effect;  // the preset the window build plays, by the name its looks know it by
    Color startColor = Color::White();
    float duration = 1;
    bool loop = false;
    bool playOnAwake = false;
    ParticleStopAction stopAction = ParticleStopAction::None;
    // A slow ambient effect (a haze, a drift of smoke) may be shown this seldom, in seconds,
    // by a host that paces itself by the scene; 0, every frame.
    float ambientFrame = 0;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    bool IsPlaying() const { return playing_; }

    float time() const;                           // game seconds into the current play
    int playCount() const { return playCount_; }  // how many times it was started

    // Joins the scene's RenderRegistry (and plays, with playOnAwake); leaves it in OnDestroy.
    void Awake() override;
    void OnDestroy() override;

  private:
    void Finish();

    // No per-frame work: a scene may hold thousands of idle or looping effects, so a play
    // remembers when it began and a one-off play ends by a delayed call.
    bool playing_ = false;
    double startTime_ = 0;
    float stoppedAt_ = 0;
    int playCount_ = 0;
};

// A one-off effect template: plays when made and removes itself `duration` seconds later.
TemplateRef MakeParticleTemplate(std::string name, float duration, std::string effect = {});

// ---------------------------------------------------------------------------------------------
// The outline drawn around the meshes of an object; switched with SetEnabled.
class Outline : public Component {
  public:
    static constexpr const char* kTypeName = "Outline";
    Color color = Color::White();
    float width = 2;
};

// ---------------------------------------------------------------------------------------------
// What a scene has to draw: its renderers, particle effects and texts, each list in creation
// order (the order a walk of every component would meet them in, which draw order and so the
// picture rely on). Members join in their Awake and leave in their OnDestroy, so a backend never
// walks the whole scene to find them; what is listed may still be inactive or disabled.
class RenderRegistry : public SceneSystem {
  public:
    explicit RenderRegistry(Scene& scene);
    static RenderRegistry& Of(Scene& scene) { return scene.System<RenderRegistry>(); }

    void Add(Renderer* renderer);
    void Remove(Renderer* renderer);
    void Add(ParticleSystem* effect);
    void Remove(ParticleSystem* effect);
    void Add(Text* text);
    void Remove(Text* text);

    const std::vector<Renderer*>& renderers() { return renderers_.Members(); }
    const std::vector<ParticleSystem*>& particleSystems() { return effects_.Members(); }
    const std::vector<Text*>& texts() { return texts_.Members(); }
    // Entries held over all lists, blanks included (what the registry costs between reads).
    std::size_t slots() const { return renderers_.slots() + effects_.slots() + texts_.slots(); }
    // A particle effect playing is drawn every frame, an ambient one every ambientFrame.
    double NextWake() override;

  private:
    // Members by creation index. Leaving only blanks the entry (clearing a crowded scene
    // leaves hundreds at once); the blanks go the next time the list is read.
    template <class T>
    class List {
      public:
        void Add(T* member) {
            const std::uint64_t index = member->creationIndex();
            auto at = std::upper_bound(order_.begin(), order_.end(), index);
            const auto offset = at - order_.begin();
            order_.insert(at, index);
            members_.insert(members_.begin() + offset, member);
        }
        void Remove(T* member) {
            auto at = std::lower_bound(order_.begin(), order_.end(), member->creationIndex());
            if (at == order_.end() || *at != member->creationIndex()) return;
            T*& slot = members_[static_cast<std::size_t>(at - order_.begin())];
            if (slot != member) return;
            slot = nullptr;
            // A scene nobody draws (headless, a test) never reads the list: once blanks are
            // most of it, they go here, so a long run does not keep every member it ever had.
            if (++blanks_ > 32 && blanks_ * 2 > members_.size()) Compact();
        }
        const std::vector<T*>& Members() {
            if (blanks_ > 0) Compact();
            return members_;
        }
        // Entries held, blanks included.
        std::size_t slots() const { return members_.size(); }

      private:
        void Compact() {
            std::size_t kept = 0;
            for (std::size_t i = 0; i < members_.size(); ++i) {
                if (!members_[i]) continue;
                members_[kept] = members_[i];
                order_[kept] = order_[i];
                ++kept;
            }
            members_.resize(kept);
            order_.resize(kept);
            blanks_ = 0;
        }

        std::vector<T*> members_;
        std::vector<std::uint64_t> order_;
        std::size_t blanks_ = 0;
    };

    List<Renderer> renderers_;
    List<ParticleSystem> effects_;
    List<Text> texts_;
};

}  // namespace gf
