/*
 * Switching a skin hides the mesh nodes of every body variant, then shows the first variant whose
 * type matches and puts the skin's texture on its renderers. The chosen variant is kept as a
 * pointer into the configured list, so the list must not be resized afterwards.
 */
#include "velmora/units/base/UnitSkinsController.h"

#include "engine/core/Node.h"
#include "engine/render/MeshRenderer.h"
#include "velmora/skins/SkinsManager.h"

namespace velmora {

void UnitSkinsController::ResetAllSkinsMeshes() {
    for (UnitSkinDataHolder& holder : unitSkinDataHoldersList)
        for (engine::Node* n : holder.meshObjects)
            n->SetActive(false);
}

void UnitSkinsController::SetSkinData(UnitSkinData skinData) {
    ResetAllSkinsMeshes();
    currentSkinData = skinData;
    currentSkinDataHolder = nullptr;
    for (UnitSkinDataHolder& holder : unitSkinDataHoldersList)
        if (holder.SkinType == skinData.SkinType) {
            currentSkinDataHolder = &holder;
            break;
        }
    // An unmatched type leaves every variant hidden and the holder null, while currentSkinData
    // already holds the new skin.
    if (!currentSkinDataHolder)
        return;
    for (engine::Node* n : currentSkinDataHolder->meshObjects)
        n->SetActive(true);
    // Each renderer holds its own material, so this racer alone changes.
    auto texture = SkinsManager::GetSkinTexture(skinData);
    if (!texture)
        return;
    for (engine::MeshRenderer* r : currentSkinDataHolder->renderers) {
        engine::Material& m = r->GetMaterial();
        m.mainTexture = texture;
        m.color = engine::Color(1.0f);
    }
}

}  // namespace velmora
