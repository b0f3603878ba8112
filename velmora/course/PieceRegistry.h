#pragma once

#include <string_view>
#include <vector>

#include "velmora/course/PieceRecord.h"

namespace velmora {

// Every kind of course piece a level may place, in the order level authors are shown them.
// A new piece is its folder's record and builder plus one line in the list in
// PieceRegistry.cpp.
class PieceRegistry {
  public:
    static const std::vector<const PieceRecord*>& All();
    static const PieceRecord* Find(std::string_view prefab);

    // A further kind, for tests and tools; the record must outlive its time here. A name
    // already taken throws std::logic_error.
    static void Add(const PieceRecord& record);
    static void Remove(std::string_view prefab);

  private:
    static std::vector<const PieceRecord*>& List();
};

}  // namespace velmora
