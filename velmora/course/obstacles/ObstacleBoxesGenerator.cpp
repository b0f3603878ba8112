#include "velmora/course/obstacles/ObstacleBoxesGenerator.h"

#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/core/RequireConfigured.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"

namespace velmora {

void ObstacleBoxesGenerator::Awake() {
    engine::RequireConfigured(*this, {{"boxPrefab", boxPrefab}});
}

void ObstacleBoxesGenerator::Generate() {
    if (!boxesContainer)
        return;
    // Gathered first and destroyed afterwards, because removing children during the index loop
    // would shift the ones still to be visited.
    std::vector<engine::Node*> old;
    for (std::size_t i = 0; i < boxesContainer->ChildCount(); ++i) {
        engine::Node* child = boxesContainer->Child(i);
        if (child->GetComponentInChildren<engine::Rigidbody>(true))
            old.push_back(child);
    }
    for (engine::Node* n : old)
        engine::SceneManager::Get().DestroyImmediate(n);

    // Centred across x, just clear of the container's floor; upper rows sit offset by
    // half a box so the stack reads as stacked.
    const float width = static_cast<float>(xLength - 1) * boxSpace;
    for (int y = 0; y < yLength; ++y) {
        // Odd rows hold one box fewer. With xLength 3 and boxSpace 1, row 0 has x = -1, 0, 1 at
        // height 0.55, and row 1 has x = -0.5, 0.5 at height 1.55.
        const int across = xLength - (y % 2);
        const float offset = (y % 2) ? boxSpace * 0.5f : 0.0f;
        for (int x = 0; x < across; ++x) {
            const glm::vec3 local(-width * 0.5f + offset + static_cast<float>(x) * boxSpace,
                                  boxSpace * 0.5f + 0.05f + static_cast<float>(y) * boxSpace, 0.0f);
            engine::Prefabs::Instantiate(boxPrefab, boxesContainer,
                                         boxesContainer->TransformPoint(local),
                                         boxesContainer->Rotation());
        }
    }
}

}  // namespace velmora
