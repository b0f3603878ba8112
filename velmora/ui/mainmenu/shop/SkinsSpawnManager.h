#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Node;
}

namespace velmora {

struct ShopPanelStateChangedEvent;
class UISkinElementController;

// Creates the shop's tiles, one per catalogue entry, the first time the shop opens in a
// scene, and pops them in one after another at every opening.
class SkinsSpawnManager : public engine::Component {
  public:
    // Configured: where tiles go and what builds one (a tile template).
    engine::Node* skinsSpawnContainer = nullptr;
    std::function<UISkinElementController*(engine::Node& container, int index)> tileTemplate;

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
