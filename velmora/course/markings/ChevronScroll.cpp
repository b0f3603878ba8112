#include "velmora/course/markings/ChevronScroll.h"

#include "engine/app/App.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"

namespace velmora {

void ChevronScroll::Awake() {
    if (!engine::App::Presents())
        return;
    engine::MeshRenderer* renderer = meshRenderer;
    // The texture repeats every whole offset, so jumping back at each loop's end is seamless.
    const glm::vec2 start = renderer->TextureOffset();
    offsetTween = engine::Tween::To([renderer] { return renderer->TextureOffset(); },
                                    [renderer](glm::vec2 o) { renderer->SetTextureOffset(o); },
                                    start - glm::vec2(0.0f, 1.0f), seconds)
                      .SetEase(engine::Ease::Linear)
                      .SetLoops(-1, engine::LoopType::Restart)
                      .SetTarget(renderer);
}

}  // namespace velmora
