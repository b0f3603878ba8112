#include "velmora/course/PieceRegistry.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "velmora/course/boosts/SpeedBoostPiece.h"
#include "velmora/course/obstacles/BillboardPiece.h"
#include "velmora/course/obstacles/BoxStackPiece.h"
#include "velmora/course/obstacles/VentPiece.h"
#include "velmora/course/trampolines/TrampolinePiece.h"

namespace velmora {

std::vector<const PieceRecord*>& PieceRegistry::List() {
    // One line a kind.
    // clang-format off
    static std::vector<const PieceRecord*> list = {
        &TrampolinePiece::Record(),
        &BillboardPiece::Record(),
        &BoxStackPiece::Record(),
        &VentPiece::DoubleRecord(),
        &VentPiece::SingleRecord(),
        &SpeedBoostPiece::Record(),
    };
    // clang-format on
    return list;
}

const std::vector<const PieceRecord*>& PieceRegistry::All() {
    return List();
}

const PieceRecord* PieceRegistry::Find(std::string_view prefab) {
    for (const PieceRecord* record : List())
        if (record->prefab == prefab)
            return record;
    return nullptr;
}

void PieceRegistry::Add(const PieceRecord& record) {
    if (Find(record.prefab))
        throw std::logic_error("a course piece named \"" + record.prefab + "\" exists already");
    List().push_back(&record);
}

void PieceRegistry::Remove(std::string_view prefab) {
    auto& list = List();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const PieceRecord* r) { return r->prefab == prefab; }),
               list.end());
}

}  // namespace velmora
