/*
 * Keeps one process-wide table of layer names and a 32-row collision matrix, where bit b of row a
 * says whether layers a and b collide. Lookups and changes reach it through one accessor that
 * fills it on first use. Layer numbers outside the range are ignored by the setters and count as
 * colliding in the collision queries.
 */
#include "engine/physics/Layers.h"

namespace engine {

namespace {
const std::string kEmpty;
}

Layers::State& Layers::Get() {
    static State state = [] {
        State s;
        s.matrix.fill(0xffffffffu);
        return s;
    }();
    static bool named = false;
    if (!named) {
        // Set before Reset, which calls back into Get; otherwise the two would recurse without
        // end.
        named = true;
        Reset();
    }
    return state;
}

void Layers::Reset() {
    State& s = Get();
    s.names = {};
    s.matrix.fill(0xffffffffu);
    // Layer 0 is the only built-in name; a game names the others in its physics settings.
    s.names[0] = "Default";
}

void Layers::ClearNames() {
    Get().names = {};
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount)
        Get().names[layer] = std::move(name);
}

int Layers::NameToLayer(std::string_view name) {
    if (name.empty())
        return -1;
    const State& s = Get();
    // If two layers share a name, the lower one wins.
    for (int i = 0; i < kCount; ++i)
        if (s.names[i] == name)
            return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    return layer >= 0 && layer < kCount ? Get().names[layer] : kEmpty;
}

bool Layers::Collides(int a, int b) {
    if (a < 0 || a >= kCount || b < 0 || b >= kCount)
        return true;
    return (Get().matrix[a] & (1u << b)) != 0;
}

void Layers::SetCollides(int a, int b, bool collides) {
    if (a < 0 || a >= kCount || b < 0 || b >= kCount)
        return;
    State& s = Get();
    if (collides) {
        // Both rows change so that the matrix stays symmetric: for layers 3 and 5, bit 5 of row 3
        // and bit 3 of row 5.
        s.matrix[a] |= 1u << b;
        s.matrix[b] |= 1u << a;
    } else {
        s.matrix[a] &= ~(1u << b);
        s.matrix[b] &= ~(1u << a);
    }
}

LayerMask Layers::CollisionMask(int layer) {
    if (layer < 0 || layer >= kCount)
        return LayerMask::Everything();
    return {Get().matrix[layer]};
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m;
    for (std::string_view n : names)
        m = m | Of(Layers::NameToLayer(n));
    return m;
}

}  // namespace engine
