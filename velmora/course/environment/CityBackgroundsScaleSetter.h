#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Node;
}

namespace velmora {

// Gives each background building a random height and a quarter-turn, so no two city
// blocks of a level look alike.
class CityBackgroundsScaleSetter : public engine::Component {
  public:
    std::vector<engine::Node*> models;

    void Awake() override { InitData(); }
    void InitData();
};

}  // namespace velmora
