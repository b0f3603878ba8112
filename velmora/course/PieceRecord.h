#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "velmora/levels/LevelData.h"

namespace engine {
class JsonReader;
class Node;
}  // namespace engine

namespace velmora {

// One key a course piece takes in a level file besides "prefab", "position" and "yaw".
struct PieceKey {
    const char* name = "";
    bool whole = false;  // a whole number rather than any number
    float min = 0.0f;
    float max = 0.0f;
    float fallback = 0.0f;  // when left out; a required key's value in templates and tests
    bool required = false;  // the level file must give it
};

// What a piece is to a racer planning its way: something to steer round, a trampoline that
// throws it on, or a pad that speeds it up.
enum class PieceRole { Obstacle, Launch, Boost };

// One kind of course piece, declared once beside its component: the loader reads its keys
// by this table, the level checker asks it for solid ground, the scene builds it by it.
struct PieceRecord {
    // Half extents of the solid ground the piece takes around its centre along its own x
    // and z; none for pieces racers pass through.
    using Footprint = std::function<std::optional<glm::vec2>(const LevelPiece&)>;
    using Builder = std::function<void(engine::Node& root, const LevelPiece& data)>;

    std::string prefab;  // its name in a level file's "prefab" and as a template
    std::vector<PieceKey> keys;
    Footprint footprint;  // empty: no ground
    Builder build;
    PieceRole role = PieceRole::Obstacle;
    // Racers leap over it as they reach it, a jump as long as one off a roof's end.
    bool jumpedOver = false;

    // A footprint of fixed size.
    static Footprint Solid(glm::vec2 half);

    // A piece of this kind with every key at its fallback.
    LevelPiece Defaults() const;
    // Reads this kind's keys into piece.values; a missing required key or a value out of
    // range throws an engine::DataError naming the file and the field.
    void ReadValues(const engine::JsonReader& r, LevelPiece& piece) const;
    std::optional<glm::vec2> FootprintOf(const LevelPiece& piece) const;
    bool Accepts(const std::string& key) const;
};

}  // namespace velmora
