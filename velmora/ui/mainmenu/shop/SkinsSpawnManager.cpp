#include "velmora/ui/mainmenu/shop/SkinsSpawnManager.h"

#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/core/Node.h"
#include "velmora/events/ShopPanelStateChangedEvent.h"
#include "velmora/skins/SkinsManager.h"
#include "velmora/ui/mainmenu/shop/UISkinElementController.h"

namespace velmora {

using corvane::PubSubManager;

void SkinsSpawnManager::Awake() {
    Own(PubSubManager::Connect<ShopPanelStateChangedEvent>(
        this, &SkinsSpawnManager::ShopPanelStateChanged));
}

void SkinsSpawnManager::ShopPanelStateChanged(ShopPanelStateChangedEvent data) {
    if (!data.IsOpen)
        return;
    if (!skinsIsSpawned) {
        // Returning before skinsIsSpawned is set lets the next opening try again.
        if (!skinsSpawnContainer || !tileTemplate)
            return;
        const auto& list = SkinsManager::SkinDataList();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const SkinData& d = list[i];
            UISkinElementController* tile = tileTemplate(*skinsSpawnContainer, static_cast<int>(i));
            if (!tile)
                continue;
            tile->SetData(d.SkinId(), d.SkinPreview(), d.SkinPrice(), d.SkinBoughtState(),
                          d.SkinSelectionState());
            skinElementControllersList.push_back(tile);
        }
        skinsIsSpawned = true;
    } else {
        // Tiles keep their full size from the last opening, so they collapse to zero before
        // popping in again.
        for (UISkinElementController* tile : skinElementControllersList)
            tile->ResetElementAnimation();
    }
    // The first tile starts at 0.6 s, just after the panel begins its slide at 0.5 s, and the
    // fourth at 0.9 s.
    float delay = 0.6f;
    for (UISkinElementController* tile : skinElementControllersList) {
        tile->RunOpenAnimation(delay);
        delay += 0.1f;
    }
}

}  // namespace velmora
