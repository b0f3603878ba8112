#include "velmora/course/obstacles/BoxStackPiece.h"

#include "corvane/utilities/TriggerEnterListener.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "velmora/course/obstacles/ObstacleBoxesCollisionDetector.h"
#include "velmora/course/obstacles/ObstacleBoxesGenerator.h"
#include "velmora/prefabs/course/CourseArt.h"
#include "velmora/utilities/Tags.h"

namespace velmora {

using engine::Node;
using engine::Rgb;

const PieceRecord& BoxStackPiece::Record() {
    static const PieceRecord record{
        .prefab = "Box Stack",
        .keys = {{.name = "xLength", .whole = true, .min = 1, .max = 6, .fallback = 3},
                 {.name = "yLength", .whole = true, .min = 1, .max = 4, .fallback = 2}},
        .footprint =
            [](const LevelPiece& piece) {
                return std::optional<glm::vec2>(
                    glm::vec2(static_cast<float>(piece.Whole("xLength")) * 0.5f, 0.6f));
            },
        .build = &Build,
        .jumpedOver = true,
    };
    return record;
}

void BoxStackPiece::BuildBox(Node& root) {
    root.SetName("Box");
    const glm::vec3 size(0.82f);
    root.AddComponent<engine::MeshRenderer>(engine::Mesh::Box(size),
                                            CourseArt::Textured(CourseArt::Crate(), {1.0f, 1.0f}));
    CourseArt::SetLayer(root, "Ignore Unit");
    root.AddComponent<engine::BoxCollider>(size);
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->SetMass(0.4f);
    body->SetIsKinematic(true);
}

void BoxStackPiece::Build(Node& root, const LevelPiece& data) {
    root.SetName("Box Stack");
    Node* boxes = root.CreateChild("Boxes");
    if (!engine::Prefabs::Has(kBoxPrefab))
        engine::Prefabs::Register(kBoxPrefab, [](Node& n) { BuildBox(n); });
    auto* generator = root.AddComponent<ObstacleBoxesGenerator>(
        ObstacleBoxesGenerator::Refs{.boxesContainer = boxes, .boxPrefab = kBoxPrefab});
    generator->boxSpace = 1.0f;
    generator->xLength = data.Whole("xLength");
    generator->yLength = data.Whole("yLength");
    generator->Generate();
    const float w = static_cast<float>(generator->xLength),
                h = static_cast<float>(generator->yLength);
    CourseArt::WarningBase(root, {w + 0.5f, 1.4f});
    auto* trigger = CourseArt::Trigger(root, "Hit Trigger", {w, h, 1.2f}, {0.0f, h * 0.5f, 0.0f},
                                       "Untagged", CourseArt::kUnitTrigger);
    auto* jump =
        CourseArt::Trigger(root, "Jump Trigger", {w + 1.0f, 1.5f, 2.0f}, {0.0f, h + 0.75f, 0.0f},
                           Tags::JumpObstacle, CourseArt::kUnitTrigger);
    root.AddComponent<ObstacleBoxesCollisionDetector>(
        ObstacleRefs{.collidersContainer = boxes, .triggerEnterListener = trigger},
        ObstacleBoxesCollisionDetector::Refs{.jumpColliderGameObject = &jump->GetNode()});
}

}  // namespace velmora
