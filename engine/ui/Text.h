#pragma once

#include <string>

#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Font;

// A UI label laid out inside its rect.
class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }
    explicit Text(std::string t) : text(std::move(t)) { raycastTarget = false; }

    std::string text;
    float fontSize = 48.0f;  // canvas units per line
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;
    bool wrap = true;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;  // canvas units; 0 for none
    float lineSpacing = 1.0f;
    Font* font = nullptr;  // none: the default (bold) font

    const std::string& GetText() const { return text; }
    void SetText(std::string t) { text = std::move(t); }

    const Font& ResolvedFont() const;
    // Layout inside the rect, in local units with the origin at the rect's bottom-left.
    TextLayout Layout() const;
};

}  // namespace engine
