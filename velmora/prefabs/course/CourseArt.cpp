#include "velmora/prefabs/course/CourseArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "corvane/utilities/TriggerEnterListener.h"
#include "engine/core/Node.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "velmora/course/markings/ChevronScroll.h"

namespace velmora {

engine::Node* CourseArt::Shape(engine::Node& parent, const std::string& name,
                               std::shared_ptr<engine::Mesh> mesh, const engine::Material& material,
                               const glm::vec3& position, const glm::vec3& eulerDegrees) {
    engine::Node* n = parent.CreateChild(name);
    n->SetLocalPosition(position);
    n->SetLocalEulerAngles(eulerDegrees);
    n->AddComponent<engine::MeshRenderer>(std::move(mesh), material);
    return n;
}

engine::Node* CourseArt::Box(engine::Node& parent, const std::string& name, const glm::vec3& size,
                             const engine::Material& material, const glm::vec3& position,
                             const glm::vec3& eulerDegrees) {
    return Shape(parent, name, engine::Mesh::Box(size), material, position, eulerDegrees);
}

engine::Node* CourseArt::Static(engine::Node* node) {
    if (auto* r = node->GetComponent<engine::MeshRenderer>())
        r->SetStatic(true);
    return node;
}

engine::Material CourseArt::Lit(const engine::Color& c) {
    return engine::Material::Colored(c);
}
engine::Material CourseArt::Glow(const engine::Color& c) {
    engine::Material m = engine::Material::Colored(c);
    m.emission = c * 0.6f;
    return m;
}
engine::Material CourseArt::Textured(std::shared_ptr<engine::Texture> t, const glm::vec2& scale,
                                     const engine::Color& c) {
    engine::Material m = engine::Material::Textured(std::move(t), c);
    m.textureScale = scale;
    return m;
}

engine::ParticleSystem* CourseArt::Burst(engine::Node& parent, const std::string& name,
                                         const engine::Color& a, int count, const glm::vec3& at) {
    engine::Node* n = parent.CreateChild(name);
    n->SetLocalPosition(at);
    engine::ParticleSettings s;
    s.burstCount = count;
    s.duration = 0.6f;
    s.startSpeed = {3.0f, 6.0f};
    s.startSize = {0.15f, 0.3f};
    s.startLifetime = {0.4f, 0.8f};
    s.startColor = a;
    s.endColor = engine::Color(a.r, a.g, a.b, 0.0f);
    s.gravity = 0.6f;
    s.additive = true;
    return n->AddComponent<engine::ParticleSystem>(s);
}

// A layer name that is not known gives a negative index, which falls back to layer 0 instead of
// reaching the node.
void CourseArt::SetLayer(engine::Node& node, const std::string& layer) {
    const int index = engine::Layers::NameToLayer(layer);
    node.SetLayer(index < 0 ? 0 : index);
}

// The node stays at the parent's origin and the offset goes into the collider's centre. Callers
// can therefore add more boxes to the same node in the parent's coordinates, as the rooftop gates
// do.
corvane::TriggerEnterListener* CourseArt::Trigger(engine::Node& parent, const std::string& name,
                                                  const glm::vec3& size, const glm::vec3& center,
                                                  const std::string& tag,
                                                  const std::string& layer) {
    engine::Node* n = parent.CreateChild(name);
    n->SetTag(tag);
    SetLayer(*n, layer);
    auto* box = n->AddComponent<engine::BoxCollider>(size, center);
    box->SetIsTrigger(true);
    return n->AddComponent<corvane::TriggerEnterListener>();
}

engine::Node* CourseArt::Chevrons(engine::Node& parent, const glm::vec2& size, float y,
                                  const engine::Color& c) {
    // About one chevron a unit along the piece and one per 2.4 units across it.
    constexpr float kLength = 1.0f, kWidth = 2.4f;
    engine::Material m = Textured(
        ChevronMarks(),
        {std::max(1.0f, std::round(size.x / kWidth)), std::max(1.0f, std::round(size.y / kLength))},
        c);
    // Unlit, so they keep their full colour in the roof's shade.
    m.renderMode = engine::RenderMode::Transparent;
    m.lit = false;
    engine::Node* n =
        Shape(parent, "Chevrons", engine::Mesh::Plane(size.x, size.y), m, {0.0f, y, 0.0f});
    n->AddComponent<ChevronScroll>(
        ChevronScroll::Refs{.meshRenderer = n->GetComponent<engine::MeshRenderer>()});
    return n;
}

engine::Node* CourseArt::WarningBase(engine::Node& parent, const glm::vec2& size) {
    // Stripes about a third of a unit wide whatever the obstacle's size.
    // Still; a hit on its obstacle flashes it, and it is drawn on its own from then on.
    return Static(Box(parent, "Warning Band", {size.x, 0.04f, size.y},
                      Textured(WarningStripes(), {size.x / 1.5f, size.y / 1.5f}),
                      {0.0f, 0.03f, 0.0f}));
}

std::shared_ptr<engine::Texture> CourseArt::Facade() {
    static auto t = engine::Texture::Windows(128, 256, 4, 8, engine::Rgb(0x8C9BAB),
                                             engine::Rgb(0xFFE7A3), engine::Rgb(0x2C3E50), 0.3f, 7);
    return t;
}
std::shared_ptr<engine::Texture> CourseArt::Facade(const engine::Color& wall,
                                                   const engine::Color& lit,
                                                   const engine::Color& dark, float litShare) {
    if (wall == engine::Rgb(0x8C9BAB) && lit == engine::Rgb(0xFFE7A3) &&
        dark == engine::Rgb(0x2C3E50) && litShare == 0.3f)
        return Facade();
    struct Made {
        engine::Color wall, lit, dark;
        float litShare;
        std::shared_ptr<engine::Texture> texture;
    };
    // A level has a facade or two; a run of every level a couple of dozen at most.
    static std::vector<Made> made;
    for (const Made& m : made)
        if (m.wall == wall && m.lit == lit && m.dark == dark && m.litShare == litShare)
            return m.texture;
    made.push_back({wall, lit, dark, litShare,
                    engine::Texture::Windows(128, 256, 4, 8, wall, lit, dark, litShare, 7)});
    return made.back().texture;
}
std::shared_ptr<engine::Texture> CourseArt::RoofTiles() {
    static auto t = engine::Texture::Grid(128, 4, 0.04f, engine::Color(1.0f),
                                          engine::Color(0.82f, 0.84f, 0.88f, 1.0f));
    return t;
}
std::shared_ptr<engine::Texture> CourseArt::TrampolineStripes() {
    static auto t =
        engine::Texture::Stripes(64, 4, engine::Rgb(0x19C3FF), engine::Rgb(0xFFFFFF), false);
    return t;
}
std::shared_ptr<engine::Texture> CourseArt::HazardStripes() {
    static auto t =
        engine::Texture::DiagonalStripes(64, 6, engine::Rgb(0xFFC83D), engine::Rgb(0x222222));
    return t;
}
std::shared_ptr<engine::Texture> CourseArt::WarningStripes() {
    static auto t = engine::Texture::DiagonalStripes(64, 2, kWarning, engine::Rgb(0xFFFFFF));
    return t;
}
std::shared_ptr<engine::Texture> CourseArt::ChevronMarks() {
    // White so the material's colour tints it; a dark border reads on white stripes too.
    static auto t =
        engine::Texture::Chevrons(64, 1, engine::Rgb(0xFFFFFF), engine::Rgb(0x14202E), 0.5f);
    return t;
}
std::shared_ptr<engine::Texture> CourseArt::Crate() {
    static auto t = engine::Texture::Grid(64, 2, 0.12f, kWarningOrange, engine::Rgb(0x8A2412));
    return t;
}
std::shared_ptr<engine::Texture> CourseArt::Advert(int variant) {
    // Warning red and white, and hazard orange and black: a barrier, not a sign to admire.
    static auto a = engine::Texture::Stripes(64, 3, kWarning, engine::Rgb(0xFFFFFF), true);
    static auto b = engine::Texture::DiagonalStripes(64, 3, kWarningOrange, engine::Rgb(0x222222));
    return variant % 2 ? b : a;
}

}  // namespace velmora
