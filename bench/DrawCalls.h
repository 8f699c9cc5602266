// Counts the GL draw calls the program makes. The benchmark defines the GL draw entry points
// itself (DrawCalls.cpp), counting each call and passing it on to the real library, so the
// figure is what reaches GL whatever the renderer says of itself, and the same count works on
// any version of the renderer.
#pragma once

#include <cstdint>

namespace gf::DrawCalls {

void Reset();
std::uint64_t Count();

}  // namespace gf::DrawCalls
