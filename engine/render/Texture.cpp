#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <stb_image.h>
#include <stb_perlin.h>
#include <glm/vec3.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> nextTextureId{1};

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

Color Mix(const Color& a, const Color& b, float t) {
    return a + (b - a) * t;
}

// Darker or lighter, alpha kept.
Color Shade(const Color& c, float k) {
    return Color(glm::vec3(c) * k, c.a);
}

// Scrambles the bits so that nearby inputs give unrelated results. Every step is reversible, so
// different inputs never collide, and 0 stays 0.
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

}  // namespace

// colorAt is copied into the stored function because it runs long after this call returns; it must
// not capture references to the caller's locals. Each pixel goes through SetPixel, so a 64 by 64
// texture ends at revision 4096.
template <class F>
std::shared_ptr<Texture> GenerateTexture(int w, int h, F colorAt) {
    return std::shared_ptr<Texture>(
        new Texture(Texture::Deferred{}, w, h, [colorAt](Texture& self) {
            for (int y = 0; y < self.height_; ++y)
                for (int x = 0; x < self.width_; ++x)
                    self.SetPixel(x, y, colorAt(x, y));
        }));
}

void Texture::RealizeNow() const {
    // The generator is taken out and the member cleared before it runs. SetPixel calls Realize
    // again from inside the generator, and would recurse without end if generate_ were still set.
    auto generate = std::move(generate_);
    generate_ = nullptr;
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * Channels(), 255);
    generate(const_cast<Texture&>(*this));
}

// Sizes below 1 become 1, and the pixels start at full value: opaque white in Rgba8.
Texture::Texture(int width, int height, TextureFormat format)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      format_(format),
      id_(nextTextureId++) {
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * Channels(), 255);
}

Texture::Texture(Deferred, int width, int height, std::function<void(Texture&)> generate)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      format_(TextureFormat::Rgba8),
      id_(nextTextureId++),
      generate_(std::move(generate)) {}

void Texture::SetPixel(int x, int y, const Color& c) {
    Realize();
    // Writes outside the image are dropped and leave the revision alone, whereas GetPixel clamps
    // to the nearest edge pixel.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    // Widening y first keeps the product out of int range limits. In an Rgba8 image 64 wide, pixel
    // (3, 2) starts at (128 + 3) * 4 = 524.
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * Channels();
    if (format_ == TextureFormat::R8) {
        pixels_[i] = ToByte(c.r);
    } else {
        pixels_[i] = ToByte(c.r);
        pixels_[i + 1] = ToByte(c.g);
        pixels_[i + 2] = ToByte(c.b);
        pixels_[i + 3] = ToByte(c.a);
    }
    ++revision_;
}

Color Texture::GetPixel(int x, int y) const {
    Realize();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * Channels();
    // A single channel reads back as opaque grey.
    if (format_ == TextureFormat::R8) {
        const float v = pixels_[i] / 255.0f;
        return {v, v, v, 1.0f};
    }
    return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f,
            pixels_[i + 3] / 255.0f};
}

std::shared_ptr<Texture> Texture::Solid(const Color& c) {
    auto t = std::make_shared<Texture>(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            t->SetPixel(x, y, c);
    // All four pixels are equal, so smaller levels would add nothing.
    t->mipmaps = false;
    return t;
}

std::shared_ptr<Texture> Texture::Stripes(int size, int count, const Color& a, const Color& b,
                                          bool vertical) {
    count = std::max(count, 1);
    return GenerateTexture(size, size, [=](int x, int y) {
        const int along = vertical ? x : y;
        // Each of the count pairs takes two bands: size 64 with count 4 gives bands 8 pixels wide,
        // 0 to 7 in a and 8 to 15 in b.
        return ((along * count * 2) / size) % 2 == 0 ? a : b;
    });
}

std::shared_ptr<Texture> Texture::DiagonalStripes(int size, int count, const Color& a,
                                                  const Color& b) {
    count = std::max(count, 1);
    // Moving by size in x or y adds count * 2 bands, an even number, so the pattern continues
    // across a repeat.
    return GenerateTexture(
        size, size, [=](int x, int y) { return (((x + y) * count * 2) / size) % 2 == 0 ? a : b; });
}

std::shared_ptr<Texture> Texture::Grid(int size, int cells, float lineWidth,
                                       const Color& background, const Color& line) {
    cells = std::max(cells, 1);
    const float cell = static_cast<float>(size) / cells;
    return GenerateTexture(size, size, [=](int x, int y) {
        const float fx = std::fmod(x + 0.5f, cell), fy = std::fmod(y + 0.5f, cell);
        // Distance from the pixel centre to the nearest cell border, where the lines are centred.
        // The next step fades over one pixel: with lineWidth 2, distance 0.5 gives full line
        // colour and 1.5 gives background.
        const float d = std::min(std::min(fx, cell - fx), std::min(fy, cell - fy));
        const float t = std::clamp(lineWidth * 0.5f - d + 0.5f, 0.0f, 1.0f);
        return Mix(background, line, t);
    });
}

std::shared_ptr<Texture> Texture::Chevrons(int size, int count, const Color& mark,
                                           const Color& edge, float thickness) {
    count = std::max(count, 1);
    constexpr float kMargin = 0.42f;  // half the width the arms reach across
    constexpr float kSweep = 1.6f;    // periods the arms trail back per unit of u
    const Color clear(mark.r, mark.g, mark.b, 0.0f);
    return GenerateTexture(size, size, [=](int x, int y) {
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
        const float side = std::fabs(u - 0.5f);
        const float phase = v * static_cast<float>(count) + side * kSweep;
        const float f = phase - std::floor(phase);
        if (side > kMargin || f >= thickness)
            return clear;
        // The border: near either edge of the band, or near the arms' ends.
        const float border = 0.22f * thickness;
        const bool atEdge = f < border || f > thickness - border || side > kMargin - 0.04f;
        return atEdge ? edge : mark;
    });
}

std::shared_ptr<Texture> Texture::Checker(int size, int cells, const Color& a, const Color& b) {
    cells = std::max(cells, 1);
    return GenerateTexture(size, size, [=](int x, int y) {
        // An even cell count keeps the colours alternating across a repeat; an odd one puts equal
        // colours side by side there.
        return ((x * cells / size) + (y * cells / size)) % 2 == 0 ? a : b;
    });
}

std::shared_ptr<Texture> Texture::Windows(int width, int height, int columns, int rows,
                                          const Color& wall, const Color& lit, const Color& dark,
                                          float litShare, std::uint32_t seed) {
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    const float cw = static_cast<float>(width) / columns, ch = static_cast<float>(height) / rows;
    return GenerateTexture(width, height, [=](int x, int y) {
        const int cx = static_cast<int>(x / cw), cy = static_cast<int>(y / ch);
        // Position within the cell from 0 to 1, with fy rising from the bottom of the floor
        // because rows run bottom to top.
        const float fx = (x - cx * cw) / cw, fy = (y - cy * ch) / ch;
        const bool inWindow = fx > 0.18f && fx < 0.82f && fy > 0.22f && fy < 0.8f;
        // a little grime towards the bottom of each floor keeps the wall from looking flat
        if (!inWindow)
            return Shade(wall, 1.0f - (1.0f - fy) * 0.063f);
        // Hashed from the cell and not the pixel, so a whole window shares one state and the same
        // seed repeats the same facade.
        const std::uint32_t h =
            Hash(seed * 7919u + static_cast<std::uint32_t>(cx * 131 + cy * 977));
        // A litShare of 0.35 lights the windows whose remainder is below 350, about 35 in 100.
        const bool on = (h % 1000) < static_cast<std::uint32_t>(litShare * 1000.0f);
        const Color base = on ? lit : dark;
        return Shade(base, 1.0f - fy * 0.08f);  // glass darkens towards the top
    });
}

std::shared_ptr<Texture> Texture::Noise(int size, float frequency, const Color& a, const Color& b,
                                        std::uint32_t seed) {
    // Rounded to whole noise cells, at least one: 3.6 becomes 4 and 0.3 becomes 1.
    const int wrap = std::max(1, static_cast<int>(std::lround(frequency)));
    // The seed picks a slice through the noise and repeats after 256. The half step keeps it off
    // the lattice planes, where Perlin noise is zero at every corner.
    const float z = static_cast<float>(seed % 256) + 0.5f;
    return GenerateTexture(size, size, [=](int x, int y) {
        const float u = static_cast<float>(x) / size * wrap,
                    v = static_cast<float>(y) / size * wrap;
        // A second layer at twice the frequency adds detail. The weights sum to 1, so the result
        // keeps the range of one layer, and 0 lands halfway between a and b.
        float n = stb_perlin_noise3(u, v, z, wrap, wrap, 0) * 0.65f +
                  stb_perlin_noise3(u * 2, v * 2, z, wrap * 2, wrap * 2, 0) * 0.35f;
        return Mix(a, b, std::clamp(n * 0.5f + 0.5f, 0.0f, 1.0f));
    });
}

std::shared_ptr<Texture> Texture::SoftCircle(int size, float softness) {
    const float r = size * 0.5f;
    auto t = GenerateTexture(size, size, [=](int x, int y) {
        const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
        // The fade is at least one pixel wide, which smooths the rim and avoids dividing by zero
        // when softness is 0.
        const float edge = std::max(softness, 1.0f / r);
        const float a = std::clamp((1.0f - d) / edge, 0.0f, 1.0f);
        // Smoothstep flattens both ends of the fade. With softness 0.5, alpha is 1 up to half the
        // radius and 0.5 at three quarters.
        return Color(1, 1, 1, a * a * (3 - 2 * a));
    });
    // Clamping stops filtering at the border from blending in the opposite edge.
    t->wrap = TextureWrap::Clamp;
    return t;
}

std::shared_ptr<Texture> Texture::Ring(int size, float thickness) {
    const float r = size * 0.5f;
    const float half = std::max(thickness * r, 1.0f) * 0.5f;
    const float middle = r - half - 0.5f;  // the outer edge a half pixel inside
    auto t = GenerateTexture(size, size, [=](int x, int y) {
        const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
        // One pixel of smoothing on both edges.
        return Color(1, 1, 1, std::clamp(half + 0.5f - std::abs(d - middle), 0.0f, 1.0f));
    });
    t->wrap = TextureWrap::Clamp;
    return t;
}

std::shared_ptr<Texture> Texture::RoundedRect(int width, int height, int radius) {
    // Limited to half the shorter side so that opposite corners cannot overlap.
    const float r = static_cast<float>(std::min({radius, width / 2, height / 2}));
    auto t = GenerateTexture(width, height, [=](int x, int y) {
        const float px = x + 0.5f, py = y + 0.5f;
        // How far the pixel lies beyond the corner centres, 0 in the straight middle. With radius
        // 8 the outermost corner pixel has 7.5 both ways, so d is about 2.6 and alpha is 0.
        const float qx = std::max(std::max(r - px, px - (width - r)), 0.0f);
        const float qy = std::max(std::max(r - py, py - (height - r)), 0.0f);
        const float d = std::hypot(qx, qy) - r;  // < 0 inside
        return Color(1, 1, 1, std::clamp(0.5f - d, 0.0f, 1.0f));
    });
    t->wrap = TextureWrap::Clamp;
    return t;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // stb_image returns the top row first by default; flipping gives the bottom-up order used
    // here. The 4 below forces RGBA whatever the file holds.
    stbi_set_flip_vertically_on_load(1);
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Warn("cannot read the image {}: {}", path,
                  stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return nullptr;
    }
    auto t = std::make_shared<Texture>(w, h);
    std::copy(data, data + static_cast<std::size_t>(w) * h * 4, t->MutablePixels().begin());
    stbi_image_free(data);
    return t;
}

std::shared_ptr<Texture> Texture::Open(const std::string& path) {
    int w = 0, h = 0, n = 0;
    if (!stbi_info(path.c_str(), &w, &h, &n)) {
        Log::Warn("cannot read the image {}: {}", path,
                  stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return nullptr;
    }
    // The path is captured by value and the file is read again later, so it must still be there at
    // first use.
    return std::shared_ptr<Texture>(new Texture(Deferred{}, w, h, [path](Texture& self) {
        int dw = 0, dh = 0, dn = 0;
        stbi_set_flip_vertically_on_load(1);
        stbi_uc* data = stbi_load(path.c_str(), &dw, &dh, &dn, 4);
        // The buffer was sized from the header read earlier, so a body of another size must not be
        // copied into it.
        if (!data || dw != self.width_ || dh != self.height_) {
            Log::Warn("cannot read the image {}: {}", path,
                      data                    ? "its size changed since it was opened"
                      : stbi_failure_reason() ? stbi_failure_reason()
                                              : "unknown");
            stbi_image_free(data);
            for (std::size_t i = 0; i < self.pixels_.size(); i += 4) {
                self.pixels_[i] = 255;
                self.pixels_[i + 1] = 0;
                self.pixels_[i + 2] = 255;
                self.pixels_[i + 3] = 255;
            }
            // The pixels were written directly, not through SetPixel, so the revision is raised by
            // hand.
            ++self.revision_;
            return;
        }
        std::copy(data, data + static_cast<std::size_t>(dw) * dh * 4, self.pixels_.begin());
        stbi_image_free(data);
        ++self.revision_;
    }));
}

}  // namespace engine
