#include "engine/render/Font.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

#include <stb_truetype.h>

namespace engine {

struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1.0f;
};

namespace {
constexpr int kAtlasWidth = 1024;
constexpr float kBakeSize = 48.0f;
constexpr int kPadding = 6;
constexpr unsigned char kOnEdge = 128;

std::vector<char32_t> BakedCodepoints() {
    std::vector<char32_t> cps;
    for (char32_t c = 32; c < 127; ++c)
        cps.push_back(c);
    for (char32_t c = 160; c < 256; ++c)
        cps.push_back(c);
    for (char32_t c : {U'…', U'€', U'–', U'—', U'‘', U'’', U'“', U'”', U'•', U'×', U'→', U'←', U'★',
                       U'✓', U'\uFFFD'})
        cps.push_back(c);
    return cps;
}

// Whether cp gets a glyph of its own (the space always does, though it has no outline).
bool HasGlyph(const stbtt_fontinfo& info, char32_t cp) {
    return cp == U' ' || stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0;
}
}  // namespace

std::filesystem::path Font::FontDirectory() {
    if (const char* dir = std::getenv("VELMORA_FONT_DIR"); dir && *dir)
        return dir;
    return "/usr/share/fonts/truetype/dejavu";
}

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw FontError("cannot read the UI font " + file.string() +
                        " (install the fonts-dejavu-core package, or point VELMORA_FONT_DIR at a "
                        "folder holding "
                        "DejaVuSans.ttf and DejaVuSans-Bold.ttf)");
    auto impl = std::make_shared<Impl>();
    impl->data.assign(std::istreambuf_iterator<char>(in), {});
    if (impl->data.empty() || !stbtt_InitFont(&impl->info, impl->data.data(),
                                              stbtt_GetFontOffsetForIndex(impl->data.data(), 0)))
        throw FontError("the UI font " + file.string() + " is not a TrueType font");

    std::unique_ptr<Font> font(new Font());
    font->impl_ = impl;
    font->bakeSize_ = kBakeSize;
    font->padding_ = kPadding;
    impl->scale = stbtt_ScaleForPixelHeight(&impl->info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
    font->ascent_ = ascent * impl->scale;
    font->descent_ = descent * impl->scale;
    font->lineGap_ = gap * impl->scale;
    const float pixelDistScale = static_cast<float>(kOnEdge) / kPadding;
    font->distanceScale_ = pixelDistScale / 255.0f;
    for (char32_t cp : BakedCodepoints()) {
        if (!HasGlyph(impl->info, cp))
            continue;
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&impl->info, static_cast<int>(cp), &advance, &lsb);
        font->advances_[cp] = advance * impl->scale;
    }
    if (auto it = font->advances_.find(U'?'); it != font->advances_.end())
        font->missingAdvance_ = it->second;
    return font;
}

void Font::Bake() const {
    std::call_once(bakeOnce_, [this] {
        const Impl& impl = *impl_;
        const float pixelDistScale = static_cast<float>(kOnEdge) / kPadding;
        // Shelf-pack the distance fields into one atlas.
        struct Baked {
            char32_t cp;
            std::vector<unsigned char> pixels;
            int w, h, xoff, yoff;
        };
        std::vector<Baked> baked;
        for (char32_t cp : BakedCodepoints()) {
            if (!HasGlyph(impl.info, cp))
                continue;
            Baked b{cp, {}, 0, 0, 0, 0};
            unsigned char* sdf =
                stbtt_GetCodepointSDF(&impl.info, impl.scale, static_cast<int>(cp), kPadding,
                                      kOnEdge, pixelDistScale, &b.w, &b.h, &b.xoff, &b.yoff);
            if (sdf) {
                b.pixels.assign(sdf, sdf + static_cast<std::size_t>(b.w) * b.h);
                stbtt_FreeSDF(sdf, nullptr);
            } else {
                b.w = b.h = 0;
            }
            baked.push_back(std::move(b));
        }
        int x = 1, y = 1, shelf = 0;
        std::vector<std::pair<int, int>> at(baked.size());
        for (std::size_t i = 0; i < baked.size(); ++i) {
            if (x + baked[i].w + 1 > kAtlasWidth) {
                x = 1;
                y += shelf + 1;
                shelf = 0;
            }
            at[i] = {x, y};
            x += baked[i].w + 1;
            shelf = std::max(shelf, baked[i].h);
        }
        int height = 1;
        while (height < y + shelf + 1)
            height *= 2;
        auto atlas = std::make_shared<Texture>(kAtlasWidth, height, TextureFormat::R8);
        auto& px = atlas->MutablePixels();
        std::fill(px.begin(), px.end(), 0);
        atlas->wrap = TextureWrap::Clamp;
        atlas->mipmaps = false;
        for (std::size_t i = 0; i < baked.size(); ++i) {
            const Baked& b = baked[i];
            // stb rows run top to bottom; the atlas is stored bottom to top.
            for (int row = 0; row < b.h; ++row)
                for (int col = 0; col < b.w; ++col)
                    px[static_cast<std::size_t>(height - 1 - (at[i].second + row)) * kAtlasWidth +
                       at[i].first + col] = b.pixels[static_cast<std::size_t>(row) * b.w + col];
            Glyph g;
            g.advance = advances_.at(b.cp);
            if (b.w > 0) {
                const float x0 = static_cast<float>(at[i].first), x1 = x0 + b.w;
                const float yTop = static_cast<float>(height - at[i].second), yBottom = yTop - b.h;
                g.uvMin = {x0 / kAtlasWidth, yBottom / height};
                g.uvMax = {x1 / kAtlasWidth, yTop / height};
                g.size = {static_cast<float>(b.w), static_cast<float>(b.h)};
                // yoff is the top of the bitmap below the baseline (y down)
                g.offset = {static_cast<float>(b.xoff), static_cast<float>(-b.yoff - b.h)};
            }
            glyphs_[b.cp] = g;
        }
        atlas_ = std::move(atlas);
        if (auto it = glyphs_.find(U'?'); it != glyphs_.end())
            missing_ = it->second;
        baked_ = true;
    });
}

const Font::Glyph& Font::GetGlyph(char32_t codepoint) const {
    Bake();
    auto it = glyphs_.find(codepoint);
    return it != glyphs_.end() ? it->second : missing_;
}

float Font::Advance(char32_t codepoint) const {
    auto it = advances_.find(codepoint);
    return it != advances_.end() ? it->second : missingAdvance_;
}

const std::shared_ptr<Texture>& Font::Atlas() const {
    Bake();
    return atlas_;
}

float Font::Kerning(char32_t left, char32_t right) const {
    return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left),
                                         static_cast<int>(right)) *
           impl_->scale;
}

Font& Font::Default() {
    static std::unique_ptr<Font> font = Load(FontDirectory() / "DejaVuSans.ttf");
    return *font;
}

Font& Font::DefaultBold() {
    static std::unique_ptr<Font> font = Load(FontDirectory() / "DejaVuSans-Bold.ttf");
    return *font;
}

std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::string EncodeUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace engine
