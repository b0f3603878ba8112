#include "engine/physics/PhysicsSettings.h"

#include <algorithm>

#include "engine/core/Resources.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsBackend.h"

namespace engine {

PhysicsSettings PhysicsSettings::Read(const JsonReader& r) {
    PhysicsSettings s;
    s.gravity = r.Vec3("gravity", s.gravity);
    if (r.Has("layers")) {
        s.layers = r.StringArray("layers");
        if (s.layers.size() > static_cast<std::size_t>(Layers::kCount))
            r.Fail("layers", "has more than 32 names");
        // Empty names may repeat, since they only hold a number's place: "Default", "", "", "Car"
        // passes and puts "Car" at 3.
        for (std::size_t i = 0; i < s.layers.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (!s.layers[i].empty() && s.layers[i] == s.layers[j])
                    r.Fail("layers", "names \"" + s.layers[i] + "\" twice");
    }
    // Must follow the layers, as names are checked against them; with no "layers" key only
    // "Default" is accepted.
    if (r.Has("ignoreCollisions")) {
        s.ignoreCollisions.clear();
        const nlohmann::json& list = r.Raw()["ignoreCollisions"];
        if (!list.is_array())
            r.Fail("ignoreCollisions", "must be a list of layer-name pairs");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string field = "ignoreCollisions[" + std::to_string(i) + "]";
            const nlohmann::json& e = list[i];
            if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !e[1].is_string())
                r.Fail(field, "must be a pair of layer names");
            for (int k = 0; k < 2; ++k) {
                const std::string name = e[k].get<std::string>();
                // An unnamed slot would match an empty name, so that is refused separately.
                if (std::find(s.layers.begin(), s.layers.end(), name) == s.layers.end() ||
                    name.empty())
                    r.Fail(field, "names no layer \"" + name + "\"");
            }
            s.ignoreCollisions.emplace_back(e[0].get<std::string>(), e[1].get<std::string>());
        }
    }
    return s;
}

PhysicsSettings PhysicsSettings::Load() {
    if (!Resources::Exists(kResourcePath))
        return {};
    return Read(Resources::Reader(kResourcePath));
}

void PhysicsSettings::ApplyLayers() const {
    Layers::Reset();
    Layers::ClearNames();
    // The fields are public and may be filled without Read, so the limit is held here too.
    for (std::size_t i = 0; i < layers.size() && i < static_cast<std::size_t>(Layers::kCount); ++i)
        Layers::SetName(static_cast<int>(i), layers[i]);
    // Looks numbers up by name, so the names must already be set.
    for (const auto& [a, b] : ignoreCollisions)
        Layers::SetCollides(Layers::NameToLayer(a), Layers::NameToLayer(b), false);
}

void LoadPhysicsSettings(btDiscreteDynamicsWorld& world) {
    const PhysicsSettings settings = PhysicsSettings::Load();
    settings.ApplyLayers();
    world.setGravity(ToBt(settings.gravity));
}

}  // namespace engine
