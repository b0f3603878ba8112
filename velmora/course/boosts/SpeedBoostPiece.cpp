#include "velmora/course/boosts/SpeedBoostPiece.h"

#include "corvane/utilities/TriggerEnterListener.h"
#include "engine/core/Node.h"
#include "engine/render/Mesh.h"
#include "velmora/course/boosts/SpeedBoostAnimationsController.h"
#include "velmora/course/boosts/SpeedBoostController.h"
#include "velmora/prefabs/course/CourseArt.h"

namespace velmora {

using engine::Node;
using engine::Rgb;

// Speed boosts float and let racers through, so they take no ground.
const PieceRecord& SpeedBoostPiece::Record() {
    static const PieceRecord record{
        .prefab = "Speed Boost",
        .keys = {},
        .footprint = {},
        .build = &Build,
        .role = PieceRole::Boost,
    };
    return record;
}

void SpeedBoostPiece::Build(Node& root, const LevelPiece& data) {
    root.SetName("Speed Boost");
    Node* model = root.CreateChild("Model");
    for (int i = 0; i < 2; ++i) {
        const float z = -0.35f + 0.6f * static_cast<float>(i);
        for (float side : {-1.0f, 1.0f})
            CourseArt::Box(*model, "Chevron", {0.9f, 0.18f, 0.28f},
                           CourseArt::Glow(CourseArt::kBoost), {side * 0.3f, 0.0f, z},
                           {0.0f, side * 40.0f, 0.0f});
    }
    engine::Material halo = CourseArt::Glow(Rgb(0x3DFF8C, 0.35f));
    halo.lit = false;
    CourseArt::Shape(*model, "Halo", engine::Mesh::Cylinder(1.0f, 0.05f), halo,
                     {0.0f, -0.15f, 0.0f});
    // The floating model turns; chevrons on the roof under it keep pointing on down the
    // course, and go with the pad when it is taken.
    CourseArt::Chevrons(root, {2.2f, 3.2f}, 0.06f - data.position.y, CourseArt::kBoost);
    auto* trigger = CourseArt::Trigger(root, "Boost Trigger", {2.6f, 2.4f, 2.0f},
                                       {0.0f, 0.0f, 0.0f}, "Untagged", CourseArt::kUnitTrigger);
    root.AddComponent<SpeedBoostAnimationsController>(
        SpeedBoostAnimationsController::Refs{.modelTransform = model});
    root.AddComponent<SpeedBoostController>(BoostBase::Refs{.triggerEnterListener = trigger});
}

}  // namespace velmora
