// Rendering kinds: materials with shader properties by name, mesh and skinned mesh renderers,
// particle effects and the outline effect.
//
// The game only ever writes state here; a backend reads it when it draws. The null backend is
// this state itself, so a test reads what the game asked for (a crop's "_Blend", whether a
// smoke effect is playing) straight off the components.
//
// The one thing to know before changing it: a renderer's materials are its own. Templates hand
// their renderers shared material assets; the first call of materials() copies every one of
// them for that renderer, so a change made through it shows on this renderer alone (a cell
// turning red must not turn every cell red). Materials assigned with SetMaterials are taken as
// they are, shared or not, the way the cells put their locked material back.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine.h"

namespace gf {

// ---------------------------------------------------------------------------------------------
// A surface: the name a backend draws it by, and shader properties set by name.
class Material {
  public:
    static constexpr const char* kMainColor = "_Color";

    Material() = default;
    explicit Material(std::string surfaceName, Color mainColor = Color::White());

    std::string name;  // the surface the window build draws ("Grass", "SteakTop", ...)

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

MaterialRef MakeMaterial(std::string surfaceName, Color mainColor = Color::White());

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
    std::string mesh;  // the mesh the window build draws ("Cell", "Cube", ...)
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
// Play and Stop act on the effects below it too, as effects nest (a bonus glow and its
// sparkles). An effect with stopAction Destroy removes its whole object when it ends, which is
// how one-off copies clean up after themselves.
enum class ParticleStopAction { None, Destroy };

class ParticleSystem : public Component {
  public:
    static constexpr const char* kTypeName = "ParticleSystem";

    std::string effect;  // the look the window build draws ("Smoke", "Confetti", ...)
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

    // No per-frame work: a field holds thousands of idle or looping effects, so a play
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
