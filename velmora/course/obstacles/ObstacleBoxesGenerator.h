#pragma once

#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Required.h"

namespace engine {
class Node;
}

namespace velmora {

// What a box stack is built with: where its boxes go and the template of one.
struct ObstacleBoxesRefs {
    engine::Required<engine::Node*> boxesContainer;
    std::string boxPrefab = {};
};

// Lays out a stack of boxes: xLength across, yLength high, boxSpace apart.
class ObstacleBoxesGenerator : public engine::Component, public ObstacleBoxesRefs {
  public:
    using Refs = ObstacleBoxesRefs;
    explicit ObstacleBoxesGenerator(Refs refs) : Refs(std::move(refs)) {}

    float boxSpace = 1.0f;
    int xLength = 3;
    int yLength = 2;

    void Awake() override;
    void Generate();
};

}  // namespace velmora
