#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

enum class RenderMode {
    Opaque,
    Transparent,  // alpha blended, drawn after opaque ones, back to front
};

// Surface settings of one renderer. Renderers hold their own copy, so changing one
// racer's colour or sliding one trampoline's texture changes no other object.
struct Material {
    Color color{1.0f};
    std::shared_ptr<Texture> mainTexture;  // none: plain colour
    glm::vec2 textureOffset{0.0f};
    glm::vec2 textureScale{1.0f};
    RenderMode renderMode = RenderMode::Opaque;  // an alpha below 1 blends in either mode
    bool lit = true;                             // false: colour × texture, no light
    bool fog = true;                             // distance fog applies
    bool doubleSided = false;                    // draw back faces too
    Color emission{0.0f};                        // added after lighting (rgb; alpha unused)
    // The emission is scaled by the texture's colour: the bright parts of it shine (lit
    // windows in a dark facade), the dark ones hardly.
    bool emissionFromTexture = false;

    bool operator==(const Material&) const = default;

    static Material Colored(const Color& c) {
        Material m;
        m.color = c;
        if (c.a < 1.0f)
            m.renderMode = RenderMode::Transparent;
        return m;
    }
    static Material Textured(std::shared_ptr<Texture> t, const Color& c = Color(1.0f)) {
        Material m = Colored(c);
        m.mainTexture = std::move(t);
        return m;
    }
};

}  // namespace engine
