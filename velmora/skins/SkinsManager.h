#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "velmora/skins/SkinData.h"
#include "velmora/skins/UnitSkinData.h"

namespace engine {
class Texture;
}

namespace velmora {

class UISkinElementController;

// The skin catalogue, loaded once at launch: which skin the player wears, which skins
// the bots draw, purchases and selections (kept in the save store), and the player's
// racer told when its skin changes.
class SkinsManager {
  public:
    static constexpr const char* kResourceFolder = "SkinsData";

    // Launch initialiser.
    static void Initialize();
    static void InitData();
    // Starts from a catalogue given in memory (tests); InitData loads it from the assets.
    static void InitData(std::vector<SkinData> catalogue);
    static void Reset();

    // Every skin asset of the folder, sorted by identifier. Throws engine::DataError
    // naming the asset when the identifiers are not exactly 0 … n − 1, each once.
    static std::vector<SkinData> LoadCatalogue(const std::string& folder = kResourceFolder);
    static void CheckIdentifiers(const std::vector<SkinData>& sorted);
    // How many skins the folder holds, without loading their images.
    static int CatalogueSize(const std::string& folder = kResourceFolder);
    static int CatalogueSizeIn(const std::filesystem::path& assetsDir,
                               const std::string& folder = kResourceFolder);

    // Raised with the skin the player's racer should wear now.
    static engine::Event<UnitSkinData>& OnUnitSkinChanged() { return S().onUnitSkinChanged; }
    // Raised after a purchase is recorded, with the skin's identifier.
    static engine::Event<int>& OnSkinPurchased() { return S().onSkinPurchased; }

    static const std::vector<SkinData>& SkinDataList() { return S().skinDataList; }
    // Absent only before the launch.
    static const SkinData* CurrentSkin();
    static int CurrentSkinSelectedIndex() { return S().currentSkinSelectedIndex; }
    static int CurrentEnemySkinIndex() { return S().currentEnemySkinIndex; }
    static const std::vector<UnitSkinData>& EnemySkinsList() { return S().enemySkinsList; }

    static UnitSkinData GetPlayerSkinData();
    // What the player's racer wore before the last ApplySkin: the skin a bot gives up the
    // player's new one for, since no other racer can be wearing it.
    static UnitSkinData TakenOffSkinData() { return S().takenOffSkin; }
    static UnitSkinData GetEnemySkinData();
    static void ReorderEnemySkins();
    // The first entry in identifier order that dresses a racer in skinData.
    static const SkinData* FindSkin(const UnitSkinData& skinData);
    static std::shared_ptr<engine::Texture> GetSkinTexture(const UnitSkinData& skinData);

    static void SkinSelected(UISkinElementController* skinElementController, int skinId);
    static void SkinBought(int skinId);
    static void ApplySkin();
    static bool CanBuySkin(float currentMoney);
    // Coins still missing for the cheapest skin not owned: 0 when some unowned skin is
    // affordable now, -1 when every skin is owned.
    static float CoinsToNextSkin(float currentMoney);

  private:
    struct State {
        engine::Event<UnitSkinData> onUnitSkinChanged{"OnUnitSkinChanged"};
        engine::Event<int> onSkinPurchased{"OnSkinPurchased"};
        std::vector<SkinData> skinDataList;
        std::vector<UnitSkinData> enemySkinsList;
        int currentSkin = -1;
        int currentSkinSelectedIndex = -1;
        int currentEnemySkinIndex = 0;
        UnitSkinData wornSkin;      // last told to the player's racer
        UnitSkinData takenOffSkin;  // worn before that
        engine::Ref<UISkinElementController> currentUISkinElement;
    };
    static State& S();
    static bool KnownSkinId(int skinId, const char* what);
};

}  // namespace velmora
