#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of physics layers, one bit per layer.
struct LayerMask {
    std::uint32_t value = 0;

    static constexpr LayerMask Everything() { return {0xffffffffu}; }
    static constexpr LayerMask Nothing() { return {0u}; }
    static constexpr LayerMask Of(int layer) {
        return {layer >= 0 && layer < 32 ? (1u << layer) : 0u};
    }
    // Mask of the named layers; unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0;
    }
    constexpr LayerMask operator|(LayerMask o) const { return {value | o.value}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

// The named physics layers and which pairs of them collide. The names and the matrix
// come from the physics settings asset; every pair collides unless the asset says not.
class Layers {
  public:
    static constexpr int kCount = 32;

    // -1 for a name that is not a layer.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer.
    static const std::string& LayerToName(int layer);

    static bool Collides(int a, int b);
    static void SetCollides(int a, int b, bool collides);
    // The layers that a collider on this layer collides with.
    static LayerMask CollisionMask(int layer);

    // Back to "Default" on layer 0, the others unnamed, every pair colliding.
    static void Reset();
    static void ClearNames();
    static void SetName(int layer, std::string name);

  private:
    struct State {
        std::array<std::string, kCount> names;
        std::array<std::uint32_t, kCount> matrix;
    };
    static State& Get();
};

}  // namespace engine
