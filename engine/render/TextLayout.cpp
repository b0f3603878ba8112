/*
 * Turns UTF-8 text into positioned glyph quads. Build decodes the text, splits it at newlines,
 * wraps each paragraph, then places the lines from the top down inside the box. Wrapping and
 * LineWidth work in the font's bake pixels, while boxes, bounds and quads are in output units, so
 * a value has to pass through scale before the two are compared or added.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

namespace engine {

namespace {
// Kerning applies between neighbours, so n characters add n - 1 pairs. Build advances its pen by
// the same sums, which keeps quads and measured widths in step.
float LineWidth(const Font& font, const std::u32string& line) {
    float w = 0.0f;
    for (std::size_t i = 0; i < line.size(); ++i) {
        w += font.Advance(line[i]);
        if (i + 1 < line.size())
            w += font.Kerning(line[i], line[i + 1]);
    }
    return w;
}

// Greedy word wrap in bake pixels; a word longer than the line keeps a line of its own.
void WrapInto(const Font& font, const std::u32string& paragraph, float maxWidth,
              std::vector<std::u32string>& lines) {
    if (maxWidth <= 0.0f) {
        lines.push_back(paragraph);
        return;
    }
    std::u32string line;
    std::size_t i = 0;
    while (i < paragraph.size()) {
        std::size_t j = i;
        while (j < paragraph.size() && paragraph[j] != U' ')
            ++j;
        const std::u32string word = paragraph.substr(i, j - i);
        const std::u32string candidate = line.empty() ? word : line + U' ' + word;
        // The empty-line test lets an overlong word start a line, so no blank line is pushed
        // before it.
        if (!line.empty() && LineWidth(font, candidate) > maxWidth) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        i = j + 1;
        if (j == paragraph.size())
            break;
    }
    // An empty paragraph also ends here, so two newlines in a row keep a blank line between them.
    lines.push_back(line);
}
}  // namespace

float TextLayout::MeasureWidth(const Font& font, const std::string& utf8, float fontSize) {
    return LineWidth(font, DecodeUtf8(utf8)) * fontSize / font.BakeSize();
}

TextLayout TextLayout::Build(const Font& font, const std::string& utf8,
                             const TextLayoutSettings& s) {
    TextLayout out;
    out.scale = s.fontSize / font.BakeSize();
    const std::u32string text = DecodeUtf8(utf8);
    // The limit is in bake pixels: a box 200 wide at scale 0.5 gives 400. Zero tells WrapInto not
    // to wrap.
    const float maxWidth = (s.wrap && s.boxSize.x > 0.0f) ? s.boxSize.x / out.scale : 0.0f;

    std::vector<std::u32string> lines;
    if (!text.empty()) {
        std::size_t start = 0;
        while (true) {
            const std::size_t nl = text.find(U'\n', start);
            WrapInto(
                font,
                text.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start),
                maxWidth, lines);
            if (nl == std::u32string::npos)
                break;
            start = nl + 1;
        }
    }
    out.lineCount = static_cast<int>(lines.size());

    const int a = static_cast<int>(s.alignment);
    // Relies on the enum running row by row: MiddleCenter is 4, giving column 1 and row 1.
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float lineHeight = font.LineHeight() * out.scale * s.lineSpacing;
    // The first line counts ascender to descender; each further line adds one lineHeight.
    const float blockHeight =
        (font.Ascent() - font.Descent()) * out.scale + lineHeight * std::max(out.lineCount - 1, 0);
    // Height of the block's top edge above the box bottom: a block of 40 centred in 100 has its
    // top at 70 and ends at 30.
    float top;
    if (row == 0)
        top = s.boxSize.y;
    else if (row == 1)
        top = (s.boxSize.y + blockHeight) * 0.5f;
    else
        top = blockHeight;
    // Empty text gets zero-size bounds at its anchor point, not the inverted starting extremes
    // used below.
    if (out.lineCount == 0) {
        const float x = column == 0 ? 0.0f : column == 1 ? s.boxSize.x * 0.5f : s.boxSize.x;
        const float y = row == 0 ? s.boxSize.y : row == 1 ? s.boxSize.y * 0.5f : 0.0f;
        out.boundsMin = out.boundsMax = {x, y};
        return out;
    }

    out.boundsMin = {1e30f, top - blockHeight};
    out.boundsMax = {-1e30f, top};
    for (int li = 0; li < out.lineCount; ++li) {
        const std::u32string& line = lines[static_cast<std::size_t>(li)];
        const float width = LineWidth(font, line) * out.scale;
        float x = column == 0   ? 0.0f
                  : column == 1 ? (s.boxSize.x - width) * 0.5f
                                : s.boxSize.x - width;
        out.boundsMin.x = std::min(out.boundsMin.x, x);
        out.boundsMax.x = std::max(out.boundsMax.x, x + width);
        const float baseline = top - font.Ascent() * out.scale - lineHeight * li;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const Font::Glyph& g = font.GetGlyph(line[i]);
            // A glyph without width makes no quad but still advances the pen.
            if (g.size.x > 0.0f) {
                Quad q;
                q.min = glm::vec2(x, baseline) + g.offset * out.scale;
                q.max = q.min + g.size * out.scale;
                q.uvMin = g.uvMin;
                q.uvMax = g.uvMax;
                out.quads.push_back(q);
            }
            x += g.advance * out.scale;
            if (i + 1 < line.size())
                x += font.Kerning(line[i], line[i + 1]) * out.scale;
        }
    }
    return out;
}

}  // namespace engine
