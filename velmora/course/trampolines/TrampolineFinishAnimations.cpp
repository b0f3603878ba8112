#include "velmora/course/trampolines/TrampolineFinishAnimations.h"

#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"

namespace velmora {

void TrampolineFinishAnimations::Awake() {
    randomDelay = engine::Random::Range(0.0f, 1.0f);
    engine::MeshRenderer* renderer = meshRenderer;
    offsetTween = engine::Tween::To([renderer] { return renderer->TextureOffset(); },
                                    [renderer](glm::vec2 o) { renderer->SetTextureOffset(o); },
                                    glm::vec2(0.0f, -1.0f), 1.5f)
                      .SetEase(engine::Ease::Linear)
                      .SetDelay(randomDelay)
                      .SetLoops(-1, engine::LoopType::Incremental)
                      .SetTarget(renderer);
}

}  // namespace velmora
