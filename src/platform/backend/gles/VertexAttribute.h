// How a pass tells GL where one attribute of its vertices lies in the bound array buffer: the
// three passes set up their vertex arrays through this one call.
#pragma once

#include <GLES3/gl3.h>

#include <cstddef>

namespace gf::gl {

// A byte offset into the bound buffer, as GL takes it.
inline void* BufferOffset(std::size_t offset) {
    return reinterpret_cast<void*>(offset);
}

// Attribute `at` read from the bound array buffer: `size` values of `type` at `offset` in each
// vertex of `stride` bytes; integers `normalized` to 0..1 (or -1..1) or read as they are.
inline void VertexAttribute(GLuint at, GLint size, GLenum type, bool normalized, GLsizei stride,
                            std::size_t offset) {
    glEnableVertexAttribArray(at);
    glVertexAttribPointer(at, size, type, normalized ? GL_TRUE : GL_FALSE, stride,
                          BufferOffset(offset));
}

}  // namespace gf::gl
