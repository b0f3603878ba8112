#pragma once

#include <utility>
#include "engine/core/Component.h"
#include "engine/core/Required.h"
#include "velmora/feedback/FallCause.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace velmora {

// What the fall-cause banner is built with.
struct FallCauseBannerRefs {
    engine::Required<engine::Node*> panel;  // scaled as it pops; hidden while idle
    engine::Required<engine::Image*> background;
    engine::Required<engine::Text*> text;
};

// The short line near the top of the screen that tells the player why their racer was
// knocked out ("MISSED THE ROOF"), popping in with the knock-out flash and fading away.
class FallCauseBanner : public engine::Component, public FallCauseBannerRefs {
  public:
    using Refs = FallCauseBannerRefs;
    explicit FallCauseBanner(Refs refs) : Refs(std::move(refs)) {}

    static constexpr float kSeconds = 1.8f;
    static constexpr float kFadeSeconds = 0.45f;
    static constexpr float kBackgroundAlpha = 0.88f;

    // The newest live banner, or null.
    static FallCauseBanner* Current();
    static const char* TextFor(FallCause cause);
    static float ScaleAt(float seconds);
    static float AlphaAt(float seconds);

    void Show(FallCause cause);
    bool IsShowing() const { return age >= 0.0f; }
    FallCause Cause() const { return cause_; }
    const char* ShownText() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Apply(float seconds);

    FallCause cause_ = FallCause::None;
    float age = -1.0f;
};

}  // namespace velmora
