#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClips.h"
#include "engine/anim/Rig.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"

namespace animtest {

// A small figure of the tests' own: a pivot carrying a body and two arms.
enum Part : std::size_t { Pivot, Body, ArmLeft, ArmRight };

inline const std::shared_ptr<const engine::Rig>& TestRig() {
    static const auto rig = std::make_shared<const engine::Rig>(
        std::vector<std::string>{"Pivot", "Body", "Arm L", "Arm R"});
    return rig;
}

// Clips for controllers to name: "Still" and "Sway" over the test rig hold the rest pose;
// "Elsewhere" lifts the root of a rig of other parts ("Wheel") by half a unit.
inline void RegisterTestClips() {
    static const bool done = [] {
        for (const char* name : {"Still", "Sway"})
            engine::AnimationClips::Register(
                engine::AnimationClip(name, 1.0f, true, nullptr, TestRig()));
        engine::AnimationClips::Register(engine::AnimationClip(
            "Elsewhere", 1.0f, true, [](float, float, engine::Pose& p) { p[0].position.y = 0.5f; },
            std::make_shared<const engine::Rig>(std::vector<std::string>{"Wheel"})));
        return true;
    }();
    (void)done;
}

// Hips one unit up, arms hanging from their joints.
inline engine::Node* BuildModel(const char* name = "Model") {
    engine::Node* root = engine::CreateNode(name);
    engine::Node* pivot = root->CreateChild("Pivot");
    pivot->SetLocalPosition({0.0f, 1.0f, 0.0f});
    pivot->CreateChild("Body")->SetLocalPosition({0.0f, 0.4f, 0.0f});
    pivot->CreateChild("Arm L")->SetLocalPosition({-0.3f, 0.7f, 0.0f});
    pivot->CreateChild("Arm R")->SetLocalPosition({0.3f, 0.7f, 0.0f});
    return root;
}

}  // namespace animtest
