#include "velmora/course/obstacles/VentPiece.h"

#include "engine/core/Node.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "velmora/course/obstacles/ObstacleVent1.h"
#include "velmora/course/obstacles/ObstacleVent2.h"
#include "velmora/course/trampolines/GetTrampolineData.h"
#include "velmora/prefabs/course/CourseArt.h"

namespace velmora {

using engine::Node;
using engine::Rgb;

namespace {

// Seconds per full turn of a fan.
constexpr PieceKey Duration(const char* name) {
    return {.name = name, .min = 0.1f, .max = 60.0f, .fallback = 2.0f, .required = true};
}

}  // namespace

const PieceRecord& VentPiece::DoubleRecord() {
    static const PieceRecord record{
        .prefab = "Vent Double",
        .keys = {Duration("duration1"), Duration("duration2")},
        .footprint = PieceRecord::Solid({1.5f, 0.8f}),
        .build = [](Node& root, const LevelPiece& data) { Build(root, data, true); },
        .jumpedOver = true,
    };
    return record;
}

const PieceRecord& VentPiece::SingleRecord() {
    static const PieceRecord record{
        .prefab = "Vent Single",
        .keys = {Duration("duration1")},
        .footprint = PieceRecord::Solid({0.8f, 0.8f}),
        .build = [](Node& root, const LevelPiece& data) { Build(root, data, false); },
        .jumpedOver = true,
    };
    return record;
}

void VentPiece::Build(Node& root, const LevelPiece& data, bool twin) {
    root.SetName(twin ? DoubleRecord().prefab : SingleRecord().prefab);
    const glm::vec3 size(twin ? 3.0f : 1.6f, 1.0f, 1.6f);
    // Hazard-striped sides over a red and white band: a block to run around.
    CourseArt::WarningBase(root, {size.x + 0.6f, size.z + 0.6f});
    // The block stands still (its fans turn); a hit flashes it, drawn alone from then on.
    Node* body = CourseArt::Static(CourseArt::Box(
        root, "Body", size, CourseArt::Textured(CourseArt::HazardStripes(), {size.x / 1.2f, 1.0f}),
        {0.0f, size.y * 0.5f, 0.0f}));
    CourseArt::SetLayer(*body, "Obstacle");
    body->AddComponent<engine::BoxCollider>(size);
    body->AddComponent<GetTrampolineData>();
    CourseArt::Static(CourseArt::Box(root, "Grille", {size.x - 0.2f, 0.04f, size.z - 0.2f},
                                     CourseArt::Lit(Rgb(0x2C3E50)), {0.0f, size.y + 0.02f, 0.0f}));
    auto fan = [&](const std::string& name, float x) {
        Node* f = root.CreateChild(name);
        f->SetLocalPosition({x, size.y + 0.08f, 0.0f});
        for (int i = 0; i < 3; ++i)
            CourseArt::Box(*f, "Blade " + std::to_string(i), {1.3f, 0.04f, 0.22f},
                           CourseArt::Lit(Rgb(0xFF6A13)), {0.0f, 0.0f, 0.0f},
                           {0.0f, 60.0f * static_cast<float>(i), 0.0f});
        CourseArt::Shape(*f, "Hub", engine::Mesh::Cylinder(0.15f, 0.1f),
                         CourseArt::Lit(Rgb(0x222222)));
        return f;
    };
    if (twin) {
        Node* fan1 = fan("Fan 1", -0.75f);
        Node* fan2 = fan("Fan 2", 0.75f);
        auto* vent = root.AddComponent<ObstacleVent1>(
            ObstacleVent1::Refs{.vent1Transform = fan1, .vent2Transform = fan2});
        vent->duration1 = data.Number("duration1");
        vent->duration2 = data.Number("duration2");
    } else {
        auto* vent = root.AddComponent<ObstacleVent2>(
            ObstacleVent2::Refs{.vent1Transform = fan("Fan", 0.0f)});
        vent->duration1 = data.Number("duration1");
    }
}

}  // namespace velmora
