#pragma once

#include <glm/vec3.hpp>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Required.h"

namespace engine {
class TextLabel;
}

namespace velmora {

// What a hit label is built with: the text it pops.
struct HitLabelPopRefs {
    engine::Required<engine::TextLabel*> label;
};

// A short word that pops up over something a racer hit, rises a little and fades. Made at
// load and reused, hidden while idle.
class HitLabelPop : public engine::Component, public HitLabelPopRefs {
  public:
    using Refs = HitLabelPopRefs;
    explicit HitLabelPop(Refs refs) : Refs(std::move(refs)) {}

    static constexpr float kSeconds = 1.3f;
    static constexpr float kRise = 1.0f;

    // The label's scale and alpha this far into a showing.
    static float ScaleAt(float seconds);
    static float AlphaAt(float seconds);

    void Show(const char* text, const glm::vec3& at);
    bool IsShowing() const { return age >= 0.0f; }
    float Age() const { return age; }
    const glm::vec3& At() const { return at_; }

    void Awake() override;
    void Update() override;

  private:
    glm::vec3 at_{0.0f};
    float age = -1.0f;
};

}  // namespace velmora
