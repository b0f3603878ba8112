#include "velmora/skins/SkinsManager.h"

#include <algorithm>
#include <cstdlib>

#include "corvane/systems/analytics/AnalyticsManager.h"
#include "corvane/systems/save/SaveManager.h"
#include "corvane/utilities/Shuffle.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "velmora/analytics/SkinUnlockEvent.h"
#include "velmora/ui/mainmenu/shop/UISkinElementController.h"
#include "velmora/utilities/SaveKeys.h"

namespace velmora {

SkinsManager::State& SkinsManager::S() {
    // Built on the first call, so it does not depend on the initialisation order of other statics.
    static State state;
    return state;
}

void SkinsManager::Reset() {
    // Assigning over the same object keeps references from S() usable, but it drops all event
    // listeners, and pointers from CurrentSkin or FindSkin no longer point at a skin.
    S() = State{};
}

void SkinsManager::Initialize() {
    InitData();
}

std::vector<SkinData> SkinsManager::LoadCatalogue(const std::string& folder) {
    std::vector<SkinData> list;
    for (const std::string& path : engine::Resources::LoadAll(folder))
        list.push_back(SkinData::Load(path));
    if (list.empty())
        throw engine::DataError((engine::Resources::AssetsRoot() / "Resources" / folder).string(),
                                "", "holds no skin asset; the game needs at least one skin");
    // CheckIdentifiers compares neighbours only, so equal identifiers must already stand side by
    // side.
    std::stable_sort(list.begin(), list.end());
    CheckIdentifiers(list);
    return list;
}

void SkinsManager::CheckIdentifiers(const std::vector<SkinData>& sorted) {
    // Identifiers index the sorted catalogue, so they must be exactly 0 … n − 1: with no
    // identifier used twice and none past n − 1, none is missing either.
    const std::size_t n = sorted.size();
    // Identifiers 0, 1, 1 fail here at i = 2, and the error names both assets.
    for (std::size_t i = 1; i < n; ++i)
        if (sorted[i].SkinId() == sorted[i - 1].SkinId())
            throw engine::DataError(sorted[i].File().string(), "skinId",
                                    "is " + std::to_string(sorted[i].SkinId()) + ", which " +
                                        sorted[i - 1].File().filename().string() +
                                        " uses too; every skin needs an identifier of its own");
    // Identifiers 0, 1, 3 have no equal neighbours, but 3 is not below n = 3, so the missing 2
    // shows up as one that is too large.
    for (const SkinData& s : sorted)
        if (s.SkinId() >= static_cast<int>(n))
            throw engine::DataError(s.File().string(), "skinId",
                                    "is " + std::to_string(s.SkinId()) +
                                        ", but the catalogue holds " + std::to_string(n) +
                                        " skins; identifiers are 0 to " + std::to_string(n - 1) +
                                        ", each used once");
}

int SkinsManager::CatalogueSize(const std::string& folder) {
    return CatalogueSizeIn(engine::Resources::AssetsRoot(), folder);
}

int SkinsManager::CatalogueSizeIn(const std::filesystem::path& assetsDir,
                                  const std::string& folder) {
    const auto dir = assetsDir / "Resources" / folder;
    int n = 0;
    // A missing folder counts as 0; without this test the directory iterator would throw. Only
    // .json files directly in the folder count, not those in subfolders.
    if (std::filesystem::is_directory(dir))
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            n += entry.is_regular_file() && entry.path().extension() == ".json" ? 1 : 0;
    return n;
}

void SkinsManager::InitData() {
    InitData(LoadCatalogue());
}

void SkinsManager::InitData(std::vector<SkinData> catalogue) {
    auto& s = S();
    std::stable_sort(catalogue.begin(), catalogue.end());
    s.skinDataList = std::move(catalogue);
    s.currentUISkinElement.Reset();
    const int n = static_cast<int>(s.skinDataList.size());

    // Keys of skins this catalogue does not have (a save from another build) stay in the
    // save untouched and are not read.
    for (const std::string& key : corvane::SaveManager::Keys()) {
        for (const char* prefix : {SaveKeys::SkinBought_, SaveKeys::SkinSelected}) {
            const std::string p = prefix;
            if (key.size() <= p.size() || key.compare(0, p.size(), p) != 0)
                continue;
            const std::string digits = key.substr(p.size());
            if (digits.find_first_not_of("0123456789") != std::string::npos)
                continue;
            const long id = std::strtol(digits.c_str(), nullptr, 10);
            if (id >= n)
                engine::Log::Warn(
                    "SkinsManager: the save's key {} names skin {}, outside the catalogue (0 to "
                    "{}); ignored",
                    key, digits, n - 1);
        }
    }

    s.currentSkinSelectedIndex = -1;
    for (int i = 0; i < n; ++i)
        if (s.skinDataList[static_cast<std::size_t>(i)].SkinSelectionState()) {
            s.currentSkinSelectedIndex = i;
            break;
        }
    if (s.currentSkinSelectedIndex < 0 && n > 0) {
        // A damaged or edited save: wear the catalogue's default rather than nothing.
        int fallback = 0;
        for (int i = 0; i < n; ++i)
            if (s.skinDataList[static_cast<std::size_t>(i)].IsSelected()) {
                fallback = i;
                break;
            }
        const SkinData& d = s.skinDataList[static_cast<std::size_t>(fallback)];
        d.SetSkinSelectionState(true);
        d.SetSkinBoughtState(true);
        engine::Log::Warn("SkinsManager: the save selects no skin; selecting \"{}\" (skin {})",
                          d.SkinName(), d.SkinId());
        s.currentSkinSelectedIndex = fallback;
    }
    s.currentSkin = s.currentSkinSelectedIndex;
    s.wornSkin = GetPlayerSkinData();
    s.takenOffSkin = s.wornSkin;

    s.enemySkinsList.clear();
    for (const SkinData& d : s.skinDataList)
        s.enemySkinsList.push_back(d.UnitSkinData());
    ReorderEnemySkins();
}

const SkinData* SkinsManager::CurrentSkin() {
    auto& s = S();
    // Covers the -1 held before InitData and after Reset. The returned pointer points into
    // skinDataList, so it lasts only until the list is replaced.
    if (s.currentSkin < 0 || s.currentSkin >= static_cast<int>(s.skinDataList.size()))
        return nullptr;
    return &s.skinDataList[static_cast<std::size_t>(s.currentSkin)];
}

UnitSkinData SkinsManager::GetPlayerSkinData() {
    const SkinData* current = CurrentSkin();
    return current ? current->UnitSkinData() : UnitSkinData{};
}

void SkinsManager::ReorderEnemySkins() {
    auto& s = S();
    // The draw position goes back to the start together with the shuffle, so a new order is dealt
    // from its first entry.
    s.currentEnemySkinIndex = 0;
    corvane::Shuffle(s.enemySkinsList);
}

UnitSkinData SkinsManager::GetEnemySkinData() {
    auto& s = S();
    const int count = static_cast<int>(s.enemySkinsList.size());
    if (count == 0)
        return {};
    // More bots than the pile holds start it over rather than read past its end; the
    // level checker keeps shipped levels within it.
    if (s.currentEnemySkinIndex >= count)
        s.currentEnemySkinIndex = 0;
    // Bots should not look like the player, so a matching entry is stepped over. With the pile A,
    // P, B and the player wearing P, the calls give A, B, then A again. Only one entry is skipped,
    // so a pile holding nothing but the player's skin still deals that skin.
    if (s.enemySkinsList[static_cast<std::size_t>(s.currentEnemySkinIndex)].Equals(
            GetPlayerSkinData())) {
        ++s.currentEnemySkinIndex;
        if (s.currentEnemySkinIndex >= count)
            s.currentEnemySkinIndex = 0;
    }
    return s.enemySkinsList[static_cast<std::size_t>(s.currentEnemySkinIndex++)];
}

const SkinData* SkinsManager::FindSkin(const UnitSkinData& skinData) {
    for (const SkinData& d : S().skinDataList)
        if (d.UnitSkinData().Equals(skinData))
            return &d;
    return nullptr;
}

std::shared_ptr<engine::Texture> SkinsManager::GetSkinTexture(const UnitSkinData& skinData) {
    const SkinData* d = FindSkin(skinData);
    return d ? d->SkinTexture() : nullptr;
}

bool SkinsManager::KnownSkinId(int skinId, const char* what) {
    const int n = static_cast<int>(S().skinDataList.size());
    // Both callers index the list with skinId after this test, which is why they can dereference
    // CurrentSkin() without a null check.
    if (skinId >= 0 && skinId < n)
        return true;
    engine::Log::Warn("SkinsManager: {} of skin {}, outside the catalogue (0 to {}); ignored", what,
                      skinId, n - 1);
    return false;
}

void SkinsManager::SkinSelected(UISkinElementController* skinElementController, int skinId) {
    if (!KnownSkinId(skinId, "selection"))
        return;
    auto& s = S();
    UISkinElementController* previous = s.currentUISkinElement.Get();
    // Choosing the element that is already current skips the deselection, so it is not switched
    // off just before being set again.
    if (previous && previous != skinElementController) {
        previous->DeselectElement();
        // This must run before currentSkin changes, because CurrentSkin() still has to return the
        // skin being taken off.
        if (const SkinData* current = CurrentSkin())
            current->SetSkinSelectionState(false);
    }
    s.currentSkin = skinId;
    s.currentUISkinElement = skinElementController;
    CurrentSkin()->SetSkinSelectionState(true);
}

void SkinsManager::SkinBought(int skinId) {
    if (!KnownSkinId(skinId, "purchase"))
        return;
    auto& s = S();
    // The old skin loses its flag first, while currentSkin still points at it; buying a skin also
    // puts it on.
    if (const SkinData* current = CurrentSkin())
        current->SetSkinSelectionState(false);
    s.currentSkin = skinId;
    const SkinData& bought = *CurrentSkin();
    bought.SetSkinBoughtState(true);
    bought.SetSkinSelectionState(true);

    SkinUnlockEvent unlock;
    unlock.SkinName = bought.SkinName();
    unlock.SkinRarity = "common";
    unlock.SkinType = "hero";
    unlock.UnlockType = "currency";
    corvane::AnalyticsManager::SendEvent(unlock);
    // Raised last, so a listener that asks for the current skin already gets the bought one, with
    // both flags set.
    if (s.onSkinPurchased.Count() > 0)
        s.onSkinPurchased.Invoke(skinId);
}

void SkinsManager::ApplySkin() {
    auto& s = S();
    const UnitSkinData next = GetPlayerSkinData();
    if (!next.Equals(s.wornSkin)) {
        s.takenOffSkin = s.wornSkin;
        s.wornSkin = next;
    }
    if (s.onUnitSkinChanged.Count() > 0)
        s.onUnitSkinChanged.Invoke(next);
}

bool SkinsManager::CanBuySkin(float currentMoney) {
    // The price test is inclusive: a skin costing 100 can be bought with exactly 100. Owned skins
    // never count, so the answer is false once everything is bought.
    for (const SkinData& d : S().skinDataList)
        if (!d.SkinBoughtState() && d.SkinPrice() <= currentMoney)
            return true;
    return false;
}

float SkinsManager::CoinsToNextSkin(float currentMoney) {
    float missing = -1.0f;
    for (const SkinData& d : S().skinDataList) {
        if (d.SkinBoughtState())
            continue;
        const float need = std::max(0.0f, d.SkinPrice() - currentMoney);
        if (missing < 0.0f || need < missing)
            missing = need;
    }
    return missing;
}

}  // namespace velmora
