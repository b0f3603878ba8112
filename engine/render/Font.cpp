#include "engine/render/Font.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

#include <stb_truetype.h>

#include "engine/core/AppIdentity.h"

namespace engine {

// The stb font info points into data instead of copying it, so the bytes must stay in place and
// unchanged for as long as info is used.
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

// Characters outside this list are shown as the font's question mark. The order also fixes the
// atlas layout, so inserting one moves the slots after it. The gap from 127 to 159 holds control
// codes.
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
    return AppIdentity::Current().FontDir();
}

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        const std::string& variable = AppIdentity::Current().fontDirVariable;
        throw FontError("cannot read the UI font " + file.string() +
                        " (install the fonts-dejavu-core package" +
                        (variable.empty() ? std::string()
                                          : ", or point " + variable + " at a folder holding " +
                                                "DejaVuSans.ttf and DejaVuSans-Bold.ttf") +
                        ")");
    }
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
    // Every glyph's box, packed on shelves in code point order: the same places the whole
    // atlas would give them, so a glyph lands where it would have whenever it is drawn.
    int x = 1, y = 1, shelf = 0;
    for (char32_t cp : BakedCodepoints()) {
        if (!HasGlyph(impl->info, cp))
            continue;
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&impl->info, static_cast<int>(cp), &advance, &lsb);
        font->advances_[cp] = advance * impl->scale;
        Slot slot;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        const int glyph = stbtt_FindGlyphIndex(&impl->info, static_cast<int>(cp));
        stbtt_GetGlyphBitmapBoxSubpixel(&impl->info, glyph, impl->scale, impl->scale, 0.0f, 0.0f,
                                        &x0, &y0, &x1, &y1);
        if (x0 != x1 && y0 != y1) {
            // As stbtt_GetGlyphSDF pads the box.
            x0 -= kPadding;
            y0 -= kPadding;
            x1 += kPadding;
            y1 += kPadding;
            slot.w = x1 - x0;
            slot.h = y1 - y0;
            slot.glyph.offset = {static_cast<float>(x0), static_cast<float>(-y0 - slot.h)};
            slot.glyph.size = {static_cast<float>(slot.w), static_cast<float>(slot.h)};
        }
        if (x + slot.w + 1 > kAtlasWidth) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        slot.x = x;
        slot.y = y;
        x += slot.w + 1;
        shelf = std::max(shelf, slot.h);
        slot.glyph.advance = font->advances_[cp];
        font->slots_[cp] = slot;
    }
    while (font->atlasHeight_ < y + shelf + 1)
        font->atlasHeight_ *= 2;
    const float height = static_cast<float>(font->atlasHeight_);
    for (auto& [cp, slot] : font->slots_) {
        if (slot.w == 0)
            continue;
        const float x0 = static_cast<float>(slot.x), x1 = x0 + slot.w;
        const float yTop = height - static_cast<float>(slot.y), yBottom = yTop - slot.h;
        slot.glyph.uvMin = {x0 / kAtlasWidth, yBottom / height};
        slot.glyph.uvMax = {x1 / kAtlasWidth, yTop / height};
    }
    if (auto it = font->advances_.find(U'?'); it != font->advances_.end())
        font->missingAdvance_ = it->second;
    if (auto it = font->slots_.find(U'?'); it != font->slots_.end())
        font->missing_ = &it->second;
    return font;
}

// The caller must hold bakeLock_; locking here too would lock a std::mutex twice on one thread. An
// existing atlas is kept, so glyphs already drawn stay in it. Zero pixels read as far outside any
// outline.
void Font::MakeAtlas() const {
    if (atlas_)
        return;
    auto atlas = std::make_shared<Texture>(kAtlasWidth, atlasHeight_, TextureFormat::R8);
    auto& px = atlas->MutablePixels();
    std::fill(px.begin(), px.end(), 0);
    atlas->wrap = TextureWrap::Clamp;
    atlas->mipmaps = false;
    atlas_ = std::move(atlas);
}

const Font::Glyph& Font::Baked(Slot& slot, char32_t codepoint) const {
    std::lock_guard<std::mutex> lock(bakeLock_);
    MakeAtlas();
    // Tested under the lock, as another caller may have drawn the glyph while this one waited.
    if (slot.baked)
        return slot.glyph;
    if (slot.w > 0) {
        const Impl& impl = *impl_;
        const float pixelDistScale = static_cast<float>(kOnEdge) / kPadding;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf =
            stbtt_GetCodepointSDF(&impl.info, impl.scale, static_cast<int>(codepoint), kPadding,
                                  kOnEdge, pixelDistScale, &w, &h, &xoff, &yoff);
        if (sdf) {
            // stb rows run top to bottom; the atlas is stored bottom to top.
            auto& px = atlas_->MutablePixels();
            const int rows = std::min(h, slot.h), cols = std::min(w, slot.w);
            for (int row = 0; row < rows; ++row)
                for (int col = 0; col < cols; ++col)
                    px[static_cast<std::size_t>(atlasHeight_ - 1 - (slot.y + row)) * kAtlasWidth +
                       slot.x + col] = sdf[static_cast<std::size_t>(row) * w + col];
            stbtt_FreeSDF(sdf, nullptr);
        }
    }
    // Set even when there was nothing to draw or stb returned no field, so the work is not tried
    // again at every lookup.
    slot.baked = true;
    return slot.glyph;
}

// An unknown character borrows the question mark's slot, and then U'?' must be passed on too, or
// Baked would draw the wrong shape there. A font without a question mark yields the blank glyph.
const Font::Glyph& Font::GetGlyph(char32_t codepoint) const {
    auto it = slots_.find(codepoint);
    Slot* slot = it != slots_.end() ? &it->second : missing_;
    if (!slot)
        return blank_.glyph;
    return slot->baked && atlas_ ? slot->glyph
                                 : Baked(*slot, it != slots_.end() ? codepoint : U'?');
}

// Counts slots that have been asked for, including those without pixels such as the space.
int Font::GlyphsBaked() const {
    std::lock_guard<std::mutex> lock(bakeLock_);
    int n = 0;
    for (const auto& [cp, slot] : slots_)
        n += slot.baked ? 1 : 0;
    return n;
}

// Reads only the table filled by Load, so measuring text draws no glyphs.
float Font::Advance(char32_t codepoint) const {
    auto it = advances_.find(codepoint);
    return it != advances_.end() ? it->second : missingAdvance_;
}

const std::shared_ptr<Texture>& Font::Atlas() const {
    std::lock_guard<std::mutex> lock(bakeLock_);
    MakeAtlas();
    return atlas_;
}

float Font::Kerning(char32_t left, char32_t right) const {
    return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left),
                                         static_cast<int>(right)) *
           impl_->scale;
}

// Loaded on the first call and kept until the program ends. If Load throws, the static stays
// uninitialised and the next call tries again.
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
        // The lead byte's high bits give the length. A stray continuation byte matches none and
        // gives 0.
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
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the
            // euro sign.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            // Skips just the lead byte, so a valid character starting inside the broken sequence
            // is still decoded.
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Picks the shortest form that holds the value, with six bits in each byte after the first. U+00E9
// gives C0 | 3 = C3, then 80 | 29 = A9.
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
