/*
 * Draws one frame of a scene with OpenGL ES 3: meshes, then world particles, then the UI, into the
 * framebuffer bound when Render is called. Init needs a current context and comes first; it builds
 * the shaders, buffer layouts and font texture. The passes share State, which holds the GL names,
 * the per-frame lists and copies of some GL settings, so that repeated changes can be skipped;
 * code that changes such a setting must keep its copy in step. Ordinary meshes are uploaded once
 * and kept, while bent meshes, particles and UI are uploaded as they are drawn.
 */
#include "platform/backend/gl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "platform/backend/gl/FontAtlas.h"
#include "platform/backend/gl/Looks.h"
#include "platform/backend/gl/ParticleLook.h"
#include "platform/backend/gl/ShapePieces.h"
#include "platform/backend/gl/SoftMesh.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/softbody.h"
#include "platform/ui.h"

#ifndef GRILLFIELD_CONTENT_DIR
// The fallback when no content folder lies beside the executable. Being relative, it is looked up
// from the working directory.
#define GRILLFIELD_CONTENT_DIR "content"
#endif

namespace gf::gl {

namespace {

// Moves a vertex to the world, then pushes it along its world normal by uInflate, so a hull's
// thickness does not grow with the object's scale. Light runs from 0.38 for a face looking
// straight down to about 1.14 for one looking straight up: 0.38 + 0.22 + 0.62 × 0.87 with the
// light DrawRenderers sets. uUnlit at 1 replaces it by exactly 1. vLocal stays in mesh space, so
// patterns stick to the object.
const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProjection;
uniform float uInflate;
uniform float uUnlit;
uniform vec3 uLightDirection;
out float vLight;
out vec3 vLocal;
void main() {
    vec3 n = normalize(mat3(uNormalMatrix) * aNormal);
    vec4 world = uModel * vec4(aPosition, 1.0);
    world.xyz += n * uInflate;
    // Lit per vertex: the meshes are small and flat-sided, and a software rasteriser pays
    // for every instruction of the fragment shader.
    float diffuse = max(dot(n, uLightDirection), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vLight = mix(0.38 + 0.22 * sky + 0.62 * diffuse, 1.0, uUnlit);
    vLocal = aPosition;
    gl_Position = uViewProjection * world;
}
)";

// Built once per pattern (PATTERN 0 plain, 1 stripes, 2 hatching as dark as uMarks): a branch
// on a uniform costs a software rasteriser both sides.
const char* kMeshFragment = R"(
precision mediump float;
in float vLight;
in vec3 vLocal;
uniform vec4 uColor;
uniform float uMarks;
out vec4 fragColor;
void main() {
    vec3 base = uColor.rgb;
#if PATTERN == 1
    float bar = step(0.5, fract(vLocal.x * 9.0));
    base *= mix(0.55, 1.25, bar);
#elif PATTERN == 2
    float mark = 1.0 - smoothstep(0.08, 0.16, abs(fract((vLocal.x + vLocal.z) * 5.0) - 0.5));
    base *= 1.0 - 0.55 * uMarks * mark;
#endif
    fragColor = vec4(base * vLight, uColor.a);
}
)";

// Corners arrive already turned to the camera in world space, so just the view and projection are
// left to apply. aCorner runs from -1 to 1 across the quad and tells the fragment shader how far
// it is from the centre.
const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
flat out vec4 vColor;  // one colour a particle: not interpolated
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Makes a soft disc of the square quad: full alpha out to 0.55 of the half width, fading to
// nothing at 1. The quad's corners, at a distance of about 1.41, are fully transparent.
const char* kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
flat in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(vCorner);
    float a = 1.0 - smoothstep(0.55, 1.0, d);
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// FLAT is "flat" for the shaders that read more than the colour: a piece's colour and shape
// are the same at its every corner, and not interpolating them saves work on every pixel.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in float aRing;
uniform vec2 uScreen;
out vec2 vUv;
FLAT out vec4 vColor;
FLAT out vec4 vShape;
FLAT out float vRing;
void main() {
    vRing = aRing;
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The UI is drawn by three fragment shaders, each over the pieces it is needed for: a
// software rasteriser has a fast path for a shader as plain as the flat one, and runs both
// sides of any branch. aShape: half width, half height, corner radius; aRing: above 0, only
// an outline that thick; vUv: from the shape's centre, or into the font atlas for text.
const char* kUiShapeFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vShape;
flat in float vRing;
out vec4 fragColor;
void main() {
    vec2 d = abs(vUv) - (vShape.xy - vec2(vShape.z));
    float dist = length(max(d, 0.0)) + min(max(d.x, d.y), 0.0) - vShape.z;
    if (vRing > 0.0) dist = abs(dist + 0.5 * vRing) - 0.5 * vRing;
    fragColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - dist, 0.0, 1.0));
}
)";

// The inside of a shape, where the edge's soft step is already whole.
const char* kUiFlatFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// The atlas has one channel, so the red value is the glyph's coverage; it scales the alpha and
// leaves the colour to the vertex.
const char* kUiTextFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uFont, vUv).r);
}
)";

// Returns 0 after logging when the source does not compile. GL never gives 0 as a shader's name,
// so callers can test the result directly.
GLuint Compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("A shader did not compile: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vertex, const char* fragment) {
    // Both are compiled before either is tested, so one run logs the errors of both.
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
    if (!vs || !fs) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting here just marks them: an attached shader lives until its program is deleted, so
    // nothing has to remember these names.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error(std::string("A shader program did not link: ") + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Turns the inverse of a model matrix into the matrix for its normals; see DrawMesh.
Matrix4 Transposed(const Matrix4& m) {
    Matrix4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t.at(r, c) = m.at(c, r);
    return t;
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A mesh's buffers on the GPU, with a borrowed pointer to its source. DrawMesh reads the submesh
// ranges through `data`, so the source must outlive this.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    const MeshData* data = nullptr;
};

// One corner of a UI quad as it goes into the buffer: thirteen floats without gaps. The order is
// tied to the attribute offsets in Init, where hw, hh, radius and text together form aShape.
// Changing a field means changing those offsets too.
struct UiVertex {
    float x, y, u, v, r, g, b, a, hw, hh, radius, text, ring;
};

}  // namespace

// Everything the renderer keeps between calls. The per-frame vectors live here so that clearing
// them keeps their memory for the next frame.
struct GlRenderer::State {
    // Borrowed from Init's caller, and read on each Render, so it must outlive the renderer's use.
    const Looks* looks = nullptr;
    // One compiled pattern of the mesh shader. Uniform values belong to a program, so each pattern
    // needs its own locations and its own note of which draw it was last set up for.
    struct MeshShader {
        GLuint program = 0;
        GLint uModel = -1, uNormalMatrix = -1, uViewProjection = -1, uInflate = -1, uColor = -1,
              uMarks = -1, uUnlit = -1, uLight = -1;
        std::uint64_t draw = 0;  // the draw whose model matrix it holds
    };
    // Must match the PATTERN cases of kMeshFragment, as Init compiles one program for each value
    // below it.
    static constexpr int kPatterns = 3;
    MeshShader meshShaders[kPatterns];
    // The index of the mesh program in use, valid during DrawRenderers alone: the other passes
    // switch programs without touching it.
    int currentShader = -1;
    std::uint64_t drawCount = 0;
    // The mesh shader for `pattern`, current and holding this draw's matrices.
    MeshShader& UseMeshShader(int pattern, const Matrix4& model, const Matrix4& normalMatrix,
                              float inflate);
    // Mirrors whether GL_BLEND is on. Toggling GL_BLEND elsewhere without updating this would make
    // SetBlend skip a change that is needed; Render sets both at the start of a frame.
    bool blending = false;
    void SetBlend(bool on) {
        if (on == blending) return;
        if (on)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        blending = on;
    }
    // meshProgram is the plain pattern's program again, and Render draws nothing while it is 0.
    GLuint meshProgram = 0, particleProgram = 0;
    GLint pViewProjection = -1;
    // The UI's programs by the kind of piece they draw.
    enum UiKind { kUiFlat, kUiShape, kUiText, kUiKinds };
    // uFont stays -1 in the programs that sample no texture.
    struct UiProgram {
        GLuint program = 0;
        GLint uScreen = -1, uFont = -1;
    };
    UiProgram uiPrograms[kUiKinds];
    // Keyed by the mesh's address and never refreshed: a mesh has to stay where it is, with its
    // contents unchanged, once it has been drawn.
    std::unordered_map<const MeshData*, GpuMesh> meshes;
    GpuMesh streamed;  // for meshes bent by a soft body, uploaded each draw
    GLuint particleVao = 0, particleVbo = 0, uiVao = 0, uiVbo = 0, fontTexture = 0;
    FontAtlas font;
    std::vector<UiVertex> ui;
    // Runs of UI pieces of one kind under one mask rectangle, drawn each with its own program
    // and scissor. A piece joins an earlier run of its kind when nothing drawn after that run
    // overlaps it, so the picture is the same with far fewer draws.
    struct UiRun {
        UiKind kind = kUiFlat;
        bool masked = false;
        Vector2 min{}, max{};
        std::vector<UiVertex> vertices;
        std::vector<Vector2> boxes;  // each piece's corners, min then max
        std::size_t first = 0;       // where its vertices start in `ui`
    };
    std::vector<UiRun> uiRuns;
    std::vector<ShapePiece> pieces;
    // The mask that UiQuad stamps on the quads it adds, set through ClipUi.
    bool uiMasked = false;
    Vector2 uiMaskMin{}, uiMaskMax{};
    void ClipUi(bool masked, Vector2 min, Vector2 max);
    // Adds one quad, min to max, whose uv runs from uvMin to uvMax.
    void UiQuad(UiKind kind, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color c,
                float hw, float hh, float radius, float ring);
    // Nine floats for each corner: position, place in the quad, colour.
    std::vector<float> particles;
    // Receives the bent vertices from SoftMesh::Bend before they go to `streamed`.
    std::vector<MeshVertex> scratch;
    // A mesh waiting to be sorted and drawn. Its pointers reach into `meshes` and into the scene's
    // renderers, so it is good for the current DrawRenderers call.
    struct Draw {
        GpuMesh* gpu;
        Matrix4 model;
        const std::vector<MaterialRef>* materials;
        Color outlineColor;
        float outlineWidth;
        float depth;  // from the camera to the object's far side
    };
    std::vector<Draw> draws;
    // The multisampled target frames are drawn into before they are resolved into the bound
    // framebuffer; unused (samples 0) on a software rasteriser.
    int samples = 0;
    // Made on the first frame that multisamples; the size beside them tells when the storage must
    // be allocated again.
    GLuint msaaFramebuffer = 0, msaaColor = 0, msaaDepth = 0;
    int msaaWidth = 0, msaaHeight = 0;
    bool BindMultisampled(int width, int height);

    GpuMesh& Upload(const MeshData& mesh);
    void DrawMesh(GpuMesh& gpu, const Matrix4& model, const std::vector<MaterialRef>& materials,
                  float inflate, const Color* flat);
    void DrawRenderers(Scene& scene, const Matrix4& viewProjection, Vector3 eye);
    void DrawParticles(Scene& scene, const Matrix4& view, const Matrix4& viewProjection);
    // The canvas is width × height screen pixels over a framebuffer of fbWidth × fbHeight.
    void DrawUi(Scene& scene, Camera* camera, int width, int height, int fbWidth, int fbHeight);
    void Rect(Vector2 min, Vector2 max, Color c, float radius, float ring = 0);
    void Label(const std::string& text, float size, Vector2 min, Vector2 max, TextAlign align,
               Color c);
};

// Makes no GL objects, as the State's names all start at 0; that work waits for Init.
GlRenderer::GlRenderer() : s_(std::make_unique<State>()) {}

GlRenderer::~GlRenderer() {
    // The context may already be gone at exit; GL objects go with it.
}

// Asks the driver for its name, so a context must be current; with no answer it reports false.
// Init uses this to leave out multisampling where the processor does the drawing.
bool IsSoftwareRasteriser() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return false;
    std::string renderer = Lower(name);
    return renderer.find("llvmpipe") != std::string::npos ||
           renderer.find("softpipe") != std::string::npos;
}

// Prefers a content folder beside the executable, accepted if it has a "fonts" folder inside. The
// error_code forms do not throw, so a system without /proc/self/exe simply ends at the compiled-in
// path.
std::string FindContentDir() {
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (!ec) {
        auto beside = exe.parent_path() / "content";
        if (std::filesystem::exists(beside / "fonts", ec)) return beside.string();
    }
    return GRILLFIELD_CONTENT_DIR;
}

// Returns false as soon as one program fails to build, with the reason logged by Compile or Link.
// A missing font is not a failure. `looks` is kept by address, not copied.
bool GlRenderer::Init(const std::string& contentDir, const Looks& looks) {
    State& s = *s_;
    s.looks = &looks;
    for (int pattern = 0; pattern < State::kPatterns; ++pattern) {
        // #version must come before anything else in a shader, so the pattern's #define is put
        // between it and the shared body.
        const std::string fragment =
            "#version 300 es\n#define PATTERN " + std::to_string(pattern) + "\n" + kMeshFragment;
        State::MeshShader& m = s.meshShaders[pattern];
        m.program = Link(kMeshVertex, fragment.c_str());
        if (!m.program) return false;
        m.uModel = glGetUniformLocation(m.program, "uModel");
        m.uNormalMatrix = glGetUniformLocation(m.program, "uNormalMatrix");
        m.uViewProjection = glGetUniformLocation(m.program, "uViewProjection");
        m.uInflate = glGetUniformLocation(m.program, "uInflate");
        m.uColor = glGetUniformLocation(m.program, "uColor");
        m.uMarks = glGetUniformLocation(m.program, "uMarks");
        m.uUnlit = glGetUniformLocation(m.program, "uUnlit");
        m.uLight = glGetUniformLocation(m.program, "uLightDirection");
    }
    s.meshProgram = s.meshShaders[0].program;
    s.particleProgram = Link(kParticleVertex, kParticleFragment);
    if (!s.particleProgram) return false;
    // Looked up once here, since asking GL for a location by name on each frame costs more than
    // keeping it.
    s.pViewProjection = glGetUniformLocation(s.particleProgram, "uViewProjection");
    const char* uiFragments[State::kUiKinds] = {kUiFlatFragment, kUiShapeFragment, kUiTextFragment};
    for (int kind = 0; kind < State::kUiKinds; ++kind) {
        State::UiProgram& u = s.uiPrograms[kind];
        // The flat shader keeps plain inputs, which the rasteriser's fast path expects.
        const std::string vertex = std::string("#version 300 es\n#define FLAT ") +
                                   (kind == State::kUiFlat ? "" : "flat") + "\n" + kUiVertex;
        u.program = Link(vertex.c_str(), uiFragments[kind]);
        if (!u.program) return false;
        u.uScreen = glGetUniformLocation(u.program, "uScreen");
        u.uFont = glGetUniformLocation(u.program, "uFont");
    }

    // The streamed mesh, the particles and the UI share one layout habit: a VAO over one
    // dynamic buffer, refilled each frame.
    glGenVertexArrays(1, &s.streamed.vao);
    glGenBuffers(1, &s.streamed.vbo);
    glGenBuffers(1, &s.streamed.ibo);
    // The vertex array has to be bound first: it records the element buffer bound next and, at
    // each glVertexAttribPointer, the array buffer bound at that moment. That is why DrawRenderers
    // can later refill the index buffer without binding it.
    glBindVertexArray(s.streamed.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.streamed.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.streamed.ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(sizeof(Vector3)));

    glGenVertexArrays(1, &s.particleVao);
    glGenBuffers(1, &s.particleVbo);
    glBindVertexArray(s.particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.particleVbo);
    // 36 bytes a corner: three floats of position at byte 0, two of corner at 12, four of colour
    // at 20.
    const GLsizei pStride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, pStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, pStride, reinterpret_cast<void*>(3 * 4));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, pStride, reinterpret_cast<void*>(5 * 4));

    glGenVertexArrays(1, &s.uiVao);
    glGenBuffers(1, &s.uiVbo);
    glBindVertexArray(s.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
    // 52 bytes a corner, with the attributes at bytes 0 (position), 8 (uv), 16 (colour), 32
    // (shape) and 48 (ring).
    const GLsizei uStride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uStride, reinterpret_cast<void*>(2 * 4));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, uStride, reinterpret_cast<void*>(4 * 4));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, uStride, reinterpret_cast<void*>(8 * 4));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, uStride, reinterpret_cast<void*>(12 * 4));
    glBindVertexArray(0);

    // A framebuffer that multisamples already (a browser's antialiased canvas) needs no more.
    GLint targetSamples = 0;
    // This reads the framebuffer bound during Init, so the one that frames will go to should be
    // bound by now.
    glGetIntegerv(GL_SAMPLES, &targetSamples);
    if (!IsSoftwareRasteriser() && targetSamples <= 1) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        // Four samples, or fewer where the driver's limit is lower. `samples` stays 0 when the
        // branch is not taken, which turns BindMultisampled off.
        s.samples = std::min(4, static_cast<int>(most));
    }

    // Without the font the game still plays; labels are just not drawn.
    s.font.Load(contentDir + "/fonts/DejaVuSans-Bold.ttf");
    glGenTextures(1, &s.fontTexture);
    glBindTexture(GL_TEXTURE_2D, s.fontTexture);
    // Rows are one byte a texel; GL's default would take each row to start on a multiple of four
    // bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // One empty texel stands in when there is no font, so the text program still has a valid
    // texture bound.
    std::vector<unsigned char> blank(1, 0);
    const auto& pixels = s.font.loaded() ? s.font.pixels() : blank;
    int size = s.font.loaded() ? FontAtlas::kSize : 1;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    // No mipmaps are uploaded, and GL's default minifying filter needs them: without this line the
    // texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

// Returns the mesh's buffers, creating them the first time this address is seen. The reference
// stays valid while more meshes are added, because an unordered_map does not move its elements
// when it grows.
GpuMesh& GlRenderer::State::Upload(const MeshData& mesh) {
    auto it = meshes.find(&mesh);
    if (it != meshes.end()) return it->second;
    GpuMesh g;
    g.data = &mesh;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(sizeof(Vector3)));
    // Unbound so that a later element buffer binding cannot change this mesh's vertex array.
    glBindVertexArray(0);
    return meshes.emplace(&mesh, g).first->second;
}

// Switches program and sends the matrices just when needed. A mesh whose submeshes use patterns 0,
// 0 and 1 sends its matrices twice, not three times: the second submesh finds program 0 already
// marked with this draw. It relies on DrawMesh having raised drawCount first.
GlRenderer::State::MeshShader& GlRenderer::State::UseMeshShader(int pattern, const Matrix4& model,
                                                                const Matrix4& normalMatrix,
                                                                float inflate) {
    MeshShader& shader = meshShaders[pattern];
    if (currentShader != pattern) {
        glUseProgram(shader.program);
        currentShader = pattern;
    }
    if (shader.draw != drawCount) {
        glUniformMatrix4fv(shader.uModel, 1, GL_FALSE, model.m);
        glUniformMatrix4fv(shader.uNormalMatrix, 1, GL_FALSE, normalMatrix.m);
        glUniform1f(shader.uInflate, inflate);
        shader.draw = drawCount;
    }
    return shader;
}

// `flat` set: every submesh in that colour, unlit (the outline hull).
void GlRenderer::State::DrawMesh(GpuMesh& gpu, const Matrix4& model,
                                 const std::vector<MaterialRef>& materials, float inflate,
                                 const Color* flat) {
    // Normals need the inverse transpose to stay at right angles to a surface under uneven scale:
    // where x is stretched by 2, a normal's x is halved. The shader restores the length.
    const Matrix4 normalMatrix = Transposed(model.Inverse());
    // A new number makes the matrices held by each mesh program count as stale.
    ++drawCount;
    glBindVertexArray(gpu.vao);
    for (std::size_t i = 0; i < gpu.data->submeshes.size(); ++i) {
        const Submesh& sub = gpu.data->submeshes[i];
        if (sub.count == 0) continue;
        // Submeshes and materials pair up by index. A submesh past the end of the list, or with an
        // empty entry, is drawn plain white.
        const Material* m = i < materials.size() ? materials[i].get() : nullptr;
        if (m && m->shading == Shading::Outline) continue;  // a hull, not a surface
        Color c = Color::White();
        int pattern = 0;
        float marks = 0;
        if (flat) {
            c = *flat;
        } else if (m) {
            c = m->color();
            if (m->shading == Shading::Striped) pattern = 1;
            if (m->shading == Shading::Hatched) {
                // The blend value does two jobs: it moves the base colour towards the blend colour
                // and sets how dark the hatching is. At 0.5 the colour is halfway and the marks
                // are at half strength.
                marks = std::clamp(m->GetFloat(Material::kBlend), 0.0f, 1.0f);
                c = Lerp(c, m->GetColor(Material::kBlendColor), marks);
                // No hatching yet: the plain shader draws it for less.
                pattern = marks < 0.01f ? 0 : 2;
            }
        }
        // Blending reads back every pixel it covers: opaque surfaces go without it.
        SetBlend(c.a < 1.0f);
        MeshShader& shader = UseMeshShader(pattern, model, normalMatrix, inflate);
        glUniform4f(shader.uColor, c.r, c.g, c.b, c.a);
        glUniform1f(shader.uMarks, marks);
        glUniform1f(shader.uUnlit, flat ? 1.0f : 0.0f);
        // `first` counts indices while GL wants a byte offset, and an index is four bytes: first =
        // 36 starts at byte 144.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(sub.first) * 4));
    }
}

namespace {
// The lattice a soft body's mesh is fitted to: the skinner's rest vertices, else its actor's.
const std::vector<Vector3>* RestLattice(const SkinnedMeshRenderer& r) {
    // The first list that is not empty wins. Null means there is nothing to fit to, and the mesh
    // is then drawn with its plain transform. The pointer leads into the component, so it is not
    // for keeping.
    if (auto* skinner = r.GetComponent<SoftbodySkinner>();
        skinner && !skinner->restVertices.empty())
        return &skinner->restVertices;
    if (auto* actor = r.GetComponent<SoftbodyActor>(); actor && !actor->restPositions.empty())
        return &actor->restPositions;
    return nullptr;
}

// Drawable now: enabled on an active object that is not waiting to be destroyed.
bool Visible(const Component& c) {
    return c.isActiveAndEnabled() && !c.gameObject().IsMarkedForDestruction();
}
}  // namespace

// Gathers the visible meshes, sorts them near to far, draws those without an outline and then
// those with one. A mesh bent by a soft body skips the list and is drawn during the gathering,
// because the next one overwrites its buffer.
void GlRenderer::State::DrawRenderers(Scene& scene, const Matrix4& viewProjection, Vector3 eye) {
    // Points from the scene towards the light, as the shader takes its dot product with the
    // normal.
    const Vector3 light = Vector3{0.35f, 1.0f, -0.45f}.Normalized();
    for (MeshShader& shader : meshShaders) {
        glUseProgram(shader.program);
        glUniformMatrix4fv(shader.uViewProjection, 1, GL_FALSE, viewProjection.m);
        glUniform3f(shader.uLight, light.x, light.y, light.z);
        // Forgets last frame's marks. drawCount restarts at 0 and DrawMesh raises it before use,
        // so the first draw is number 1 and matches no program.
        shader.draw = 0;
    }
    // The loop above left the last program in use, so the copy has to say so.
    currentShader = kPatterns - 1;
    drawCount = 0;

    draws.clear();
    for (Component* c : scene.components()) {
        auto* renderer = dynamic_cast<Renderer*>(c);
        if (!renderer || !Visible(*renderer)) continue;
        const std::string* meshName = nullptr;
        auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer);
        if (auto* m = dynamic_cast<MeshRenderer*>(renderer)) meshName = &m->mesh;
        if (skinned) meshName = &skinned->mesh;
        // A renderer of neither kind leaves the name null and is passed over, as is one whose mesh
        // is unset.
        if (!meshName || meshName->empty()) continue;
        const MeshData& mesh = looks->Mesh(*meshName);
        Matrix4 model = renderer->transform().LocalToWorld();
        const auto& materials = renderer->sharedMaterials();

        // The pointer is kept in `draws` while later meshes are uploaded, which is allowed because
        // map elements keep their addresses.
        GpuMesh* gpu = &Upload(mesh);
        if (skinned) {
            if (const auto* lattice = RestLattice(*skinned)) {
                // Kept from before the fit, as Bend needs the object's own matrix as well as the
                // fitted one.
                const Matrix4 local = model;
                model = model * SoftMesh::Fit(mesh, *lattice);
                // A wobbling body: its skinner has handed over where the lattice is now.
                if (!skinned->deformedVertices.empty() &&
                    SoftMesh::Bend(mesh, model, local, *lattice, skinned->deformedVertices,
                                   scratch)) {
                    // Lends DrawMesh this mesh's submesh ranges for the coming draw.
                    streamed.data = &mesh;
                    // Must be bound before the uploads: the index upload below goes to whichever
                    // element buffer the bound vertex array holds.
                    glBindVertexArray(streamed.vao);
                    glBindBuffer(GL_ARRAY_BUFFER, streamed.vbo);
                    glBufferData(GL_ARRAY_BUFFER,
                                 static_cast<GLsizeiptr>(scratch.size() * sizeof(MeshVertex)),
                                 scratch.data(), GL_STREAM_DRAW);
                    glBufferData(
                        GL_ELEMENT_ARRAY_BUFFER,
                        static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                        mesh.indices.data(), GL_STREAM_DRAW);
                    // Bend was handed both matrices already, so the draw takes a default one
                    // rather than applying them twice.
                    model = Matrix4{};
                    gpu = &streamed;
                }
            }
        }

        // The hull: an outline material, or an Outline component.
        Color outlineColor{};
        float outlineWidth = 0;
        // The first outline material decides; later ones are ignored.
        for (const MaterialRef& m : materials) {
            if (!m || m->shading != Shading::Outline) continue;
            outlineWidth = m->GetFloat(Material::kOutlineWidth);
            outlineColor = m->HasColor(Material::kOutlineColor)
                               ? m->GetColor(Material::kOutlineColor)
                               : m->color();
            break;
        }
        if (auto* o = renderer->gameObject().GetComponentInParent<Outline>();
            o && o->isActiveAndEnabled()) {
            // The component can widen an outline but not narrow it, and its colour wins either
            // way: a material width of 3 with a component width of 2 gives width 3 in the
            // component's colour.
            outlineWidth = std::max(outlineWidth, o->width);
            outlineColor = o->color;
        }
        if (gpu == &streamed) {
            // The streamed buffer holds one mesh at a time: a bent mesh is drawn at once.
            if (outlineWidth > 0.01f) {
                // The hull leaves no depth behind, so the mesh drawn next covers it except at the
                // rim. Depth writing is turned on again before that mesh, which later draws must
                // be tested against.
                glDepthMask(GL_FALSE);
                DrawMesh(*gpu, model, materials, outlineWidth * 0.012f, &outlineColor);
                glDepthMask(GL_TRUE);
            }
            DrawMesh(*gpu, model, materials, 0, nullptr);
            continue;
        }
        Vector3 at{model.at(0, 3), model.at(1, 3), model.at(2, 3)};
        // A rough size from the matrix's diagonal, used for ordering. An object 10 away with a
        // largest scale of 4 sorts at 10 + 4 × 0.7 = 12.8, behind a small one at 12.
        float reach = std::max(
            {std::fabs(model.at(0, 0)), std::fabs(model.at(1, 1)), std::fabs(model.at(2, 2))});
        draws.push_back({gpu, model, &materials, outlineColor, outlineWidth,
                         (at - eye).Length() + reach * 0.7f});
    }
    // Near to far by each object's far side, so the depth test turns away what lies under
    // the nearer objects (a wide floor goes last) before it is shaded: software rasterisers
    // pay for every covered pixel.
    std::stable_sort(draws.begin(), draws.end(),
                     [](const Draw& a, const Draw& b) { return a.depth < b.depth; });
    for (const Draw& d : draws)
        if (d.outlineWidth <= 0.01f) DrawMesh(*d.gpu, d.model, *d.materials, 0, nullptr);
    // Hulls behind their meshes: drawn without writing depth, then the mesh on top.
    for (const Draw& d : draws) {
        // Outlined meshes come after the plain ones, so their hulls are tested against depth that
        // is already there and show over what lies behind.
        if (d.outlineWidth <= 0.01f) continue;
        glDepthMask(GL_FALSE);
        // The width is turned into world units here: a width of 2 pushes the hull out by 0.024.
        DrawMesh(*d.gpu, d.model, *d.materials, d.outlineWidth * 0.012f, &d.outlineColor);
        glDepthMask(GL_TRUE);
        DrawMesh(*d.gpu, d.model, *d.materials, 0, nullptr);
    }
    glBindVertexArray(0);
}

// Builds two camera-facing triangles for each live particle outside a canvas and draws them all in
// one call. Runs after the meshes so that their depth can hide particles behind them.
void GlRenderer::State::DrawParticles(Scene& scene, const Matrix4& view,
                                      const Matrix4& viewProjection) {
    particles.clear();
    // The first two rows of the view matrix are the camera's right and up directions in world
    // space; corners laid out along them face the camera.
    Vector3 right{view.at(0, 0), view.at(0, 1), view.at(0, 2)};
    Vector3 up{view.at(1, 0), view.at(1, 1), view.at(1, 2)};
    std::vector<Particle> live;
    for (Component* c : scene.components()) {
        auto* ps = dynamic_cast<ParticleSystem*>(c);
        if (!ps || !Visible(*ps) || !ps->IsPlaying()) continue;
        if (ps->GetComponentInParent<Canvas>()) continue;  // UI effects are drawn with the UI
        live.clear();
        ParticleLook::Evaluate(looks->Particles(ps->effect), *ps,
                               static_cast<std::uint32_t>(ps->creationIndex()), live);
        Vector3 origin = ps->transform().position();
        // The x scale speaks for all axes, and its floor of 0.05 keeps an effect on a nearly
        // flattened object from vanishing.
        float scale = std::max(0.05f, std::fabs(ps->transform().lossyScale().x));
        for (const Particle& p : live) {
            Vector3 at = origin + p.offset * scale;
            // Falling bits (thrown up from high above the ground) land on the ground.
            at.y = std::max(at.y, 0.03f);
            float h = p.size * scale * 0.5f;
            // Two triangles sharing the diagonal from lower left to upper right.
            const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
            for (auto& k : corners) {
                Vector3 v = at + right * (k[0] * h) + up * (k[1] * h);
                particles.insert(particles.end(), {v.x, v.y, v.z, k[0], k[1], p.color.r, p.color.g,
                                                   p.color.b, p.color.a});
            }
        }
    }
    if (particles.empty()) return;
    SetBlend(true);
    glUseProgram(particleProgram);
    glUniformMatrix4fv(pViewProjection, 1, GL_FALSE, viewProjection.m);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particles.size() * sizeof(float)),
                 particles.data(), GL_STREAM_DRAW);
    // Particles are tested against depth but do not write it, so the transparent edge of one
    // cannot cut a hole in another drawn later.
    glDepthMask(GL_FALSE);
    // Nine floats make a vertex: one particle adds 54 floats and so 6 vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particles.size() / 9));
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Queues a rounded rectangle, or just its outline when `ring` is above 0. Corners may come in
// either order; an empty or fully transparent one adds nothing.
void GlRenderer::State::Rect(Vector2 min, Vector2 max, Color c, float radius, float ring) {
    if (max.x < min.x) std::swap(min.x, max.x);
    if (max.y < min.y) std::swap(min.y, max.y);
    float hw = (max.x - min.x) * 0.5f, hh = (max.y - min.y) * 0.5f;
    if (hw <= 0 || hh <= 0 || c.a <= 0) return;
    // A corner cannot be rounder than half the shorter side: a 40 × 20 box asked for radius 15
    // gets 10. A square with radius at half its side becomes a circle, which DrawUi uses for
    // particles.
    radius = std::min(radius, std::min(hw, hh));
    const Vector2 centre = (min + max) * 0.5f;
    pieces.clear();
    ShapePieces::Split(min, max, radius, ring, pieces);
    // Each piece keeps the whole shape's half sizes and a uv measured from the whole shape's
    // centre, so the distance worked out per pixel is the same whichever piece covers it.
    for (const ShapePiece& p : pieces)
        UiQuad(p.flat ? kUiFlat : kUiShape, p.min, p.max, p.min - centre, p.max - centre, c, hw, hh,
               radius, ring);
}

// Puts the quad in the newest run it may join, or starts a new one. Nothing reaches GL here:
// DrawUi draws the runs in order once they are all gathered.
void GlRenderer::State::UiQuad(UiKind kind, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax,
                               Color c, float hw, float hh, float radius, float ring) {
    auto Overlaps = [&](const UiRun& run) {
        // Boxes are stored as min, max pairs, hence the step of two. The comparisons are strict,
        // so quads that merely touch, as 0 to 10 and 10 to 20 do, do not overlap.
        for (std::size_t i = 0; i + 1 < run.boxes.size(); i += 2)
            if (min.x < run.boxes[i + 1].x && run.boxes[i].x < max.x &&
                min.y < run.boxes[i + 1].y && run.boxes[i].y < max.y)
                return true;
        return false;
    };
    // Looking back a few runs is enough to gather the UI's few kinds of piece.
    constexpr std::size_t kLookBack = 8;
    UiRun* target = nullptr;
    // Walks from the newest run backwards. With a flat run followed by a text run, a new flat quad
    // clear of all the text joins the flat run and saves a draw; one that overlaps the text must
    // come after it, so the walk stops and a new run begins.
    for (std::size_t back = 0; back < std::min(kLookBack, uiRuns.size()); ++back) {
        UiRun& run = uiRuns[uiRuns.size() - 1 - back];
        if (run.kind == kind && run.masked == uiMasked &&
            (!uiMasked || (run.min == uiMaskMin && run.max == uiMaskMax))) {
            target = &run;
            break;
        }
        if (Overlaps(run)) break;
    }
    if (!target) {
        uiRuns.push_back({kind, uiMasked, uiMaskMin, uiMaskMax, {}, {}, 0});
        target = &uiRuns.back();
    }
    // Captures `target` by reference and is called once it is settled. The 0 before `ring` fills
    // the vertex's `text` field.
    auto V = [&](float x, float y, float u, float v) {
        target->vertices.push_back({x, y, u, v, c.r, c.g, c.b, c.a, hw, hh, radius, 0, ring});
    };
    V(min.x, min.y, uvMin.x, uvMin.y);
    V(max.x, min.y, uvMax.x, uvMin.y);
    V(max.x, max.y, uvMax.x, uvMax.y);
    V(min.x, min.y, uvMin.x, uvMin.y);
    V(max.x, max.y, uvMax.x, uvMax.y);
    V(min.x, max.y, uvMin.x, uvMax.y);
    // Recorded even when the quad joined an old run, since later quads must be tested against it
    // too.
    target->boxes.push_back(min);
    target->boxes.push_back(max);
}

// Splits the text at line breaks, shrinks it if needed and queues one quad per glyph. The block of
// lines is centred on the box's height, and can reach above and below it, as the fitting looks at
// width alone.
void GlRenderer::State::Label(const std::string& text, float size, Vector2 min, Vector2 max,
                              TextAlign align, Color c) {
    if (!font.loaded() || text.empty() || size <= 0 || c.a <= 0) return;
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Goes one step past the last character so that the final line is added too: "a\nb" gives "a"
    // and "b", and a trailing break gives an empty last line.
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    // A label too wide for its box shrinks to fit rather than spilling over its neighbours.
    float widest = 0;
    for (auto& l : lines) widest = std::max(widest, font.Measure(l, size));
    float boxWidth = max.x - min.x;
    // All lines shrink by the same factor: a widest line of 250 in a box of 200 takes size 20 down
    // to 16. A box at most 1 wide is taken as having no width to fit.
    if (boxWidth > 1 && widest > boxWidth) size *= boxWidth / widest;
    float lineHeight = size * 1.15f;
    float centreY = (min.y + max.y) * 0.5f;
    float n = static_cast<float>(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        float w = font.Measure(lines[k], size);
        float x = align == TextAlign::Left    ? min.x
                  : align == TextAlign::Right ? max.x - w
                                              : (min.x + max.x - w) * 0.5f;
        // y grows upwards, so the first line is the highest. Two lines at size 20 are 23 apart and
        // sit 11.5 above and below the centre; half the ascent is then taken off, because glyphs
        // stand on their baseline.
        float baseline = centreY + (n - 1) * 0.5f * lineHeight -
                         static_cast<float>(k) * lineHeight - font.ascent() * size * 0.5f;
        for (const GlyphQuad& q : font.Layout(lines[k], size, {x, baseline}))
            UiQuad(kUiText, q.min, q.max, q.uvMin, q.uvMax, c, 0, 0, 0, 0);
    }
}

// Sets the mask for the quads that follow, until the next call; quads already queued keep theirs.
void GlRenderer::State::ClipUi(bool masked, Vector2 min, Vector2 max) {
    uiMasked = masked;
    uiMaskMin = masked ? min : Vector2{};
    uiMaskMax = masked ? max : Vector2{};
}

// Queues world labels and then each canvas's tree into runs, joins the runs into one buffer and
// draws them in order. Positions are in canvas pixels, while the scissor is in framebuffer pixels.
// Leaves the depth test off, which Render turns on again.
void GlRenderer::State::DrawUi(Scene& scene, Camera* camera, int width, int height, int fbWidth,
                               int fbHeight) {
    ui.clear();
    uiRuns.clear();
    ClipUi(false, {}, {});
    // Labels that hang in the world first, under the screen UI.
    if (camera) {
        for (Component* c : scene.components()) {
            auto* text = dynamic_cast<Text*>(c);
            // Text with a RectTransform belongs to a canvas and is handled below.
            if (!text || !Visible(*text) || text->GetComponent<RectTransform>()) continue;
            Vector3 p = camera->WorldToScreenPoint(text->transform().position());
            // A point behind the camera would still give screen coordinates, so it is dropped by
            // its depth.
            if (p.z <= 0) continue;
            float size = text->fontSize * std::fabs(text->transform().lossyScale().y);
            Label(text->text, size, {p.x - 400, p.y - size}, {p.x + 400, p.y + size},
                  TextAlign::Center, text->color);
        }
    }
    std::vector<Canvas*> canvases;
    if (auto* system = scene.FindSystem<CanvasSystem>()) canvases = system->Canvases();
    // Higher orders are drawn later and so on top; a stable sort keeps canvases of equal order as
    // the system listed them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<Particle> live;
    std::vector<SpriteShape> shapes;
    for (Canvas* canvas : canvases) {
        if (!Visible(*canvas)) continue;
        // Depth first, parents under children, earlier siblings under later ones.
        std::vector<const Transform*> stack{&canvas->transform()};
        while (!stack.empty()) {
            const Transform* t = stack.back();
            stack.pop_back();
            const GameObject& go = t->gameObject();
            // The object's own flag is enough: the children of an inactive object are never
            // pushed, and Visible has already checked the canvas itself.
            if (!go.activeSelf() || go.IsMarkedForDestruction()) continue;
            auto* rect = go.GetComponent<RectTransform>();
            Vector2 min{}, max{};
            // Without a RectTransform both corners stay zero. Images and text are then skipped,
            // but particles still play, as they need just the transform.
            if (rect) rect->GetWorldRect(min, max);
            Vector2 clipMin{}, clipMax{};
            // A mask that leaves nothing hides the object and everything below it.
            if (!VisibleArea(go, clipMin, clipMax)) continue;
            // x limits that both lie beyond ±1e29 count as no mask, which spares the quads a
            // scissor and lets them share runs.
            const bool masked = clipMin.x > -1e29f || clipMax.x < 1e29f;
            ClipUi(masked, clipMin, clipMax);
            for (const auto& comp : go.components()) {
                if (!comp->enabled()) continue;
                if (auto* image = dynamic_cast<Image*>(comp.get()); image && rect) {
                    Vector2 hi = max;
                    if (image->type == ImageType::Filled) {
                        // The fill grows from the left edge: a box from 100 to 300 at 0.25 ends at
                        // 150.
                        float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
                        hi.x = min.x + (max.x - min.x) * fill;
                    }
                    shapes.clear();
                    looks->Sprite(image->sprite, min, hi, image->color, shapes);
                    for (const SpriteShape& shape : shapes)
                        Rect(shape.min, shape.max, shape.color, shape.radius, shape.ring);
                } else if (auto* text = dynamic_cast<Text*>(comp.get()); text && rect) {
                    float size = text->fontSize * std::fabs(t->lossyScale().y);
                    Label(text->text, size, min, max, text->alignment, text->color);
                } else if (auto* ps = dynamic_cast<ParticleSystem*>(comp.get());
                           ps && ps->IsPlaying()) {
                    live.clear();
                    ParticleLook::Evaluate(looks->Particles(ps->effect), *ps,
                                           static_cast<std::uint32_t>(ps->creationIndex()), live);
                    Vector3 at = t->position();
                    // On a canvas a unit is a pixel; effects are authored in metres.
                    const float pixels = 90.0f * std::fabs(t->lossyScale().x);
                    for (const Particle& p : live) {
                        Vector2 centre{at.x + p.offset.x * pixels, at.y + p.offset.y * pixels};
                        float h = p.size * pixels * 0.5f;
                        // With a radius of half its side the square comes out as a disc.
                        Rect(centre - Vector2{h, h}, centre + Vector2{h, h}, p.color, h);
                    }
                }
            }
            // The stack hands back the last one pushed, so pushing in reverse visits the first
            // child first and draws it under its siblings.
            for (auto it = t->children().rbegin(); it != t->children().rend(); ++it)
                stack.push_back(*it);
        }
    }
    // Notes each run's start while joining them, so one upload serves all the draws below.
    for (UiRun& run : uiRuns) {
        run.first = ui.size();
        ui.insert(ui.end(), run.vertices.begin(), run.vertices.end());
    }
    if (ui.empty()) return;
    glDisable(GL_DEPTH_TEST);
    SetBlend(true);
    // The screen size is a uniform and so must be given to each program separately. The font
    // sampler is set where the program has one.
    for (const UiProgram& u : uiPrograms) {
        glUseProgram(u.program);
        glUniform2f(u.uScreen, static_cast<float>(width), static_cast<float>(height));
        if (u.uFont >= 0) glUniform1i(u.uFont, 0);
    }
    // The loop above ended with the last kind's program in use.
    int program = kUiKinds - 1;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.size() * sizeof(UiVertex)), ui.data(),
                 GL_STREAM_DRAW);
    // Framebuffer pixels for each canvas pixel: 2 when a canvas 540 wide lies over 1080. The lower
    // bound of 1 keeps a zero size from dividing.
    const float sx = static_cast<float>(fbWidth) / static_cast<float>(std::max(1, width));
    const float sy = static_cast<float>(fbHeight) / static_cast<float>(std::max(1, height));
    for (std::size_t i = 0; i < uiRuns.size(); ++i) {
        const UiRun& run = uiRuns[i];
        std::size_t end = i + 1 < uiRuns.size() ? uiRuns[i + 1].first : ui.size();
        if (end <= run.first) continue;
        if (program != run.kind) {
            program = run.kind;
            glUseProgram(uiPrograms[program].program);
        }
        if (run.masked) {
            glEnable(GL_SCISSOR_TEST);
            // Rounded outwards so a mask never cuts a pixel it partly covers: at a scale of 1.5, x
            // from 10.5 to 20.3 becomes 15 to 31, a width of 16.
            int x0 = static_cast<int>(std::floor(std::max(0.0f, run.min.x) * sx));
            int y0 = static_cast<int>(std::floor(std::max(0.0f, run.min.y) * sy));
            int x1 =
                static_cast<int>(std::ceil(std::min(static_cast<float>(width), run.max.x) * sx));
            int y1 =
                static_cast<int>(std::ceil(std::min(static_cast<float>(height), run.max.y) * sy));
            // A mask wholly off the screen could give a negative size, which GL refuses with an
            // error; 0 draws nothing.
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first),
                     static_cast<GLsizei>(end - run.first));
    }
    // Left on, the scissor would also limit the copy at the end of Render and the next frame's
    // clear.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Binds the multisampled target, making or resizing it as needed, and returns true. On false the
// caller must bind its own framebuffer, because an attempt that failed leaves this one bound.
bool GlRenderer::State::BindMultisampled(int width, int height) {
    if (samples <= 1) return false;
    if (!msaaFramebuffer) {
        glGenFramebuffers(1, &msaaFramebuffer);
        glGenRenderbuffers(1, &msaaColor);
        glGenRenderbuffers(1, &msaaDepth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer);
    // The stored size starts at 0, so the first frame allocates; afterwards just a change of size
    // does.
    if (width != msaaWidth || height != msaaHeight) {
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                         height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
        msaaWidth = width;
        msaaHeight = height;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("No multisampled framebuffer: drawing without multisampling");
            // Turns multisampling off for good, so the error is logged once rather than on each
            // frame.
            samples = 0;
            return false;
        }
    }
    return true;
}

// Draws the scene into whichever framebuffer is bound on entry and leaves it bound on return.
// Width and height are in framebuffer pixels. Without a main camera just the background and the
// canvases are drawn.
void GlRenderer::Render(Scene& scene, int width, int height) {
    State& s = *s_;
    if (!s.meshProgram) return;
    GLint target = 0;
    // Remembered before BindMultisampled replaces the binding.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    const bool multisampled = s.BindMultisampled(width, height);
    if (!multisampled) glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    Camera* camera = Camera::main();
    Color clear = camera ? camera->backgroundColor : Color{0.19f, 0.3f, 0.47f, 1};
    glViewport(0, 0, width, height);
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClearDepthf(1);
    // glClear obeys the depth mask: with writing off, the old depth would survive the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    // Set together with the call above, so that SetBlend starts the frame from the true state.
    s.blending = true;
    // Alpha has factors of its own so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1
    // × 0.5 = 1, where weighting it like the colour would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    if (camera) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        Matrix4 view = camera->worldToCameraMatrix();
        // Read from right to left: world to camera first, then camera to clip space.
        Matrix4 viewProjection = camera->projectionMatrix() * view;
        s.DrawRenderers(scene, viewProjection, camera->transform().position());
        s.DrawParticles(scene, view, viewProjection);
    }
    // The canvas is laid out on the screen's size, which the window keeps at the portrait
    // reference size scaled to fit; the framebuffer may hold more pixels than that.
    s.DrawUi(scene, camera, Screen::width(), Screen::height(), width, height);
    glEnable(GL_DEPTH_TEST);
    if (multisampled) {
        // Resolves the samples into the caller's framebuffer. GL requires equal rectangles for a
        // multisampled copy, and just the colour is copied, so the caller's depth buffer is left
        // as it was.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.msaaFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        // Binds it for reading as well, so pixels read after Render come from the finished picture
        // and not from the multisampled one.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    }
}

}  // namespace gf::gl
