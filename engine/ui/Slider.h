#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class RectTransform;

// A horizontal value bar: the fill rect's right anchor follows the value.
class Slider : public Component, public PointerHandler {
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;  // dragging sets the value
    Ref<RectTransform> fillRect;
    Event<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float v);  // clamps, updates the fill, notifies
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;

    void Awake() override { UpdateVisuals(); }
    void OnPointerDown(glm::vec2 pixels) override;
    void OnDrag(glm::vec2 pixels) override;

  private:
    void UpdateVisuals();
    void SetFromPointer(glm::vec2 pixels);
    float value_ = 0.0f;
};

}  // namespace engine
