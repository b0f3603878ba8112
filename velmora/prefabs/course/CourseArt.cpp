#include "velmora/prefabs/course/CourseArt.h"

#include <vector>

#include "corvane/utilities/TriggerEnterListener.h"
#include "engine/core/Node.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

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

void CourseArt::SetLayer(engine::Node& node, const std::string& layer) {
    const int index = engine::Layers::NameToLayer(layer);
    node.SetLayer(index < 0 ? 0 : index);
}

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
std::shared_ptr<engine::Texture> CourseArt::Crate() {
    static auto t =
        engine::Texture::Grid(64, 2, 0.12f, engine::Rgb(0xC98B4B), engine::Rgb(0x7A4E25));
    return t;
}
std::shared_ptr<engine::Texture> CourseArt::Advert(int variant) {
    static auto a =
        engine::Texture::Stripes(64, 3, engine::Rgb(0xFF3D7F), engine::Rgb(0xFFFFFF), true);
    static auto b = engine::Texture::Checker(64, 4, engine::Rgb(0x7B61FF), engine::Rgb(0xFFD23F));
    return variant % 2 ? b : a;
}

}  // namespace velmora
