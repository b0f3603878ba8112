#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "velmora/skins/UnitSkinData.h"

namespace engine {
class MeshRenderer;
class Node;
}  // namespace engine

namespace velmora {

// One body variant on a racer: the nodes it is built of across the racer's part nodes
// (shown or hidden together) and the renderers that wear the skin's texture.
struct UnitSkinDataHolder {
    UnitSkinType SkinType = UnitSkinType::Simple;
    std::vector<engine::Node*> meshObjects;
    std::vector<engine::MeshRenderer*> renderers;
};

// Shows one body variant of a racer, dressed in a skin's texture.
class UnitSkinsController : public engine::Component {
  public:
    // Configured: one entry per body variant.
    std::vector<UnitSkinDataHolder> unitSkinDataHoldersList;

    virtual void InitData() {}
    virtual void SetSkinData(UnitSkinData skinData);
    void ResetAllSkinsMeshes();

    const UnitSkinDataHolder* CurrentSkinDataHolder() const { return currentSkinDataHolder; }
    // What the racer wears now.
    const UnitSkinData& CurrentSkinData() const { return currentSkinData; }

    void Awake() override { InitData(); }

  private:
    UnitSkinDataHolder* currentSkinDataHolder = nullptr;
    UnitSkinData currentSkinData;
};

}  // namespace velmora
