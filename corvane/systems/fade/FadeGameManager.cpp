#include "corvane/systems/fade/FadeGameManager.h"

#include "engine/app/App.h"

#include "corvane/core/CorvaneCore.h"
#include "corvane/systems/fade/FadeGameManagerBehaviour.h"
#include "corvane/systems/fade/FadePrefabs.h"
#include "corvane/utilities/CorvaneResourcesPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"

namespace corvane {

namespace {
void IgnoreFadeComplete(FadeType) {}
}  // namespace

FadeGameManager::State::State() {
    onFadeComplete.Add(&IgnoreFadeComplete);
}

FadeGameManager::State& FadeGameManager::S() {
    static State state;
    return state;
}

void FadeGameManager::Reset() {
    S() = State{};
}

void FadeGameManager::Initialize() {
    S().settings =
        GameFadeSettings::Read(engine::Resources::Reader(CorvaneResourcesPaths::GameFadeSettings));
    FadePrefabs::RegisterMissing();
    InstantiateFadeImageObject();
    S().canStartFade = true;
}

void FadeGameManager::InstantiateFadeImageObject() {
    auto* behaviour = CorvaneCore::InitializeManagerBehaviour<FadeGameManagerBehaviour>(
        CorvaneResourcesPaths::GameFadeUI);
    S().fadeGameManagerBehaviour = behaviour;
    behaviour->DisableCanvas();
}

bool FadeGameManager::IsFading() {
    return !S().canStartFade && S().fadeGameManagerBehaviour;
}

void FadeGameManager::StartGameFade(FadeType fadeType, const std::string& templateName) {
    auto& s = S();
    if (!s.canStartFade)
        return;
    FadeGameManagerBehaviour* behaviour = s.fadeGameManagerBehaviour.Get();
    if (!behaviour) {
        engine::Log::Error("Screen fade requested with no fade overlay; the fade is skipped");
        SkipFade(fadeType);
        return;
    }
    s.canStartFade = false;
    s.covering = false;
    behaviour->EnableCanvas();
    // Nobody waits on the template's own signal: the end is reported by FadeInDone or
    // FadeOutDone.
    const FadeCompletion completion = [](bool) {};
    const bool started = fadeType == FadeType::FadeIn
                             ? behaviour->StartFadeIn(completion, templateName)
                             : behaviour->StartFadeOut(completion, templateName);
    if (!started)
        SkipFade(fadeType);
}

void FadeGameManager::SkipFade(FadeType fadeType) {
    // A caller waits for the notification (the level controller loads the next level on
    // it), so a fade that cannot play ends at once instead of not at all.
    if (fadeType == FadeType::FadeIn)
        FadeInDone();
    else
        FadeOutDone();
}

void FadeGameManager::FadeInDone() {
    auto& s = S();
    s.canStartFade = true;
    // A skipped fade (no template) reports done too, but covers nothing.
    const auto* behaviour = s.fadeGameManagerBehaviour.Get();
    s.covering = behaviour && behaviour->FadeObject();
    s.onFadeComplete.Invoke(FadeType::FadeIn);
}

void FadeGameManager::FadeOutDone() {
    auto& s = S();
    s.canStartFade = true;
    s.covering = false;
    s.onFadeComplete.Invoke(FadeType::FadeOut);
    // A listener may have started the next fade already; its template must stay.
    if (s.canStartFade)
        if (auto* behaviour = s.fadeGameManagerBehaviour.Get())
            behaviour->DisableCanvas();
}

void FadeGameManager::FadeCutShort(FadeType fadeType) {
    auto& s = S();
    if (s.canStartFade)
        return;
    // A run that ends mid-fade takes its overlay with it; nothing went wrong there.
    const auto* app = engine::App::Current();
    if (!app || !(app->QuitRequested() || app->QuitNotified()))
        engine::Log::Warn("{} fade template destroyed before its fade ended",
                          fadeType == FadeType::FadeIn ? "Covering" : "Uncovering");
    s.canStartFade = true;
    s.covering = false;
}

void FadeGameManager::CutShortForSceneLoad() {
    auto& s = S();
    auto* scenes = engine::SceneManager::Current();
    if (s.canStartFade || !scenes)
        return;
    if (auto* behaviour = s.fadeGameManagerBehaviour.Get())
        if (FadeBase* fade = behaviour->CurrentFade())
            fade->Abandon();
    // The overlay stays up over the load; the next fade spawns its template afresh.
    s.covering = true;
    if (!s.oldSceneGone.Connected())
        s.oldSceneGone = scenes->sceneUnloaded.Connect(&FadeGameManager::OldSceneGone);
}

void FadeGameManager::OldSceneGone(engine::Scene&) {
    auto& s = S();
    s.oldSceneGone.Disconnect();
    s.canStartFade = true;
}

}  // namespace corvane
