#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Color.h"
#include "engine/render/Material.h"

namespace engine {
class Mesh;
class MeshRenderer;
class Node;
class ParticleSystem;
class Texture;
}  // namespace engine
namespace corvane {
class TriggerEnterListener;
}

namespace velmora {

// Building blocks of the course templates: painted shapes, solid and trigger volumes,
// and the palette, so every piece reads the same at phone size.
class CourseArt {
  public:
    // Palette.
    static constexpr engine::Color kRoof = engine::Rgb(0x5C6B7A);
    static constexpr engine::Color kRoofEdge = engine::Rgb(0xE8ECF0);
    static constexpr engine::Color kStartRoof = engine::Rgb(0x2F80ED);
    static constexpr engine::Color kFinishRoof = engine::Rgb(0x3A4A5C);
    static constexpr engine::Color kAccent = engine::Rgb(0xFFC83D);
    static constexpr engine::Color kHoop = engine::Rgb(0xFF6A13);
    static constexpr engine::Color kTrampoline = engine::Rgb(0x19C3FF);
    static constexpr engine::Color kBoost = engine::Rgb(0x3DFF8C);
    static constexpr engine::Color kRespawn = engine::Rgb(0x7CF2FF);
    // Helpful pieces glow in friendly colours; obstacles wear warning red and orange.
    static constexpr engine::Color kChevron = engine::Rgb(0xFFE14D);
    static constexpr engine::Color kWarning = engine::Rgb(0xE8322B);
    static constexpr engine::Color kWarningOrange = engine::Rgb(0xFF7A1A);

    // The layer of volumes only racers set off: loose pieces and balls pass them by.
    static constexpr const char* kUnitTrigger = "Unit Trigger";

    // Materials: plain lit colour, lit colour that glows a little, tiled texture.
    static engine::Material Lit(const engine::Color& c);
    static engine::Material Glow(const engine::Color& c);
    static engine::Material Textured(std::shared_ptr<engine::Texture> t, const glm::vec2& scale,
                                     const engine::Color& c = engine::Color(1.0f));
    // A child particle burst of `count` additive sparks in colour a, fading out.
    static engine::ParticleSystem* Burst(engine::Node& parent, const std::string& name,
                                         const engine::Color& a, int count, const glm::vec3& at);

    // A child drawing mesh with material, at a local pose.
    static engine::Node* Shape(engine::Node& parent, const std::string& name,
                               std::shared_ptr<engine::Mesh> mesh, const engine::Material& material,
                               const glm::vec3& position = glm::vec3(0.0f),
                               const glm::vec3& eulerDegrees = glm::vec3(0.0f));
    static engine::Node* Box(engine::Node& parent, const std::string& name, const glm::vec3& size,
                             const engine::Material& material,
                             const glm::vec3& position = glm::vec3(0.0f),
                             const glm::vec3& eulerDegrees = glm::vec3(0.0f));
    // Marks the node's renderer as never moving or changing (engine::StaticBatch merges
    // it with its neighbours for drawing); returns the node.
    static engine::Node* Static(engine::Node* node);

    // A child trigger volume with its enter relay; tag and layer name as given.
    static corvane::TriggerEnterListener* Trigger(engine::Node& parent, const std::string& name,
                                                  const glm::vec3& size, const glm::vec3& center,
                                                  const std::string& tag = "Untagged",
                                                  const std::string& layer = "Default");
    static void SetLayer(engine::Node& node, const std::string& layer);

    // "Run over me": glowing chevrons of colour c painted over a helpful piece's top, a
    // plane of size (x, z) at height y facing up, sliding on down the course (+z) while the
    // game draws. Drawing only: no collider.
    static engine::Node* Chevrons(engine::Node& parent, const glm::vec2& size, float y,
                                  const engine::Color& c);
    // "Keep off": a red and white band on the roof under an obstacle, size (x, z) around
    // its centre. Drawing only: no collider.
    static engine::Node* WarningBase(engine::Node& parent, const glm::vec2& size);

    // Shared textures, made once per run.
    static std::shared_ptr<engine::Texture> Facade();
    // A facade in other colours: made once per set of colours and kept for the run.
    static std::shared_ptr<engine::Texture> Facade(const engine::Color& wall,
                                                   const engine::Color& lit,
                                                   const engine::Color& dark, float litShare);
    static std::shared_ptr<engine::Texture> RoofTiles();
    static std::shared_ptr<engine::Texture> TrampolineStripes();
    static std::shared_ptr<engine::Texture> HazardStripes();
    static std::shared_ptr<engine::Texture> WarningStripes();
    static std::shared_ptr<engine::Texture> ChevronMarks();
    static std::shared_ptr<engine::Texture> Crate();
    static std::shared_ptr<engine::Texture> Advert(int variant);
};

}  // namespace velmora
