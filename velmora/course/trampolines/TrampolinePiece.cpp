#include "velmora/course/trampolines/TrampolinePiece.h"

#include "corvane/utilities/TriggerEnterListener.h"
#include "engine/core/Node.h"
#include "velmora/course/trampolines/GetTrampolineData.h"
#include "velmora/course/trampolines/TrampolineController.h"
#include "velmora/course/trampolines/TrampolineVfxController.h"
#include "velmora/prefabs/course/CourseArt.h"
#include "velmora/utilities/Tags.h"

namespace velmora {

using engine::Node;
using engine::Rgb;

const PieceRecord& TrampolinePiece::Record() {
    static const PieceRecord record{
        .prefab = "Trampoline",
        .keys = {{.name = "jumpForceMultiply",
                  .min = 0.1f,
                  .max = 10.0f,
                  .fallback = 1.0f,
                  .required = true},
                 {.name = "upliftModifier",
                  .min = 0.0f,
                  .max = 10.0f,
                  .fallback = 1.0f,
                  .required = true}},
        .footprint = PieceRecord::Solid({4.2f, 1.7f}),
        .build = &Build,
        .role = PieceRole::Launch,
    };
    return record;
}

void TrampolinePiece::Build(Node& root, const LevelPiece& data) {
    root.SetName("Trampoline");
    // Wide enough that most racers running down the roof go through it.
    const glm::vec3 size(8.0f, 0.35f, 3.0f);
    Node* model = root.CreateChild("Model");
    // A glowing frame and surface under chevrons pointing on: a way on, not a wall.
    CourseArt::Box(*model, "Frame", {size.x + 0.4f, 0.25f, size.z + 0.4f},
                   CourseArt::Glow(CourseArt::kTrampoline), {0.0f, 0.12f, 0.0f});
    engine::Material surface = CourseArt::Textured(CourseArt::TrampolineStripes(), {4.0f, 1.0f});
    surface.emission = CourseArt::kTrampoline * 0.25f;
    CourseArt::Box(*model, "Surface", {size.x, 0.1f, size.z}, surface, {0.0f, 0.3f, 0.0f});
    CourseArt::Chevrons(*model, {size.x - 0.6f, size.z - 0.4f}, 0.37f, CourseArt::kChevron);
    CourseArt::Box(*model, "Lip", {size.x + 0.4f, 0.2f, 0.3f}, CourseArt::Glow(CourseArt::kAccent),
                   {0.0f, 0.3f, -size.z * 0.5f - 0.1f});
    // Tall enough that a racer hopping on at the lip still passes through it.
    auto* trigger =
        CourseArt::Trigger(root, "Launch Trigger", {size.x, 3.5f, size.z}, {0.0f, 1.75f, 0.0f},
                           Tags::Trampoline, CourseArt::kUnitTrigger);
    trigger->GetNode().AddComponent<GetTrampolineData>();
    auto* front = CourseArt::Trigger(root, "Front", {size.x, 1.2f, 0.4f},
                                     {0.0f, 0.6f, -size.z * 0.5f - 0.3f}, "Untagged", "Obstacle");
    front->GetNode().AddComponent<GetTrampolineData>();
    auto* hit =
        CourseArt::Burst(root, "Hit Effect", CourseArt::kTrampoline, 24, {0.0f, 0.4f, 0.0f});

    root.AddComponent<TrampolineVfxController>(
        TrampolineVfxController::Refs{.modelTransform = model, .hitVfx = hit});
    auto* t = root.AddComponent<TrampolineController>(
        TrampolineController::Refs{.triggerEnterListener = trigger});
    t->trampolineType = TrampolineType::Simple;
    t->jumpForceMultiply = data.Number("jumpForceMultiply");
    t->upliftModifier = data.Number("upliftModifier");
}

}  // namespace velmora
