#pragma once

#include "velmora/course/PieceRecord.h"

namespace velmora {

// A roof vent with one or two turning fans; a solid block to run around.
class VentPiece {
  public:
    static const PieceRecord& DoubleRecord();
    static const PieceRecord& SingleRecord();
    static void Build(engine::Node& root, const LevelPiece& data, bool twin);
};

}  // namespace velmora
