#pragma once

#include "velmora/course/PieceRecord.h"

namespace velmora {

// The simple trampoline a level places on a roof: racers running over it are thrown on
// down the course.
class TrampolinePiece {
  public:
    static const PieceRecord& Record();
    static void Build(engine::Node& root, const LevelPiece& data);
};

}  // namespace velmora
