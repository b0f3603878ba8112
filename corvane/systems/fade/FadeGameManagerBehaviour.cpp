/*
 * Tracks one fade template at a time under its own node. Both starts go through Spawn, which drops
 * the previous template and returns the new one's FadeBase, or null when nothing can play. After a
 * covering fade the template stays up, since it is deleted by the next spawn or by DisableCanvas.
 */
#include "corvane/systems/fade/FadeGameManagerBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"

namespace corvane {

FadeBase* FadeGameManagerBehaviour::Spawn(const std::string& templateName) {
    // Comes before the lookup, so that after a failed request FadeObject is null and FadeInDone
    // does not take the old template for a cover.
    DeleteLastFadeObject();
    if (!engine::Prefabs::Has(templateName)) {
        engine::Log::Error("Fade template \"{}\" is not registered; the fade is skipped",
                           templateName);
        return nullptr;
    }
    engine::Node* instance = engine::Prefabs::Instantiate(templateName, &GetNode());
    fadeObject = instance;
    fadeBase = instance->GetComponent<FadeBase>();
    if (!fadeBase) {
        engine::Log::Error("Fade template \"{}\" has no fade component; the fade is skipped",
                           templateName);
        // The instance already hangs under this node; left there, it would count as a cover
        // although nothing animates it.
        DeleteLastFadeObject();
        return nullptr;
    }
    return fadeBase.Get();
}

bool FadeGameManagerBehaviour::StartFadeIn(FadeCompletion completion,
                                           const std::string& templateName) {
    FadeBase* fade = Spawn(templateName);
    if (!fade)
        return false;
    fade->StartFadeIn(std::move(completion));
    return true;
}

bool FadeGameManagerBehaviour::StartFadeOut(FadeCompletion completion,
                                            const std::string& templateName) {
    FadeBase* fade = Spawn(templateName);
    if (!fade)
        return false;
    fade->StartFadeOut(std::move(completion));
    return true;
}

void FadeGameManagerBehaviour::EnableCanvas() {
    GetNode().SetActive(true);
}

void FadeGameManagerBehaviour::DisableCanvas() {
    GetNode().SetActive(false);
    DeleteLastFadeObject();
}

void FadeGameManagerBehaviour::DeleteLastFadeObject() {
    if (engine::Node* old = fadeObject.Get())
        engine::Destroy(old);
    fadeObject.Reset();
    fadeBase.Reset();
}

bool FadeGameManagerBehaviour::IsCanvasShown() const {
    return GetNode().ActiveSelf();
}

}  // namespace corvane
