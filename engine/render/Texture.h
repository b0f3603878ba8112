#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

enum class TextureFormat { Rgba8, R8 };
enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Repeat, Clamp };

// Pixels in CPU memory, rows bottom to top (GL order); the renderer uploads them on
// first use and again whenever the revision changes. Generators build the game's art and
// Open reads image files; either way the pixels are made (and their memory taken) when
// first read, so a run that never draws (headless) never makes them.
class Texture {
  public:
    Texture(int width, int height, TextureFormat format = TextureFormat::Rgba8);

    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureFormat Format() const { return format_; }
    int Channels() const { return format_ == TextureFormat::Rgba8 ? 4 : 1; }
    const std::vector<std::uint8_t>& Pixels() const {
        Realize();
        return pixels_;
    }
    std::vector<std::uint8_t>& MutablePixels() {
        Realize();
        ++revision_;
        return pixels_;
    }
    // False while a generator's or an opened file's pixels have not been made yet.
    bool Realized() const { return !generate_; }
    void SetPixel(int x, int y, const Color& c);
    Color GetPixel(int x, int y) const;

    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Repeat;
    bool mipmaps = true;

    std::uint64_t Id() const { return id_; }
    std::uint64_t Revision() const {
        Realize();
        return revision_;
    }

    // Generators. Sizes in pixels.
    static std::shared_ptr<Texture> Solid(const Color& c);
    // count stripes of a then b; vertical stripes run along v, horizontal along u.
    static std::shared_ptr<Texture> Stripes(int size, int count, const Color& a, const Color& b,
                                            bool vertical = true);
    // Diagonal bands, for trampolines and hazard edges.
    static std::shared_ptr<Texture> DiagonalStripes(int size, int count, const Color& a,
                                                    const Color& b);
    static std::shared_ptr<Texture> Grid(int size, int cells, float lineWidth,
                                         const Color& background, const Color& line);
    static std::shared_ptr<Texture> Checker(int size, int cells, const Color& a, const Color& b);
    // count chevrons one above the other along v, each pointing to +v, on a clear ground:
    // mark inside, edge along their borders (for contrast on any floor); thickness is the
    // painted share of each chevron's period.
    static std::shared_ptr<Texture> Chevrons(int size, int count, const Color& mark,
                                             const Color& edge, float thickness = 0.4f);
    // A building facade: columns × rows of windows on a wall, some lit.
    static std::shared_ptr<Texture> Windows(int width, int height, int columns, int rows,
                                            const Color& wall, const Color& lit, const Color& dark,
                                            float litShare = 0.35f, std::uint32_t seed = 1);
    // Tileable Perlin noise blended between two colours.
    static std::shared_ptr<Texture> Noise(int size, float frequency, const Color& a, const Color& b,
                                          std::uint32_t seed = 1);
    // A white disc with a soft edge (particles, round UI images).
    static std::shared_ptr<Texture> SoftCircle(int size = 64, float softness = 0.5f);
    // A white ring touching the texture's edge; thickness is a share of the radius.
    static std::shared_ptr<Texture> Ring(int size = 128, float thickness = 0.12f);
    // A white rounded rectangle (UI panels and buttons); radius in pixels.
    static std::shared_ptr<Texture> RoundedRect(int width, int height, int radius);
    // PNG/JPEG through stb_image; nullptr and a log line when it cannot be read.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // Like Load, but only the header is read now (nullptr and a log line when it is not
    // an image); the pixels are decoded on first use. A file whose body turns out to be
    // damaged then logs once and reads as opaque magenta, which nobody mistakes for art.
    static std::shared_ptr<Texture> Open(const std::string& path);

  private:
    template <class F>
    friend std::shared_ptr<Texture> GenerateTexture(int w, int h, F colorAt);
    struct Deferred {};
    // Pixels left unallocated until generate first runs.
    Texture(Deferred, int width, int height, std::function<void(Texture&)> generate);
    void Realize() const {
        if (generate_)
            RealizeNow();
    }
    void RealizeNow() const;

    int width_;
    int height_;
    TextureFormat format_;
    mutable std::vector<std::uint8_t> pixels_;
    std::uint64_t id_;
    mutable std::uint64_t revision_ = 0;
    mutable std::function<void(Texture&)> generate_;
};

}  // namespace engine
