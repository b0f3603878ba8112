#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "velmora/skins/UnitSkinData.h"

namespace engine {
class Texture;
}

namespace velmora {

// One entry of the skin catalogue, read from its asset under "SkinsData"; the asset's
// name is the skin's name. Ownership and selection live in the save store, one boolean
// each per skin, defaulting to isSelected.
class SkinData {
  public:
    // Reads the asset at resource path `resourcePath` ("SkinsData/<name>") and the headers
    // of the two images it names beside it (their pixels come on first use). Throws
    // engine::DataError naming the file and the field.
    static SkinData Load(const std::string& resourcePath);

    int SkinId() const { return skinId; }
    const velmora::UnitSkinData& UnitSkinData() const { return unitSkinData; }
    bool IsSelected() const { return isSelected; }
    const std::shared_ptr<engine::Texture>& SkinPreview() const { return skinPreview; }
    const std::shared_ptr<engine::Texture>& SkinTexture() const { return skinTexture; }
    float SkinPrice() const { return skinPrice; }
    const std::string& SkinName() const { return skinName; }
    // The asset file, for messages.
    const std::filesystem::path& File() const { return file; }

    bool SkinBoughtState() const;
    void SetSkinBoughtState(bool bought) const;
    bool SkinSelectionState() const;
    void SetSkinSelectionState(bool selected) const;

    static std::string BoughtKey(int skinId);
    static std::string SelectedKey(int skinId);

    // Orders by skinId.
    int CompareTo(const SkinData& other) const { return skinId - other.skinId; }
    bool operator<(const SkinData& other) const { return CompareTo(other) < 0; }

    // For tests and tools that build a catalogue in memory.
    SkinData(int id, velmora::UnitSkinData data, bool selected, float price, std::string name,
             std::shared_ptr<engine::Texture> texture = nullptr,
             std::shared_ptr<engine::Texture> preview = nullptr);

  private:
    SkinData() = default;

    int skinId = 0;
    velmora::UnitSkinData unitSkinData;
    bool isSelected = false;
    std::shared_ptr<engine::Texture> skinPreview;
    std::shared_ptr<engine::Texture> skinTexture;
    float skinPrice = 0.0f;
    std::string skinName;
    std::filesystem::path file;
};

}  // namespace velmora
