#pragma once

#include <utility>
#include "engine/core/Component.h"
#include "engine/core/Required.h"

namespace engine {
class Text;
}

namespace velmora {

// What the menu's stage label is built with.
struct StageInfoRefs {
    engine::Required<engine::Text*> stageText;
};

// The main menu's stage label, written once when the menu is created.
class StageInfoPanel : public engine::Component, public StageInfoRefs {
  public:
    using Refs = StageInfoRefs;
    explicit StageInfoPanel(Refs refs) : Refs(std::move(refs)) {}

    void Awake() override;
};

}  // namespace velmora
