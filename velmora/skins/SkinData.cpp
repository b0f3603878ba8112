/*
 * Builds a skin catalogue entry from a JSON asset and keeps the player's progress on it in the
 * save store. Load checks each field as it reads it and stops at the first bad one, so a returned
 * entry has both textures. The state setters write to the store and leave the object unchanged, so
 * isSelected stays the asset's default and the state getters ask the store on every call.
 */
#include "velmora/skins/SkinData.h"

#include "corvane/systems/save/SaveManager.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "velmora/utilities/SaveKeys.h"

namespace velmora {

namespace {

// Matching is exact, so "hood" is rejected. Fail must not return, because no value follows it.
UnitSkinType ReadSkinType(const engine::JsonReader& r, const std::string& key) {
    const std::string name = r.String(key);
    if (name == "Simple")
        return UnitSkinType::Simple;
    if (name == "Hood")
        return UnitSkinType::Hood;
    if (name == "Penny")
        return UnitSkinType::Penny;
    r.Fail(key, "is \"" + name + "\"; the body models are \"Simple\", \"Hood\" and \"Penny\"");
}

std::shared_ptr<engine::Texture> ReadImage(const engine::JsonReader& r, const std::string& key,
                                           const std::filesystem::path& folder) {
    const std::string name = r.String(key);
    // An empty name would make folder / name point at the folder itself. Both slash kinds are
    // refused, so "art/red.png" fails here.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        r.Fail(key, "must name an image file next to the asset");
    const std::filesystem::path image = folder / name;
    if (!std::filesystem::is_regular_file(image))
        r.Fail(key, "names " + image.string() + ", which does not exist");
    // Only the header is read here: the pixels are decoded when a window first draws
    // them, so headless runs and the bots' skins never pay for it.
    auto texture = engine::Texture::Open(image.string());
    // Load writes through the result without checking it, so a null texture must stop here.
    if (!texture)
        r.Fail(key, "names " + image.string() + ", which is not a readable PNG");
    return texture;
}

}  // namespace

// Texture comes before preview here, and both have the same type, so swapped arguments still
// compile. The file path stays empty.
SkinData::SkinData(int id, velmora::UnitSkinData data, bool selected, float price, std::string name,
                   std::shared_ptr<engine::Texture> texture,
                   std::shared_ptr<engine::Texture> preview)
    : skinId(id),
      unitSkinData(data),
      isSelected(selected),
      skinPreview(std::move(preview)),
      skinTexture(std::move(texture)),
      skinPrice(price),
      skinName(std::move(name)) {}

SkinData SkinData::Load(const std::string& resourcePath) {
    const engine::JsonReader r = engine::Resources::Reader(resourcePath);
    SkinData s;
    s.file = engine::Resources::FileFor(resourcePath);
    s.skinName = s.file.stem().string();
    // Bounded, non-negative ids also keep the subtraction in CompareTo from overflowing.
    s.skinId = r.IntIn("skinId", 0, 1 << 20);
    const engine::JsonReader data = r.Object("unitSkinData");
    s.unitSkinData.SkinType = ReadSkinType(data, "skinType");
    s.unitSkinData.SkinIndex = data.IntIn("skinIndex", 0, 1 << 20);
    s.isSelected = r.Bool("isSelected");
    s.skinPrice = r.FloatIn("skinPrice", 0.0f, 1.0e9f);
    const auto folder = s.file.parent_path();
    // Textures stay sharp at their band edges: no mipmaps, which would blur bands into
    // each other.
    s.skinTexture = ReadImage(r, "skinTexture", folder);
    s.skinTexture->mipmaps = false;
    s.skinPreview = ReadImage(r, "skinPreview", folder);
    s.skinPreview->mipmaps = false;
    // Clamping keeps filtering at one edge from picking up texels of the opposite edge.
    s.skinPreview->wrap = engine::TextureWrap::Clamp;
    return s;
}

// The id is the only part that varies, so skins sharing an id share their saved state, and
// renumbering a skin loses it.
std::string SkinData::BoughtKey(int skinId) {
    return std::string(SaveKeys::SkinBought_) + std::to_string(skinId);
}

std::string SkinData::SelectedKey(int skinId) {
    return std::string(SaveKeys::SkinSelected) + std::to_string(skinId);
}

// With nothing saved, a skin selected by default also counts as bought.
bool SkinData::SkinBoughtState() const {
    return corvane::SaveManager::Load(BoughtKey(skinId), isSelected);
}

void SkinData::SetSkinBoughtState(bool bought) const {
    corvane::SaveManager::Save(BoughtKey(skinId), bought);
}

bool SkinData::SkinSelectionState() const {
    return corvane::SaveManager::Load(SelectedKey(skinId), isSelected);
}

// Changes this skin's key alone; deselecting the previous skin is up to the caller.
void SkinData::SetSkinSelectionState(bool selected) const {
    corvane::SaveManager::Save(SelectedKey(skinId), selected);
}

}  // namespace velmora
