// Rendering kinds: materials (a shading kind and shader properties by name), mesh and skinned
// mesh renderers, particle effects and the outline effect.
//
// The game only ever writes state here; a backend reads it when it draws. The null backend is
// this state itself, so a test reads what the game asked for (a material's "_Blend", whether an
// effect is playing) straight off the components.
//
// The one thing to know before changing it: a renderer's materials are its own. Templates hand
// their renderers shared material assets; the first call of materials() copies every one of
// them for that renderer, so a change made through it shows on this renderer alone (one
// object turning red must not turn every object red). Materials assigned with SetMaterials are
// taken as they are, shared or not, the way an object puts a shared material back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine.h"

namespace gf {

// ---------------------------------------------------------------------------------------------
// How a backend shades a surface. Content picks the kind of each material; a kind reads only
// the properties listed beside it, and a backend reads nothing else of a material (its name is
// a label for people and tests).
enum class Shading : std::uint8_t {
    Lit,      // "_Color", lit
    Striped,  // as Lit, in darker and lighter stripes across the mesh (along its local x)
    Hatched,  // "_Color" moved towards "_BlendColor" by "_Blend" (0 to 1), and diagonal
              // hatching over the surface that darkens as the blend goes on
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
class Renderer : public Component {
  public:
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
};

// A mesh that something else bends: the soft-body skinner writes the deformed vertex positions
// (world space); empty means the mesh is drawn in its rest shape at the transform.
class SkinnedMeshRenderer : public Renderer {
  public:
    static constexpr const char* kTypeName = "SkinnedMeshRenderer";
    std::string mesh;
    std::vector<Vector3> deformedVertices;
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

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    bool IsPlaying() const { return playing_; }

    float time() const;                           // game seconds into the current play
    int playCount() const { return playCount_; }  // how many times it was started

    void Awake() override;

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

}  // namespace gf
