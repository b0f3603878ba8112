#include "velmora/course/PieceRecord.h"

#include <algorithm>

#include "engine/core/JsonReader.h"

namespace velmora {

PieceRecord::Footprint PieceRecord::Solid(glm::vec2 half) {
    return [half](const LevelPiece&) { return std::optional<glm::vec2>(half); };
}

LevelPiece PieceRecord::Defaults() const {
    LevelPiece piece;
    piece.record = this;
    for (const PieceKey& key : keys)
        piece.values[key.name] = key.fallback;
    return piece;
}

void PieceRecord::ReadValues(const engine::JsonReader& r, LevelPiece& piece) const {
    for (const PieceKey& key : keys) {
        float value = key.fallback;
        if (key.required || r.Has(key.name))
            value = key.whole ? static_cast<float>(r.IntIn(key.name, static_cast<int>(key.min),
                                                           static_cast<int>(key.max)))
                              : r.FloatIn(key.name, key.min, key.max);
        piece.values[key.name] = value;
    }
}

std::optional<glm::vec2> PieceRecord::FootprintOf(const LevelPiece& piece) const {
    return footprint ? footprint(piece) : std::nullopt;
}

bool PieceRecord::Accepts(const std::string& key) const {
    if (key == "prefab" || key == "position" || key == "yaw")
        return true;
    return std::any_of(keys.begin(), keys.end(), [&](const PieceKey& k) { return key == k.name; });
}

}  // namespace velmora
