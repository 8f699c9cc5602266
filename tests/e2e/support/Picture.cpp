/*
 * Decodes a PNG into packed RGB bytes and measures regions of it. Load fills the buffer and At
 * turns a coordinate into an index in it. Mean, Share and ShareDifferent each hand a per-pixel
 * function to CountShare, the shared loop that clips the region to the picture.
 */
#include "support/Picture.h"

#include <algorithm>
#include <cstdlib>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace e2e {

Picture Picture::Load(const std::string& path) {
    Picture p;
    int w = 0, h = 0, channels = 0;
    // The last argument asks for three channels whatever the file holds, so At can count on three
    // bytes per pixel.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
    if (!data) return p;
    p.width_ = w;
    p.height_ = h;
    p.rgb_.assign(data, data + static_cast<std::size_t>(w) * h * 3);
    stbi_image_free(data);
    return p;
}

Pixel Picture::At(int x, int y) const {
    // Rows follow one another: at width 540, pixel (2, 1) starts at (540 + 2) * 3 = 1626. x and y
    // must lie inside the picture.
    std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
    return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
}

Pixel Picture::Mean(Region region) const {
    long r = 0, g = 0, b = 0, n = 0;
    CountShare(region, [&](int x, int y) {
        Pixel p = At(x, y);
        r += p.r;
        g += p.g;
        b += p.b;
        ++n;
        // CountShare serves only as the loop here; its result is dropped.
        return false;
    });
    if (n == 0) return {};
    return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

double Picture::Share(Region region, const std::function<bool(Pixel)>& test) const {
    return CountShare(region, [&](int x, int y) { return test(At(x, y)); });
}

double Picture::ShareDifferent(const Picture& other, Region region, int tolerance) const {
    // Pictures of different sizes count as wholly different, which also keeps other.At within its
    // own buffer.
    if (other.width_ != width_ || other.height_ != height_) return 1.0;
    return CountShare(region, [&](int x, int y) {
        Pixel a = At(x, y), b = other.At(x, y);
        return std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance ||
               std::abs(a.b - b.b) > tolerance;
    });
}

double Picture::CountShare(Region region, const std::function<bool(int, int)>& test) const {
    // At width 540, a region with x 500 and width 100 covers columns 500 to 539. The share is
    // taken of the pixels left after clipping, and is 0 when none are.
    int x1 = std::min(width_, region.x + region.width);
    int y1 = std::min(height_, region.y + region.height);
    long hits = 0, total = 0;
    for (int y = std::max(0, region.y); y < y1; ++y)
        for (int x = std::max(0, region.x); x < x1; ++x) {
            ++total;
            if (test(x, y)) ++hits;
        }
    return total ? static_cast<double>(hits) / static_cast<double>(total) : 0.0;
}

}  // namespace e2e
