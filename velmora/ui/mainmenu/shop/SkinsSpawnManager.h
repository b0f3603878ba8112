#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Required.h"

namespace engine {
class Node;
}

namespace velmora {

struct ShopPanelStateChangedEvent;
class UISkinElementController;

// What the skin tiles' spawner is built with: where tiles go and what builds one (a
// tile template).
struct SkinsSpawnRefs {
    engine::Required<engine::Node*> skinsSpawnContainer;
    std::function<UISkinElementController*(engine::Node& container, int index)> tileTemplate = {};
};

// Creates the shop's tiles, one per catalogue entry, the first time the shop opens in a
// scene, and pops them in one after another at every opening.
class SkinsSpawnManager : public engine::Component, public SkinsSpawnRefs {
  public:
    using Refs = SkinsSpawnRefs;
    explicit SkinsSpawnManager(Refs refs) : Refs(std::move(refs)) {}

    void ShopPanelStateChanged(ShopPanelStateChangedEvent data);

    bool SkinsIsSpawned() const { return skinsIsSpawned; }
    const std::vector<UISkinElementController*>& Tiles() const {
        return skinElementControllersList;
    }

    void Awake() override;

  private:
    bool skinsIsSpawned = false;
    std::vector<UISkinElementController*> skinElementControllersList;
};

}  // namespace velmora
