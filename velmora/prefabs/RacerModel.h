#pragma once

#include "engine/render/Color.h"
#include "velmora/interfaces/UnitSkinType.h"

namespace engine {
class Node;
}

namespace velmora {

// The racer's figure, built from primitives on the part nodes the animator poses
// ("Pivot", "Body", "Head", "Arm L", "Arm R", "Leg L", "Leg R"). Each part carries one
// child per body variant ("Simple", "Hood", "Penny"); one variant shows at a time.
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

    // Builds the figure under model (the node that leans and carries the animator).
    static void Build(engine::Node& model, const Palette& palette);
    // Shows one body variant and hides the other two.
    static void ShowVariant(engine::Node& model, UnitSkinType variant);
    static const char* VariantName(UnitSkinType variant);
};

}  // namespace velmora
