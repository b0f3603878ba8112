#include "velmora/course/obstacles/BillboardPiece.h"

#include "corvane/utilities/TriggerEnterListener.h"
#include "engine/core/Node.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "velmora/course/obstacles/ObstacleBillboardCollisionDetector.h"
#include "velmora/prefabs/course/CourseArt.h"

namespace velmora {

using engine::Node;
using engine::Rgb;

const PieceRecord& BillboardPiece::Record() {
    static const PieceRecord record{
        .prefab = "Billboard",
        .keys = {},
        .footprint = PieceRecord::Solid({2.1f, 0.6f}),
        .build = &Build,
    };
    return record;
}

void BillboardPiece::Build(Node& root, const LevelPiece&) {
    root.SetName("Billboard");
    Node* pieces = root.CreateChild("Pieces");
    const float panelW = 4.2f, panelH = 2.2f, bottom = 0.6f;
    // Intact pieces keep clear of the roof and of each other: resting contacts between
    // pieces that cannot move yet would cost the physics step for nothing.
    auto piece = [&](const std::string& name, const glm::vec3& size, const glm::vec3& at,
                     const engine::Material& m) {
        Node* p = CourseArt::Box(*pieces, name, size, m, at);
        CourseArt::SetLayer(*p, "Ignore Unit");
        p->AddComponent<engine::BoxCollider>(size);
        auto* body = p->AddComponent<engine::Rigidbody>();
        body->SetMass(0.5f);
        body->SetIsKinematic(true);
    };
    for (float x : {-1.0f, 1.0f})
        piece(x < 0 ? "Leg Left" : "Leg Right", {0.18f, bottom - 0.3f, 0.18f},
              {x * panelW * 0.35f, bottom * 0.5f, 0.0f},
              CourseArt::Textured(CourseArt::HazardStripes(), {0.5f, 1.0f}));
    const int cols = 3, rows = 2;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const float cw = panelW / cols, rh = panelH / rows;
            engine::Material m = CourseArt::Textured(CourseArt::Advert(r + c), {0.5f, 0.5f});
            m.textureOffset = {static_cast<float>(c) / cols, static_cast<float>(r) / rows};
            piece("Panel " + std::to_string(r) + std::to_string(c), {cw - 0.15f, rh - 0.15f, 0.15f},
                  {-panelW * 0.5f + cw * (static_cast<float>(c) + 0.5f),
                   bottom + rh * (static_cast<float>(r) + 0.5f), 0.0f},
                  m);
        }
    CourseArt::WarningBase(root, {panelW + 0.4f, 1.2f});
    auto* trigger = CourseArt::Trigger(root, "Hit Trigger", {panelW, bottom + panelH, 1.2f},
                                       {0.0f, (bottom + panelH) * 0.5f, 0.0f}, "Untagged",
                                       CourseArt::kUnitTrigger);
    root.AddComponent<ObstacleBillboardCollisionDetector>(
        ObstacleRefs{.collidersContainer = pieces, .triggerEnterListener = trigger});
}

}  // namespace velmora
