#include "velmora/prefabs/RacerModel.h"

#include <memory>

#include "engine/core/Node.h"
#include "engine/render/MeshRenderer.h"

namespace velmora {

namespace {

using engine::Color;
using engine::Mesh;
using engine::Node;

void Part(Node& parent, const char* name, std::shared_ptr<Mesh> mesh, const Color& color,
          const glm::vec3& position, const glm::vec3& euler = glm::vec3(0.0f)) {
    Node* n = parent.CreateChild(name);
    n->SetLocalPosition(position);
    n->SetLocalEulerAngles(euler);
    n->AddComponent<engine::MeshRenderer>(std::move(mesh), engine::Material::Colored(color));
}

struct Variants {
    Node* simple;
    Node* hood;
    Node* penny;
};

Variants VariantNodes(Node& part) {
    return {part.CreateChild("Simple"), part.CreateChild("Hood"), part.CreateChild("Penny")};
}

}  // namespace

RacerModel::Palette RacerModel::PlayerPalette() {
    return {engine::Rgb(0xFF7A1A), engine::Rgb(0x2B3A67), engine::Rgb(0xF2C9A0),
            engine::Rgb(0xFFE14D)};
}

RacerModel::Palette RacerModel::BotPalette() {
    return {engine::Rgb(0x3FA7F5), engine::Rgb(0x3B3B4F), engine::Rgb(0xE0B38C),
            engine::Rgb(0xFFFFFF)};
}

const char* RacerModel::VariantName(UnitSkinType variant) {
    switch (variant) {
        case UnitSkinType::Hood:
            return "Hood";
        case UnitSkinType::Penny:
            return "Penny";
        case UnitSkinType::Simple:
            break;
    }
    return "Simple";
}

void RacerModel::Build(Node& model, const Palette& c) {
    // Hips 0.75 above the feet: the animator measures its offsets in this height.
    Node* pivot = model.CreateChild("Pivot");
    pivot->SetLocalPosition(glm::vec3(0.0f, 0.75f, 0.0f));
    Node* body = pivot->CreateChild("Body");
    Node* head = body->CreateChild("Head");
    head->SetLocalPosition(glm::vec3(0.0f, 0.72f, 0.0f));
    Node* armL = body->CreateChild("Arm L");
    armL->SetLocalPosition(glm::vec3(-0.3f, 0.5f, 0.0f));
    Node* armR = body->CreateChild("Arm R");
    armR->SetLocalPosition(glm::vec3(0.3f, 0.5f, 0.0f));
    Node* legL = pivot->CreateChild("Leg L");
    legL->SetLocalPosition(glm::vec3(-0.13f, 0.0f, 0.0f));
    Node* legR = pivot->CreateChild("Leg R");
    legR->SetLocalPosition(glm::vec3(0.13f, 0.0f, 0.0f));

    const auto torso = Mesh::Capsule(0.24f, 0.7f);
    const auto headBall = Mesh::Sphere(0.2f);
    const auto eye = Mesh::Sphere(0.035f, 8, 6);
    const auto limb = Mesh::Capsule(0.075f, 0.55f);
    const auto shoe = Mesh::Box(glm::vec3(0.14f, 0.08f, 0.24f));
    const Color eyeColor = engine::Rgb(0x1A1A1A);

    // Simple: a plain tee and shorts, bare head.
    {
        Variants b = VariantNodes(*body), h = VariantNodes(*head);
        Part(*b.simple, "Torso", torso, c.main, glm::vec3(0.0f, 0.3f, 0.0f));
        Part(*b.simple, "Stripe", Mesh::Box(glm::vec3(0.5f, 0.08f, 0.5f)), c.accent,
             glm::vec3(0.0f, 0.35f, 0.0f));
        Part(*h.simple, "Face", headBall, c.skin, glm::vec3(0.0f));
        Part(*h.simple, "Eye L", eye, eyeColor, glm::vec3(-0.07f, 0.04f, 0.18f));
        Part(*h.simple, "Eye R", eye, eyeColor, glm::vec3(0.07f, 0.04f, 0.18f));
        Part(*h.simple, "Hair", Mesh::Sphere(0.205f, 16, 8), c.second,
             glm::vec3(0.0f, 0.06f, -0.03f));

        // Hood: a roomy hoodie with the hood up and a front pocket.
        Part(*b.hood, "Torso", Mesh::Capsule(0.28f, 0.78f), c.main, glm::vec3(0.0f, 0.3f, 0.0f));
        Part(*b.hood, "Pocket", Mesh::Box(glm::vec3(0.32f, 0.14f, 0.06f)), c.accent,
             glm::vec3(0.0f, 0.16f, 0.26f));
        Part(*h.hood, "Face", headBall, c.skin, glm::vec3(0.0f));
        Part(*h.hood, "Eye L", eye, eyeColor, glm::vec3(-0.07f, 0.02f, 0.18f));
        Part(*h.hood, "Eye R", eye, eyeColor, glm::vec3(0.07f, 0.02f, 0.18f));
        Part(*h.hood, "Hood", Mesh::Sphere(0.26f, 20, 12), c.main, glm::vec3(0.0f, 0.04f, -0.07f));
        Part(*h.hood, "Lining", Mesh::Torus(0.2f, 0.04f), c.accent, glm::vec3(0.0f, 0.0f, 0.1f),
             glm::vec3(90.0f, 0.0f, 0.0f));

        // Penny: a flared dress and a round flat cap with a brim.
        Part(*b.penny, "Torso", Mesh::Cylinder(0.34f, 0.62f, 20, 0.18f), c.main,
             glm::vec3(0.0f, 0.22f, 0.0f));
        Part(*b.penny, "Belt", Mesh::Cylinder(0.2f, 0.06f), c.accent, glm::vec3(0.0f, 0.5f, 0.0f));
        Part(*h.penny, "Face", headBall, c.skin, glm::vec3(0.0f));
        Part(*h.penny, "Eye L", eye, eyeColor, glm::vec3(-0.07f, 0.04f, 0.18f));
        Part(*h.penny, "Eye R", eye, eyeColor, glm::vec3(0.07f, 0.04f, 0.18f));
        Part(*h.penny, "Cap", Mesh::Cylinder(0.21f, 0.12f), c.accent, glm::vec3(0.0f, 0.15f, 0.0f));
        Part(*h.penny, "Brim", Mesh::Cylinder(0.3f, 0.03f), c.accent, glm::vec3(0.0f, 0.1f, 0.05f));
    }

    // Limbs hang from their joints; sleeves and trousers change with the variant.
    for (Node* arm : {armL, armR}) {
        Variants v = VariantNodes(*arm);
        Part(*v.simple, "Arm", limb, c.skin, glm::vec3(0.0f, -0.25f, 0.0f));
        Part(*v.hood, "Sleeve", Mesh::Capsule(0.09f, 0.58f), c.main, glm::vec3(0.0f, -0.26f, 0.0f));
        Part(*v.penny, "Arm", limb, c.skin, glm::vec3(0.0f, -0.25f, 0.0f));
    }
    for (Node* leg : {legL, legR}) {
        Variants v = VariantNodes(*leg);
        for (Node* variant : {v.simple, v.hood, v.penny}) {
            const bool bareLeg = variant == v.penny;
            Part(*variant, "Leg", limb, bareLeg ? c.skin : c.second, glm::vec3(0.0f, -0.33f, 0.0f));
            Part(*variant, "Shoe", shoe, bareLeg ? c.accent : c.second,
                 glm::vec3(0.0f, -0.71f, 0.05f));
        }
    }
}

void RacerModel::ShowVariant(Node& model, UnitSkinType variant) {
    const std::string shown = VariantName(variant);
    auto visit = [&](auto& self, Node& n) -> void {
        for (std::size_t i = 0; i < n.ChildCount(); ++i) {
            Node& child = *n.Child(i);
            const std::string& name = child.Name();
            if (name == "Simple" || name == "Hood" || name == "Penny")
                child.SetActive(name == shown);
            else
                self(self, child);
        }
    };
    visit(visit, model);
}

}  // namespace velmora
