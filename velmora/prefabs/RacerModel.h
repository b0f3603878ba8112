#pragma once

#include <vector>

#include "engine/render/Color.h"
#include "velmora/interfaces/UnitSkinType.h"

namespace engine {
class MeshRenderer;
class Node;
}  // namespace engine

namespace velmora {

// The racer's figure, built from primitives on the part nodes the animator poses
// ("Pivot", "Body", "Head", "Arm L", "Arm R", "Leg L", "Leg R"). Each part carries one
// child per body variant ("Simple", "Hood", "Penny"); one variant shows at a time.
//
// A skin texture holds four bands, top to bottom: main cloth, second cloth (trousers,
// shoes, hair), accent (trims) and skin tone. Each part samples its band, so one texture
// dresses the whole figure; until a texture is put on, parts show the palette's colours.
class RacerModel {
  public:
    struct Palette {
        engine::Color main;    // shirt / hoodie / dress
        engine::Color second;  // trousers and shoes
        engine::Color skin;
        engine::Color accent;  // hood lining, cap, trims
    };
    static Palette PlayerPalette();
    static Palette BotPalette();

    enum class Band { Main = 0, Second = 1, Accent = 2, Skin = 3 };

    // The nodes of one body variant across the part nodes, and its renderers that take
    // the skin texture.
    struct Variant {
        UnitSkinType type = UnitSkinType::Simple;
        std::vector<engine::Node*> meshObjects;
        std::vector<engine::MeshRenderer*> renderers;
    };

    // Builds the figure under model (the node that leans and carries the animator); one
    // entry per body variant, in UnitSkinType order.
    static std::vector<Variant> Build(engine::Node& model, const Palette& palette);
    // Shows one body variant and hides the other two.
    static void ShowVariant(engine::Node& model, UnitSkinType variant);
    static const char* VariantName(UnitSkinType variant);

    static constexpr int kTextureSize = 128;
};

}  // namespace velmora
