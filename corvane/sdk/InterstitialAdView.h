#pragma once

#include "corvane/sdk/MediationSimulationSettings.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace corvane {

// The full-screen card of a shown interstitial: the ad itself (a tap on it is a click),
// a countdown, and a close button that appears once the skip delay has passed. Drawn
// above everything else; in headless runs it exists the same way, undrawn.
class InterstitialAdView : public engine::Component {
  public:
    // Builds the card under parent, hidden.
    static InterstitialAdView* Create(engine::Node& parent);

    // creative picks which sample advert the card shows.
    void Show(int creative);
    void Hide();
    bool Visible() const;
    // autoCloses: the ad goes away by itself at its end (headless).
    void Refresh(double elapsed, const MediationSimulationSettings& simulation, bool autoCloses);

    engine::Button* CloseButton() const { return closeButton.Get(); }
    engine::Button* BodyButton() const { return bodyButton.Get(); }
    engine::Text* CountdownText() const { return countdownText.Get(); }
    engine::Text* TitleText() const { return titleText.Get(); }

  private:
    void Build();
    void OnCloseClicked();
    void OnBodyClicked();

    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> bodyButton;
    engine::Ref<engine::Image> card;
    engine::Ref<engine::Text> countdownText;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> taglineText;
};

}  // namespace corvane
