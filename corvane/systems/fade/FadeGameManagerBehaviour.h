#pragma once

#include <string>

#include "corvane/systems/fade/FadeBase.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Node;
}

namespace corvane {

// The persistent full-screen overlay canvas the fades play on. It sits above the game's
// canvases and below the ads, which the ads service draws over everything (an
// interstitial shown as a level is covered must take its own close tap); each fade spawns
// its template as a child and drops the one before.
class FadeGameManagerBehaviour : public engine::Component {
  public:
    static constexpr int kSortOrder = 800;

    // Spawn the template and start its animation. False (nothing started) when the
    // template is not registered or has no FadeBase.
    bool StartFadeIn(FadeCompletion completion, const std::string& templateName);
    bool StartFadeOut(FadeCompletion completion, const std::string& templateName);

    void EnableCanvas();
    void DisableCanvas();
    void DeleteLastFadeObject();

    bool IsCanvasShown() const;
    engine::Node* FadeObject() const { return fadeObject.Get(); }
    FadeBase* CurrentFade() const { return fadeBase.Get(); }

  private:
    FadeBase* Spawn(const std::string& templateName);

    engine::Ref<engine::Node> fadeObject;
    engine::Ref<FadeBase> fadeBase;
};

}  // namespace corvane
