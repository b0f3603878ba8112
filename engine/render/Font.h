#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Texture.h"

namespace engine {

// A font could not be read; the message names the file and what to do.
class FontError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A TrueType font baked into a signed-distance atlas, so one atlas draws crisp text (and
// outlines) at any size. Metrics are in pixels at BakeSize(). Loading reads the metrics and
// lays out every glyph's place in the atlas; a glyph's distance field is drawn into its
// place when its quad is first asked for, so a screen pays only for the letters it shows
// and measuring text (as headless runs do) bakes nothing.
class Font {
  public:
    struct Glyph {
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        glm::vec2 offset{0.0f};  // bottom-left of the quad from the pen, y up
        glm::vec2 size{0.0f};    // quad size; zero for blanks
        float advance = 0.0f;
    };

    static std::unique_ptr<Font> Load(const std::filesystem::path& file);  // throws FontError

    // DejaVu Sans (regular / bold) from the installed AppIdentity's font folder.
    static Font& Default();
    static Font& DefaultBold();
    static std::filesystem::path FontDirectory();

    float BakeSize() const { return bakeSize_; }
    float Ascent() const { return ascent_; }    // above the baseline, > 0
    float Descent() const { return descent_; }  // below the baseline, < 0
    float LineGap() const { return lineGap_; }
    float LineHeight() const { return ascent_ - descent_ + lineGap_; }
    // Distance-field units per pixel of the bake (for outline widths).
    float DistanceScale() const { return distanceScale_; }
    float Padding() const { return padding_; }

    // Bakes the glyph into the atlas on first use.
    const Glyph& GetGlyph(char32_t codepoint) const;  // '?' for a missing one
    // The pen advance of GetGlyph(codepoint), without baking anything.
    float Advance(char32_t codepoint) const;
    float Kerning(char32_t left, char32_t right) const;
    const std::shared_ptr<Texture>& Atlas() const;
    // Whether the atlas exists yet, and how many glyphs are drawn in it.
    bool AtlasBaked() const { return atlas_ != nullptr; }
    int GlyphsBaked() const;

  private:
    struct Slot {
        Glyph glyph;
        int x = 0, y = 0;  // top-left in the atlas, rows counted from the top
        int w = 0, h = 0;
        bool baked = false;
    };

    Font() = default;
    void MakeAtlas() const;
    const Glyph& Baked(Slot& slot, char32_t codepoint) const;
    struct Impl;
    std::shared_ptr<Impl> impl_;
    float bakeSize_ = 48.0f;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    float distanceScale_ = 0;
    float padding_ = 0;
    std::unordered_map<char32_t, float> advances_;
    float missingAdvance_ = 0.0f;
    int atlasHeight_ = 1;
    mutable std::mutex bakeLock_;
    mutable std::unordered_map<char32_t, Slot> slots_;
    mutable Slot* missing_ = nullptr;
    mutable Slot blank_;
    mutable std::shared_ptr<Texture> atlas_;
};

// Splits UTF-8 into code points; bad bytes read as U+FFFD.
std::u32string DecodeUtf8(const std::string& text);
std::string EncodeUtf8(const std::u32string& text);

}  // namespace engine
