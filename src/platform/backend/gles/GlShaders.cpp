#include "platform/backend/gles/GlShaders.h"

#include <string>

#include "platform/log.h"

namespace gf::gl {

namespace {

// Baked batches (BakedBatch: world-space vertices, their looks beside them) and bent meshes
// alike: everything comes in per vertex.
const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;  // world space
layout(location = 1) in vec3 aNormal;    // world space
layout(location = 2) in vec3 aLocal;     // where the surface patterns are laid
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec3 aShade;  // hatching, inflate, unlit
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uKeyLight, uSkyLight, uGlowLight;
uniform float uGlowReach;
out vec3 vLight;
out vec3 vLocal;
flat out vec4 vColor;
flat out float vMarks;
void main() {
    vec4 color = aColor;
    vec3 shade = aShade;
    vec3 n = normalize(aNormal);
    vec3 world = aPosition + n * shade.y;
    // Lit per vertex: the meshes are small and flat-sided, and a software rasteriser pays
    // for every instruction of the fragment shader.
    float diffuse = max(dot(n, uLightDirection), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    // The glow from below lights what stands just over y = 0, its sides more than its top.
    float glow = step(-0.05, world.y) * clamp(1.0 - world.y / uGlowReach, 0.0, 1.0);
    vec3 lit = uSkyLight * (0.30 + 0.26 * sky) + uKeyLight * (1.15 * diffuse) +
               uGlowLight * (glow * (0.55 - 0.45 * n.y));
    vLight = mix(lit, vec3(1.0), shade.z);
    vLocal = aLocal;
    vColor = color;
    vMarks = shade.x;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Built once per pattern (PATTERN 0 plain, 1 stripes, 2 hatching as dark as vMarks): a branch
// costs a software rasteriser both sides.
const char* kMeshFragment = R"(
precision mediump float;
in vec3 vLight;
in vec3 vLocal;
flat in vec4 vColor;
flat in float vMarks;
out vec4 fragColor;
void main() {
    vec3 base = vColor.rgb;
#if PATTERN == 1
    float bar = step(0.5, fract(vLocal.x * 9.0));
    base *= mix(0.55, 1.25, bar);
#elif PATTERN == 2
    float mark = 1.0 - smoothstep(0.08, 0.16, abs(fract((vLocal.x + vLocal.z) * 5.0) - 0.5));
    base *= 1.0 - 0.55 * vMarks * mark;
#endif
    fragColor = vec4(base * vLight, vColor.a);
}
)";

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
// uPixels: framebuffer pixels to the canvas unit, so the edge's soft step is one pixel wide
// on every screen.
const char* kUiShapeFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vShape;
flat in float vRing;
uniform float uPixels;
out vec4 fragColor;
void main() {
    vec2 d = abs(vUv) - (vShape.xy - vec2(vShape.z));
    float dist = length(max(d, 0.0)) + min(max(d.x, d.y), 0.0) - vShape.z;
    if (vRing > 0.0) dist = abs(dist + 0.5 * vRing) - 0.5 * vRing;
    fragColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - dist * uPixels, 0.0, 1.0));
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

// The atlas holds premultiplied colour, whose edges fade to clear; the UI blends straight
// colour, so the colour is divided back out (where nothing is drawn it does not matter).
const char* kUiIconFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uIcons;
out vec4 fragColor;
void main() {
    vec4 picture = texture(uIcons, vUv);
    fragColor = vec4(picture.rgb / max(picture.a, 1.0 / 255.0) * vColor.rgb, picture.a * vColor.a);
}
)";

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
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
    if (!vs || !fs) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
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

}  // namespace

bool GlShaders::Compile() {
    for (int pattern = 0; pattern < kSurfaces; ++pattern) {
        const std::string fragment =
            "#version 300 es\n#define PATTERN " + std::to_string(pattern) + "\n" + kMeshFragment;
        MeshProgram& m = mesh[pattern];
        m.program = Link(kMeshVertex, fragment.c_str());
        if (!m.program) return false;
        m.uViewProjection = glGetUniformLocation(m.program, "uViewProjection");
        m.uLight = glGetUniformLocation(m.program, "uLightDirection");
        m.uKeyLight = glGetUniformLocation(m.program, "uKeyLight");
        m.uSkyLight = glGetUniformLocation(m.program, "uSkyLight");
        m.uGlowLight = glGetUniformLocation(m.program, "uGlowLight");
        m.uGlowReach = glGetUniformLocation(m.program, "uGlowReach");
    }
    particle.program = Link(kParticleVertex, kParticleFragment);
    if (!particle.program) return false;
    particle.uViewProjection = glGetUniformLocation(particle.program, "uViewProjection");
    const char* uiFragments[kUiKinds] = {kUiFlatFragment, kUiShapeFragment, kUiTextFragment,
                                         kUiIconFragment};
    for (int kind = 0; kind < kUiKinds; ++kind) {
        UiProgram& u = ui[kind];
        // The flat shader keeps plain inputs, which the rasteriser's fast path expects.
        const std::string vertex = std::string("#version 300 es\n#define FLAT ") +
                                   (kind == static_cast<int>(UiKind::Flat) ? "" : "flat") + "\n" +
                                   kUiVertex;
        u.program = Link(vertex.c_str(), uiFragments[kind]);
        if (!u.program) return false;
        u.uScreen = glGetUniformLocation(u.program, "uScreen");
        u.uFont = glGetUniformLocation(u.program, "uFont");
        u.uIcons = glGetUniformLocation(u.program, "uIcons");
        u.uPixels = glGetUniformLocation(u.program, "uPixels");
    }
    return true;
}

}  // namespace gf::gl
