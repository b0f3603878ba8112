#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Font.h"

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextLayoutSettings {
    float fontSize = 32.0f;   // ascender-to-descender height in output units
    glm::vec2 boxSize{0.0f};  // area the text is aligned in; width 0: no wrapping
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1.0f;
};

// Text placed in a box whose origin is its bottom-left corner, y up.
struct TextLayout {
    struct Quad {
        glm::vec2 min{0.0f}, max{0.0f};
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    };
    std::vector<Quad> quads;
    glm::vec2 boundsMin{0.0f}, boundsMax{0.0f};  // line boxes of the text as placed
    int lineCount = 0;
    float scale = 1.0f;  // output units per bake pixel

    glm::vec2 BoundsSize() const { return boundsMax - boundsMin; }

    static TextLayout Build(const Font& font, const std::string& utf8,
                            const TextLayoutSettings& settings);
    // Width of one unwrapped line of text at fontSize.
    static float MeasureWidth(const Font& font, const std::string& utf8, float fontSize);
};

}  // namespace engine
