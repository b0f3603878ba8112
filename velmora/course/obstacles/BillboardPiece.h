#pragma once

#include "velmora/course/PieceRecord.h"

namespace velmora {

// A billboard on two legs that a racer breaks through, knocking its pieces flying.
class BillboardPiece {
  public:
    static const PieceRecord& Record();
    static void Build(engine::Node& root, const LevelPiece& data);
};

}  // namespace velmora
