/*
 * Copies the framebuffer's pixels into memory, turns them upright, makes them opaque and hands
 * them to the PNG writer.
 */
#include "platform/backend/gles/Screenshot.h"

#include <GLES3/gl3.h>

#include <cstring>
#include <vector>

#include "platform/draw/StbLibraries.h"

namespace gf::gl {

bool Screenshot::Save(int width, int height, const std::string& path, std::string& error) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char> pixels(row * static_cast<std::size_t>(height));
    // Rows are packed without padding, matching the row size used for the buffer and the writer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows go bottom up, PNG rows top down.
    std::vector<unsigned char> line(row);
    // Swaps rows from the outside in; with a height of 5, rows 0 and 4 then 1 and 3 change places
    // and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        unsigned char* a = pixels.data() + row * static_cast<std::size_t>(y);
        unsigned char* b = pixels.data() + row * static_cast<std::size_t>(height - 1 - y);
        std::memcpy(line.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, line.data(), row);
    }
    // The picture is opaque whatever blending left in the alpha channel.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), static_cast<int>(row))) {
        error = "cannot write the screenshot " + path;
        return false;
    }
    return true;
}

}  // namespace gf::gl
