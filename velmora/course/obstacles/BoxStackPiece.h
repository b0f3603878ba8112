#pragma once

#include "velmora/course/PieceRecord.h"

namespace velmora {

// A wall of crates, xLength wide and yLength high, that slows the racer who breaks it.
class BoxStackPiece {
  public:
    static const PieceRecord& Record();
    static void Build(engine::Node& root, const LevelPiece& data);
    // One crate, the template the stack's generator places.
    static void BuildBox(engine::Node& root);

    static constexpr const char* kBoxPrefab = "Box";
};

}  // namespace velmora
