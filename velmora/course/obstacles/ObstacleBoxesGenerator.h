#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Node;
}

namespace velmora {

// Lays out a stack of boxes: xLength across, yLength high, boxSpace apart.
class ObstacleBoxesGenerator : public engine::Component {
  public:
    engine::Node* boxesContainer = nullptr;
    std::string boxPrefab;
    float boxSpace = 1.0f;
    int xLength = 3;
    int yLength = 2;

    void Awake() override;
    void Generate();
};

}  // namespace velmora
