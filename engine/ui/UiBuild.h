#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Node.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// Small helpers for screens built in code, in the canvas's reference units.
namespace engine::uibuild {

inline engine::RectTransform* Rect(engine::Node& n) {
    auto* r = n.GetComponent<engine::RectTransform>();
    return r ? r : n.AddComponent<engine::RectTransform>();
}

inline engine::Node* Element(engine::Node& parent, const char* name, glm::vec2 anchor,
                             glm::vec2 size, glm::vec2 position = glm::vec2(0.0f),
                             glm::vec2 pivot = glm::vec2(0.5f)) {
    engine::Node* n = parent.CreateChild(name);
    Rect(*n)->Place(anchor, size, position, pivot);
    return n;
}

inline engine::Node* Stretched(engine::Node& parent, const char* name, float margin = 0.0f) {
    engine::Node* n = parent.CreateChild(name);
    Rect(*n)->Stretch(margin);
    return n;
}

inline engine::Image* Fill(engine::Node& n, const engine::Color& color,
                           std::shared_ptr<engine::Texture> texture = nullptr,
                           bool raycastTarget = false) {
    auto* image = n.AddComponent<engine::Image>();
    image->color = color;
    image->texture = std::move(texture);
    image->raycastTarget = raycastTarget;
    return image;
}

// Bold, unwrapped text; a dark navy outline when it has one.
inline engine::Text* Label(engine::Node& n, std::string text, float fontSize,
                           const engine::Color& color,
                           engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter,
                           float outline = 0.0f) {
    auto* t = n.AddComponent<engine::Text>(std::move(text));
    t->fontSize = fontSize;
    t->color = color;
    t->bold = true;
    t->wrap = false;
    t->alignment = alignment;
    t->outlineWidth = outline;
    t->outlineColor = engine::Rgb(0x121A33);
    return t;
}

// Shared generated shapes; the size ratio of a rounded rect should match where it is drawn
// because images stretch.
inline std::shared_ptr<engine::Texture> Disc() {
    static auto t = engine::Texture::SoftCircle(128, 0.06f);
    return t;
}

inline std::shared_ptr<engine::Texture> Ring() {
    static auto t = engine::Texture::Ring(128, 0.12f);
    return t;
}

}  // namespace engine::uibuild
