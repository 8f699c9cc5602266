// Reads back the bound framebuffer and writes it as a PNG (stb_image_write).
#pragma once

#include <string>

namespace gf::gl {

class Screenshot {
  public:
    // The bottom-left width × height pixels of the bound read framebuffer into `path`;
    // false with `error` set to one line when the file cannot be written.
    static bool Save(int width, int height, const std::string& path, std::string& error);
};

}  // namespace gf::gl
