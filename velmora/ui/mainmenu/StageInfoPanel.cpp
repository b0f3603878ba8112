#include "velmora/ui/mainmenu/StageInfoPanel.h"

#include <string>

#include "engine/ui/Text.h"
#include "velmora/managers/LoadLevelManager.h"

namespace velmora {

void StageInfoPanel::Awake() {
    if (stageText)
        stageText->SetText("Stage " + std::to_string(LoadLevelManager::CurrentStage()));
}

}  // namespace velmora
