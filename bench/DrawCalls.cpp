/*
 * Each draw function here stands in for the GL library's function of the same name, adds one to a
 * shared counter and forwards its arguments unchanged. To measure a stretch of frames, call Reset
 * before it and Count after it.
 */
#include "DrawCalls.h"

#include <GLES3/gl3.h>
#include <dlfcn.h>

namespace gf::DrawCalls {
namespace {
std::uint64_t gCalls = 0;

// The real entry point of that name, in the library after this program.
template <class F>
F Real(const char* name) {
    // RTLD_NEXT skips this program's own definition; a default lookup could find the wrapper again
    // and recurse without end. The cast is unchecked, so F must match the GL signature.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
}  // namespace

void Reset() {
    gCalls = 0;
}
std::uint64_t Count() {
    return gCalls;
}

}  // namespace gf::DrawCalls

extern "C" {

GL_APICALL void GL_APIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    // A static local, so the lookup by name runs on the first call only.
    static auto real = gf::DrawCalls::Real<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
    ++gf::DrawCalls::gCalls;
    real(mode, first, count);
}

GL_APICALL void GL_APIENTRY glDrawElements(GLenum mode, GLsizei count, GLenum type,
                                           const void* indices) {
    static auto real =
        gf::DrawCalls::Real<void (*)(GLenum, GLsizei, GLenum, const void*)>("glDrawElements");
    ++gf::DrawCalls::gCalls;
    real(mode, count, type, indices);
}

GL_APICALL void GL_APIENTRY glDrawArraysInstanced(GLenum mode, GLint first, GLsizei count,
                                                  GLsizei instances) {
    static auto real =
        gf::DrawCalls::Real<void (*)(GLenum, GLint, GLsizei, GLsizei)>("glDrawArraysInstanced");
    // One call adds one however many instances it draws: 500 instances still count as 1.
    ++gf::DrawCalls::gCalls;
    real(mode, first, count, instances);
}

GL_APICALL void GL_APIENTRY glDrawElementsInstanced(GLenum mode, GLsizei count, GLenum type,
                                                    const void* indices, GLsizei instances) {
    static auto real = gf::DrawCalls::Real<void (*)(GLenum, GLsizei, GLenum, const void*, GLsizei)>(
        "glDrawElementsInstanced");
    ++gf::DrawCalls::gCalls;
    real(mode, count, type, indices, instances);
}

}  // extern "C"
