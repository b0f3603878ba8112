/*
 * Picks the font and passes the label's settings and current rect size to the layout builder,
 * which runs anew on each Layout call.
 */
#include "engine/ui/Text.h"

#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine {

const Font& Text::ResolvedFont() const {
    if (font)
        return *font;
    return bold ? Font::DefaultBold() : Font::Default();
}

TextLayout Text::Layout() const {
    TextLayoutSettings s;
    s.fontSize = fontSize;
    s.boxSize = Rect() ? Rect()->Size() : glm::vec2(0.0f);
    s.alignment = alignment;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    return TextLayout::Build(ResolvedFont(), text, s);
}

}  // namespace engine
