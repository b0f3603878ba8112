#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Registry.h"
#include "engine/render/TextLayout.h"

namespace engine {

// Text standing in the world at its node (names and places above racers, multiplier
// labels on hoops). It turns to face the camera; the node's scale scales it, so a
// scale of 0 hides it.
class TextLabel : public Component {
  public:
    std::string text;
    Color color{1.0f};
    float fontSize = 0.5f;  // world units per line
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.08f;  // share of fontSize; 0 for none
    bool bold = true;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool faceCamera = true;    // false: lies in the node's xy plane, readable from -z
    bool alwaysOnTop = false;  // drawn over the scene instead of depth-tested

    const std::string& GetText() const { return text; }
    void SetText(std::string t) { text = std::move(t); }
    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    Registry<TextLabel>::Room registryRoom_;
};

}  // namespace engine
