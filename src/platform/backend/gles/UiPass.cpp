#include "platform/backend/gles/UiPass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/backend/gles/BlendSwitch.h"
#include "platform/camera.h"
#include "platform/draw/ParticleLook.h"
#include "platform/engine.h"
#include "platform/looks.h"
#include "platform/render.h"

namespace gf::gl {

namespace {
bool Visible(const Component& c) {
    return c.isActiveAndEnabled() && !c.gameObject().IsMarkedForDestruction();
}
}  // namespace

void UiPass::Init(const std::string& contentDir) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * 4));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * 4));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * 4));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12 * 4));
    glBindVertexArray(0);

    font_.Load(contentDir + "/fonts/DejaVuSans-Bold.ttf");
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<unsigned char> blank(1, 0);
    const auto& pixels = font_.loaded() ? font_.pixels() : blank;
    int size = font_.loaded() ? FontAtlas::kSize : 1;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void UiPass::Rect(Vector2 min, Vector2 max, Color c, float radius, float ring) {
    if (max.x < min.x) std::swap(min.x, max.x);
    if (max.y < min.y) std::swap(min.y, max.y);
    float hw = (max.x - min.x) * 0.5f, hh = (max.y - min.y) * 0.5f;
    if (hw <= 0 || hh <= 0 || c.a <= 0) return;
    radius = std::min(radius, std::min(hw, hh));
    const Vector2 centre = (min + max) * 0.5f;
    pieces_.clear();
    ShapePieces::Split(min, max, radius, ring, pieces_);
    for (const ShapePiece& p : pieces_)
        UiQuad(p.flat ? GlShaders::kUiFlat : GlShaders::kUiShape, p.min, p.max, p.min - centre,
               p.max - centre, c, hw, hh, radius, ring);
}

void UiPass::UiQuad(GlShaders::UiKind kind, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax,
                    Color c, float hw, float hh, float radius, float ring) {
    auto Overlaps = [&](const UiRun& run) {
        for (std::size_t i = 0; i + 1 < run.boxes.size(); i += 2)
            if (min.x < run.boxes[i + 1].x && run.boxes[i].x < max.x &&
                min.y < run.boxes[i + 1].y && run.boxes[i].y < max.y)
                return true;
        return false;
    };
    // Looking back a few runs is enough to gather the UI's few kinds of piece.
    constexpr std::size_t kLookBack = 8;
    UiRun* target = nullptr;
    for (std::size_t back = 0; back < std::min(kLookBack, runs_.size()); ++back) {
        UiRun& run = runs_[runs_.size() - 1 - back];
        if (run.kind == kind && run.masked == masked_ &&
            (!masked_ || (run.min == maskMin_ && run.max == maskMax_))) {
            target = &run;
            break;
        }
        if (Overlaps(run)) break;
    }
    if (!target) {
        runs_.push_back({kind, masked_, maskMin_, maskMax_, {}, {}, 0});
        target = &runs_.back();
    }
    auto V = [&](float x, float y, float u, float v) {
        target->vertices.push_back({x, y, u, v, c.r, c.g, c.b, c.a, hw, hh, radius, 0, ring});
    };
    V(min.x, min.y, uvMin.x, uvMin.y);
    V(max.x, min.y, uvMax.x, uvMin.y);
    V(max.x, max.y, uvMax.x, uvMax.y);
    V(min.x, min.y, uvMin.x, uvMin.y);
    V(max.x, max.y, uvMax.x, uvMax.y);
    V(min.x, max.y, uvMin.x, uvMax.y);
    target->boxes.push_back(min);
    target->boxes.push_back(max);
}

void UiPass::Label(const std::string& text, float size, Vector2 min, Vector2 max, TextAlign align,
                   Color c, Color outline) {
    if (!font_.loaded() || text.empty() || size <= 0 || c.a <= 0) return;
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    // A label too wide for its box shrinks to fit rather than spilling over its neighbours.
    float widest = 0;
    for (auto& l : lines) widest = std::max(widest, font_.Measure(l, size));
    float boxWidth = max.x - min.x;
    if (boxWidth > 1 && widest > boxWidth) size *= boxWidth / widest;
    float lineHeight = size * 1.15f;
    float centreY = (min.y + max.y) * 0.5f;
    float n = static_cast<float>(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        float w = font_.Measure(lines[k], size);
        float x = align == TextAlign::Left    ? min.x
                  : align == TextAlign::Right ? max.x - w
                                              : (min.x + max.x - w) * 0.5f;
        float baseline = centreY + (n - 1) * 0.5f * lineHeight -
                         static_cast<float>(k) * lineHeight - font_.ascent() * size * 0.5f;
        const std::vector<GlyphQuad> glyphs = font_.Layout(lines[k], size, {x, baseline});
        if (outline.a > 0) {
            // Eight copies around the glyphs, a fourteenth of the size away, then the glyphs.
            const float d = std::max(1.0f, size / 14);
            Color ring = outline;
            ring.a = outline.a * c.a;
            const Vector2 offsets[] = {{d, 0}, {-d, 0}, {0, d},  {0, -d},
                                       {d, d}, {-d, d}, {d, -d}, {-d, -d}};
            for (Vector2 o : offsets)
                for (const GlyphQuad& q : glyphs)
                    UiQuad(GlShaders::kUiText, q.min + o, q.max + o, q.uvMin, q.uvMax, ring, 0, 0,
                           0, 0);
        }
        for (const GlyphQuad& q : glyphs)
            UiQuad(GlShaders::kUiText, q.min, q.max, q.uvMin, q.uvMax, c, 0, 0, 0, 0);
    }
}

void UiPass::ClipUi(bool masked, Vector2 min, Vector2 max) {
    masked_ = masked;
    maskMin_ = masked ? min : Vector2{};
    maskMax_ = masked ? max : Vector2{};
}

void UiPass::Draw(Scene& scene, RenderRegistry& registry, const Looks& looks, Camera* camera,
                  int width, int height, int fbWidth, int fbHeight) {
    vertices_.clear();
    runs_.clear();
    ClipUi(false, {}, {});
    std::vector<Canvas*> canvases;
    if (auto* system = scene.FindSystem<CanvasSystem>()) canvases = system->CanvasesInDrawOrder();
    std::vector<Particle> live;
    std::vector<SpriteShape> shapes;
    for (Canvas* canvas : canvases) {
        if (!Visible(*canvas)) continue;
        VisitInDrawOrder(canvas->transform(), [&](const Transform& node) {
            const GameObject& go = node.gameObject();
            auto* rect = go.GetComponent<RectTransform>();
            Vector2 min{}, max{};
            if (rect) rect->GetWorldRect(min, max);
            Vector2 clipMin{}, clipMax{};
            // A mask that leaves nothing hides the object and everything below it.
            if (!VisibleArea(go, clipMin, clipMax)) return false;
            const bool masked = clipMin.x > -1e29f || clipMax.x < 1e29f;
            ClipUi(masked, clipMin, clipMax);
            for (const auto& comp : go.components()) {
                if (!comp->enabled()) continue;
                if (auto* image = dynamic_cast<Image*>(comp.get()); image && rect) {
                    Vector2 hi = max;
                    if (image->type == ImageType::Filled) {
                        float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
                        hi.x = min.x + (max.x - min.x) * fill;
                    }
                    shapes.clear();
                    looks.Sprite(image->sprite, min, hi, image->color, shapes);
                    for (const SpriteShape& shape : shapes)
                        Rect(shape.min, shape.max, shape.color, shape.radius, shape.ring);
                } else if (auto* text = dynamic_cast<Text*>(comp.get()); text && rect) {
                    float size = text->fontSize * std::fabs(node.lossyScale().y);
                    Label(text->text, size, min, max, text->alignment, text->color, text->outline);
                } else if (auto* ps = dynamic_cast<ParticleSystem*>(comp.get());
                           ps && ps->IsPlaying()) {
                    live.clear();
                    ParticleLook::Evaluate(looks.Particles(ps->effect), *ps,
                                           static_cast<std::uint32_t>(ps->creationIndex()), live);
                    Vector3 at = node.position();
                    // On a canvas a unit is a pixel; effects are authored in metres.
                    const float pixels = 90.0f * std::fabs(node.lossyScale().x);
                    for (const Particle& p : live) {
                        Vector2 centre{at.x + p.offset.x * pixels, at.y + p.offset.y * pixels};
                        float h = p.size * pixels * 0.5f;
                        Rect(centre - Vector2{h, h}, centre + Vector2{h, h}, p.color, h);
                    }
                }
            }
            return true;
        });
    }
    // Labels that hang in the world last, over the screen's UI and any icons flying out of the
    // same spot.
    ClipUi(false, {}, {});
    if (camera) {
        for (Text* text : registry.texts()) {
            if (!Visible(*text) || text->GetComponent<RectTransform>()) continue;
            Vector3 p = camera->WorldToScreenPoint(text->transform().position());
            if (p.z <= 0) continue;
            float size = text->fontSize * std::fabs(text->transform().lossyScale().y);
            Label(text->text, size, {p.x - 400, p.y - size}, {p.x + 400, p.y + size},
                  TextAlign::Center, text->color, text->outline);
        }
    }
    for (UiRun& run : runs_) {
        run.first = vertices_.size();
        vertices_.insert(vertices_.end(), run.vertices.begin(), run.vertices.end());
    }
    if (vertices_.empty()) return;
    glDisable(GL_DEPTH_TEST);
    blend_.Set(true);
    for (const GlShaders::UiProgram& u : shaders_.ui) {
        glUseProgram(u.program);
        glUniform2f(u.uScreen, static_cast<float>(width), static_cast<float>(height));
        if (u.uFont >= 0) glUniform1i(u.uFont, 0);
    }
    int program = GlShaders::kUiKinds - 1;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    const float sx = static_cast<float>(fbWidth) / static_cast<float>(std::max(1, width));
    const float sy = static_cast<float>(fbHeight) / static_cast<float>(std::max(1, height));
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        const UiRun& run = runs_[i];
        std::size_t end = i + 1 < runs_.size() ? runs_[i + 1].first : vertices_.size();
        if (end <= run.first) continue;
        if (program != run.kind) {
            program = run.kind;
            glUseProgram(shaders_.ui[program].program);
        }
        if (run.masked) {
            glEnable(GL_SCISSOR_TEST);
            int x0 = static_cast<int>(std::floor(std::max(0.0f, run.min.x) * sx));
            int y0 = static_cast<int>(std::floor(std::max(0.0f, run.min.y) * sy));
            int x1 =
                static_cast<int>(std::ceil(std::min(static_cast<float>(width), run.max.x) * sx));
            int y1 =
                static_cast<int>(std::ceil(std::min(static_cast<float>(height), run.max.y) * sy));
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first),
                     static_cast<GLsizei>(end - run.first));
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

}  // namespace gf::gl
