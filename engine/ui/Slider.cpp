/*
 * Keeps a value within its range, shows it by moving the fill's horizontal anchors, and maps
 * touches to values. Pointer down and drag share one path that ends in SetValue, so both clamp,
 * round and notify alike.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::NormalizedValue() const {
    if (maxValue == minValue)
        return 0.0f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValueWithoutNotify(float v) {
    // The range may run backwards, and std::clamp needs its low bound first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers)
        v = std::round(v);
    value_ = v;
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float before = value_;
    SetValueWithoutNotify(v);
    // Compares after clamping and rounding, so a drag within one whole step stays silent.
    if (value_ != before)
        onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    if (RectTransform* fill = fillRect.Get()) {
        fill->SetAnchorMin({0.0f, fill->AnchorMin().y});
        fill->SetAnchorMax({NormalizedValue(), fill->AnchorMax().y});
    }
}

void Slider::SetFromPointer(glm::vec2 pixels) {
    if (!interactable)
        return;
    const RectTransform* rt = GetNode().GetComponent<RectTransform>();
    if (!rt)
        return;
    const UiRect r = rt->LocalRect();
    const float t = std::clamp(
        (rt->ScreenToLocal(pixels).x - r.min.x) / std::max(r.Size().x, 1e-4f), 0.0f, 1.0f);
    // A touch a quarter along a range of 10 to 50 gives 10 + 40 * 0.25 = 20.
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(glm::vec2 pixels) {
    SetFromPointer(pixels);
}
void Slider::OnDrag(glm::vec2 pixels) {
    SetFromPointer(pixels);
}

}  // namespace engine
