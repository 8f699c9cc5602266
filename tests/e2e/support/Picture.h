// A PNG read back for the screenshot tests, and the pixel statistics they check regions with.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace e2e {

struct Pixel {
    int r = 0, g = 0, b = 0;
};

// A rectangle in picture pixels, origin at the top-left as in the file.
struct Region {
    int x = 0, y = 0, width = 0, height = 0;
};

class Picture {
  public:
    // Empty (width 0) when the file is missing or not a PNG.
    static Picture Load(const std::string& path);

    int width() const { return width_; }
    int height() const { return height_; }
    Pixel At(int x, int y) const;

    // The average colour of the region.
    Pixel Mean(Region region) const;
    // The share (0..1) of the region's pixels for which `test` holds.
    double Share(Region region, const std::function<bool(Pixel)>& test) const;
    // The share of the region's pixels that differ from `other`'s by more than `tolerance` in
    // some channel.
    double ShareDifferent(const Picture& other, Region region, int tolerance) const;

  private:
    double CountShare(Region region, const std::function<bool(int, int)>& test) const;

    int width_ = 0, height_ = 0;
    std::vector<unsigned char> rgb_;
};

}  // namespace e2e
