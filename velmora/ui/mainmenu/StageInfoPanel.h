#pragma once

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace velmora {

// The main menu's stage label, written once when the menu is created.
class StageInfoPanel : public engine::Component {
  public:
    // Configured.
    engine::Text* stageText = nullptr;

    void Awake() override;
};

}  // namespace velmora
