#pragma once

#include "corvane/sdk/MediationSdk.h"
#include "engine/core/Component.h"

namespace engine {
class Node;
}  // namespace engine

namespace corvane {

// A loaded banner: a strip across the bottom (or top) of the screen, above the game's UI.
class BannerAdView : public engine::Component {
  public:
    static constexpr float Height = 170.0f;  // canvas units

    // Builds the strip under parent, hidden.
    static BannerAdView* Create(engine::Node& parent);

    void SetPosition(BannerPosition position);
    void SetVisible(bool visible);
    bool Visible() const;
    engine::Node* Strip() const { return strip.Get(); }

  private:
    void Build();

    engine::Ref<engine::Node> strip;
};

}  // namespace corvane
