#pragma once

#include <string>

#include "corvane/systems/fade/FadeType.h"
#include "corvane/systems/fade/GameFadeSettings.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Scene;
}

namespace corvane {

class FadeGameManagerBehaviour;

using FadeCompleteDelegate = engine::Event<FadeType>;

// Full-screen fades that hide scene changes, one at a time, on a persistent overlay.
// A caller picks the look by template name (AlphaFade, CircleFade, DiagonalFade):
//
//   FadeGameManager::StartGameFade(FadeType::FadeIn, DiagonalFade::kTemplateName);
//
// A request while a fade runs is dropped without notice; the end of every accepted fade
// is announced through OnFadeComplete. After a FadeIn the screen stays covered, across
// a scene load, until the next FadeOut uncovers it.
class FadeGameManager {
  public:
    // Launch initialiser: settings, the overlay (hidden), then fades are allowed.
    static void Initialize();
    // Forgets everything, the listeners included (app start, tests).
    static void Reset();

    static void InstantiateFadeImageObject();
    static void StartGameFade(FadeType fadeType, const std::string& templateName);

    // Reported by the running template when its animation ends.
    static void FadeInDone();
    static void FadeOutDone();
    // Reported by a template destroyed before its animation ended: no notification is
    // sent (the fade did not happen), but the next request is accepted.
    static void FadeCutShort(FadeType fadeType);
    // Called before a scene load that stops every tween, the running fade's with them,
    // which would leave that fade unfinished for good. The fade is dropped without a
    // notice and the screen counts as covered; fades are accepted again once the old
    // scene has gone, so the new scene's uncovering fade runs and nothing the old scene
    // asks for on its way out gets in before it.
    static void CutShortForSceneLoad();

    static FadeCompleteDelegate& OnFadeComplete() { return S().onFadeComplete; }

    static bool CanStartFade() { return S().canStartFade; }
    // An accepted fade has not finished yet.
    static bool IsFading();
    // The screen is fully covered: a FadeIn has finished and no FadeOut has started since.
    static bool IsCovering() { return S().covering; }

    static FadeGameManagerBehaviour* Behaviour() { return S().fadeGameManagerBehaviour.Get(); }
    static const GameFadeSettings& Settings() { return S().settings; }
    static void SetSettings(const GameFadeSettings& settings) { S().settings = settings; }

  private:
    struct State {
        FadeCompleteDelegate onFadeComplete{"OnFadeComplete"};
        bool canStartFade = false;
        bool covering = false;
        // Held while a cut-short fade waits for the old scene to go.
        engine::Connection oldSceneGone;
        GameFadeSettings settings;
        engine::Ref<FadeGameManagerBehaviour> fadeGameManagerBehaviour;
        State();
    };
    static State& S();
    static void SkipFade(FadeType fadeType);
    static void OldSceneGone(engine::Scene& scene);
};

}  // namespace corvane
