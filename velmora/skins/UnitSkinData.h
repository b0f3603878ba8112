#pragma once

#include "velmora/interfaces/UnitSkinType.h"

namespace velmora {

// What a racer wears: the body model and which skin of that model (its texture).
struct UnitSkinData {
    UnitSkinType SkinType = UnitSkinType::Simple;
    int SkinIndex = 0;

    bool Equals(const UnitSkinData& other) const {
        return SkinType == other.SkinType && SkinIndex == other.SkinIndex;
    }
    bool operator==(const UnitSkinData& other) const { return Equals(other); }
};

}  // namespace velmora
