#pragma once

#include "velmora/course/PieceRecord.h"

namespace velmora {

// A floating pad of chevrons that speeds up the first racer through it.
class SpeedBoostPiece {
  public:
    static const PieceRecord& Record();
    static void Build(engine::Node& root, const LevelPiece& data);
};

}  // namespace velmora
