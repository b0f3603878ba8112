#pragma once

#include "engine/anim/RacerParts.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"

namespace animtest {

// A plain figure with every racer part: hips one unit up, limbs hanging from joints.
inline engine::Node* BuildModel(const char* name = "Model") {
    using P = engine::RacerParts;
    engine::Node* root = engine::CreateNode(name);
    engine::Node* pivot = root->CreateChild(std::string(P::kPivot));
    pivot->SetLocalPosition({0.0f, 1.0f, 0.0f});
    pivot->CreateChild(std::string(P::kBody))->SetLocalPosition({0.0f, 0.4f, 0.0f});
    pivot->CreateChild(std::string(P::kHead))->SetLocalPosition({0.0f, 0.9f, 0.0f});
    pivot->CreateChild(std::string(P::kArmLeft))->SetLocalPosition({-0.3f, 0.7f, 0.0f});
    pivot->CreateChild(std::string(P::kArmRight))->SetLocalPosition({0.3f, 0.7f, 0.0f});
    pivot->CreateChild(std::string(P::kLegLeft))->SetLocalPosition({-0.15f, 0.0f, 0.0f});
    pivot->CreateChild(std::string(P::kLegRight))->SetLocalPosition({0.15f, 0.0f, 0.0f});
    return root;
}

}  // namespace animtest
