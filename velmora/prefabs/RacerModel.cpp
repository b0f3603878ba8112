/*
 * Builds the racer's figure and switches between its three bodies. Build makes the joint nodes,
 * hangs one child per variant under each, and fills those children with meshes through Builder,
 * which also records what belongs to which variant. The returned lists let a skin component reach
 * the renderers, while ShowVariant works from node names alone. Names, enum values and array slots
 * therefore have to stay in step.
 */
#include "velmora/prefabs/RacerModel.h"

#include <array>
#include <memory>

#include "engine/core/Node.h"
#include "engine/render/MeshRenderer.h"

namespace velmora {

namespace {

using engine::Color;
using engine::Mesh;
using engine::Node;
using Band = RacerModel::Band;

// Must match the number of Band values and the layout of the skin textures.
constexpr int kBands = 4;

// Samples one band of the skin texture, a texel inside its edges so that filtering never
// mixes in the next band.
engine::Material BandMaterial(Band band, const Color& fallback) {
    // Example for Main, band 0: fromBottom is 3, so v starts at 0.75 + 1/128 = 0.7578 and spans
    // 0.25 - 2/128 = 0.2344, ending at 0.9922, one texel below the image's top edge.
    engine::Material m = engine::Material::Colored(fallback);
    const float texel = 1.0f / static_cast<float>(RacerModel::kTextureSize);
    const float height = 1.0f / kBands;
    // Bands are counted from the image's top; v grows upwards.
    const int fromBottom = kBands - 1 - static_cast<int>(band);
    m.textureScale = {1.0f, height - 2.0f * texel};
    m.textureOffset = {0.0f, static_cast<float>(fromBottom) * height + texel};
    return m;
}

// Holds references to the palette and to the list being filled, so both must outlive it. The list
// must already have its three entries, because the methods index it without a check.
struct Builder {
    const RacerModel::Palette& c;
    std::vector<RacerModel::Variant>& variants;

    // Skin leaves the switch and shares the final return, so a value outside the enum would also
    // get the skin colour.
    Color ColorOf(Band band) const {
        switch (band) {
            case Band::Main:
                return c.main;
            case Band::Second:
                return c.second;
            case Band::Accent:
                return c.accent;
            case Band::Skin:
                break;
        }
        return c.skin;
    }

    // A part of one variant that wears the skin.
    void Part(Node& parent, UnitSkinType type, const char* name, std::shared_ptr<Mesh> mesh,
              Band band, const glm::vec3& position, const glm::vec3& euler = glm::vec3(0.0f),
              const glm::vec3& scale = glm::vec3(1.0f)) {
        Node* n = parent.CreateChild(name);
        n->SetLocalPosition(position);
        n->SetLocalEulerAngles(euler);
        n->SetLocalScale(scale);
        // The mesh pointer came in by value, so moving it here leaves the caller's shared copy
        // usable for the next part.
        auto* r = n->AddComponent<engine::MeshRenderer>(std::move(mesh),
                                                        BandMaterial(band, ColorOf(band)));
        // Being in this list is what lets a skin texture reach the part.
        variants[static_cast<std::size_t>(type)].renderers.push_back(r);
    }

    // A part that keeps its own colour (eyes).
    static void Plain(Node& parent, const char* name, std::shared_ptr<Mesh> mesh,
                      const Color& color, const glm::vec3& position) {
        // Not recorded in variants, so putting on a skin leaves the eyes as they are. They still
        // show and hide with the variant node they hang under.
        Node* n = parent.CreateChild(name);
        n->SetLocalPosition(position);
        n->AddComponent<engine::MeshRenderer>(std::move(mesh), engine::Material::Colored(color));
    }

    // One child per variant under a part node.
    std::array<Node*, 3> VariantNodes(Node& part) {
        // Slot i of the result, entry i of variants and enum value i all mean the same body. Build
        // calls this for body, head, two arms and two legs, so each variant ends with six
        // meshObjects.
        std::array<Node*, 3> nodes{};
        for (int i = 0; i < 3; ++i) {
            const auto type = static_cast<UnitSkinType>(i);
            nodes[static_cast<std::size_t>(i)] = part.CreateChild(RacerModel::VariantName(type));
            variants[static_cast<std::size_t>(i)].meshObjects.push_back(
                nodes[static_cast<std::size_t>(i)]);
        }
        return nodes;
    }
};

}  // namespace

// Values follow Palette's field order: main, second, skin, accent. Band puts accent before skin,
// so the two orders must not be mixed up.
RacerModel::Palette RacerModel::PlayerPalette() {
    return {engine::Rgb(0xFF7A1A), engine::Rgb(0x2B3A67), engine::Rgb(0xF2C9A0),
            engine::Rgb(0xFFE14D)};
}

RacerModel::Palette RacerModel::BotPalette() {
    return {engine::Rgb(0x3FA7F5), engine::Rgb(0x3B3B4F), engine::Rgb(0xE0B38C),
            engine::Rgb(0xFFFFFF)};
}

// These strings become node names in VariantNodes and are looked for in ShowVariant, which repeats
// them as literals. Change both places together.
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

std::vector<RacerModel::Variant> RacerModel::Build(Node& model, const Palette& c) {
    // Sized up front and never grown, so the reference held by Builder stays good while parts are
    // added.
    std::vector<Variant> variants(3);
    for (int i = 0; i < 3; ++i)
        variants[static_cast<std::size_t>(i)].type = static_cast<UnitSkinType>(i);
    Builder b{c, variants};
    constexpr auto S = UnitSkinType::Simple;
    constexpr auto H = UnitSkinType::Hood;
    constexpr auto P = UnitSkinType::Penny;

    // Hips 0.75 above the feet: the animator measures its offsets in this height.
    Node* pivot = model.CreateChild("Pivot");
    pivot->SetLocalPosition(glm::vec3(0.0f, 0.75f, 0.0f));
    // Head and arms hang from the body and follow its pose. The legs hang from the pivot, so
    // leaning the body leaves them in place.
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

    // Meshes used by several parts are made once and shared. Only the materials differ from part
    // to part.
    const auto headBall = Mesh::Sphere(0.2f);
    const auto eye = Mesh::Sphere(0.035f, 8, 6);
    const auto limb = Mesh::Capsule(0.075f, 0.55f);
    const auto shoe = Mesh::Box(glm::vec3(0.14f, 0.08f, 0.24f));
    const Color eyeColor = engine::Rgb(0x1A1A1A);

    {
        const auto bn = b.VariantNodes(*body);
        const auto hn = b.VariantNodes(*head);
        // Forward is +z. At y = 0.04 an eye's centre is about 0.197 from the head's centre, so it
        // sits at the surface of the 0.2 ball and half of it shows.
        auto eyes = [&](Node& h, float y) {
            Builder::Plain(h, "Eye L", eye, eyeColor, glm::vec3(-0.07f, y, 0.18f));
            Builder::Plain(h, "Eye R", eye, eyeColor, glm::vec3(0.07f, y, 0.18f));
        };

        // Simple: a fitted tee, short hair.
        b.Part(*bn[0], S, "Torso", Mesh::Capsule(0.24f, 0.7f), Band::Main,
               glm::vec3(0.0f, 0.3f, 0.0f));
        b.Part(*bn[0], S, "Collar", Mesh::Torus(0.12f, 0.03f), Band::Accent,
               glm::vec3(0.0f, 0.6f, 0.0f));
        b.Part(*hn[0], S, "Face", headBall, Band::Skin, glm::vec3(0.0f));
        eyes(*hn[0], 0.04f);
        // Slightly larger than the head but moved back: its front reaches 0.205 - 0.03 = 0.175,
        // behind the face's 0.2, so the face stays clear.
        b.Part(*hn[0], S, "Hair", Mesh::Sphere(0.205f, 16, 8), Band::Second,
               glm::vec3(0.0f, 0.06f, -0.03f));

        // Hood: a roomy hoodie with the hood up, a lined opening and a front pocket.
        b.Part(*bn[1], H, "Torso", Mesh::Capsule(0.29f, 0.8f), Band::Main,
               glm::vec3(0.0f, 0.3f, 0.0f));
        b.Part(*bn[1], H, "Pocket", Mesh::Box(glm::vec3(0.34f, 0.15f, 0.06f)), Band::Accent,
               glm::vec3(0.0f, 0.14f, 0.27f));
        b.Part(*hn[1], H, "Face", headBall, Band::Skin, glm::vec3(0.0f));
        eyes(*hn[1], 0.02f);
        // The same trick as the hair: the front ends at 0.27 - 0.08 = 0.19, just short of the
        // face.
        b.Part(*hn[1], H, "Hood", Mesh::Sphere(0.27f, 20, 12), Band::Main,
               glm::vec3(0.0f, 0.05f, -0.08f), glm::vec3(0.0f), glm::vec3(1.0f, 1.08f, 1.0f));
        // Turned a quarter about x so the ring stands upright and frames the face, where the
        // collar's ring lies flat.
        b.Part(*hn[1], H, "Lining", Mesh::Torus(0.2f, 0.045f), Band::Accent,
               glm::vec3(0.0f, 0.01f, 0.1f), glm::vec3(90.0f, 0.0f, 0.0f));
        // A top radius of 0 makes a cone, and -70 degrees about x points it backwards and a little
        // up.
        b.Part(*hn[1], H, "Tip", Mesh::Cylinder(0.1f, 0.22f, 12, 0.0f), Band::Main,
               glm::vec3(0.0f, 0.12f, -0.3f), glm::vec3(-70.0f, 0.0f, 0.0f));

        // Penny: a flared dress, a flat cap with a brim and two pigtails.
        b.Part(*bn[2], P, "Torso", Mesh::Cylinder(0.36f, 0.64f, 20, 0.17f), Band::Main,
               glm::vec3(0.0f, 0.22f, 0.0f));
        b.Part(*bn[2], P, "Chest", Mesh::Capsule(0.18f, 0.36f), Band::Main,
               glm::vec3(0.0f, 0.5f, 0.0f));
        b.Part(*bn[2], P, "Belt", Mesh::Cylinder(0.2f, 0.06f), Band::Accent,
               glm::vec3(0.0f, 0.4f, 0.0f));
        b.Part(*hn[2], P, "Face", headBall, Band::Skin, glm::vec3(0.0f));
        eyes(*hn[2], 0.04f);
        b.Part(*hn[2], P, "Hair", Mesh::Sphere(0.215f, 16, 8), Band::Second,
               glm::vec3(0.0f, 0.03f, -0.05f));
        for (float x : {-0.24f, 0.24f}) {
            b.Part(*hn[2], P, "Pigtail", Mesh::Sphere(0.1f, 12, 8), Band::Second,
                   glm::vec3(x, -0.08f, -0.06f), glm::vec3(0.0f), glm::vec3(0.9f, 1.4f, 0.9f));
            // 0.24 * 0.83 is about 0.2, which puts the tie between the head and the pigtail.
            b.Part(*hn[2], P, "Tie", Mesh::Sphere(0.045f, 8, 6), Band::Accent,
                   glm::vec3(x * 0.83f, 0.02f, -0.06f));
        }
        b.Part(*hn[2], P, "Cap", Mesh::Cylinder(0.2f, 0.1f), Band::Accent,
               glm::vec3(0.0f, 0.18f, 0.0f));
        b.Part(*hn[2], P, "Brim", Mesh::Cylinder(0.29f, 0.03f), Band::Accent,
               glm::vec3(0.0f, 0.13f, 0.06f));
    }

    // Limbs hang from their joints; sleeves and trousers change with the variant.
    for (Node* arm : {armL, armR}) {
        const auto v = b.VariantNodes(*arm);
        b.Part(*v[0], S, "Sleeve", Mesh::Capsule(0.095f, 0.24f), Band::Main,
               glm::vec3(0.0f, -0.07f, 0.0f));
        b.Part(*v[0], S, "Arm", limb, Band::Skin, glm::vec3(0.0f, -0.25f, 0.0f));
        // The long sleeve stands in for the arm, so this variant has no bare arm mesh.
        b.Part(*v[1], H, "Sleeve", Mesh::Capsule(0.095f, 0.58f), Band::Main,
               glm::vec3(0.0f, -0.26f, 0.0f));
        b.Part(*v[1], H, "Cuff", Mesh::Cylinder(0.085f, 0.06f), Band::Accent,
               glm::vec3(0.0f, -0.52f, 0.0f));
        b.Part(*v[2], P, "Arm", limb, Band::Skin, glm::vec3(0.0f, -0.25f, 0.0f));
    }
    for (Node* leg : {legL, legR}) {
        const auto v = b.VariantNodes(*leg);
        for (int i = 0; i < 3; ++i) {
            const auto type = static_cast<UnitSkinType>(i);
            const bool bareLeg = type == P;
            b.Part(*v[static_cast<std::size_t>(i)], type, "Leg", limb,
                   bareLeg ? Band::Skin : Band::Second, glm::vec3(0.0f, -0.33f, 0.0f));
            // The shoe's centre is 0.75 - 0.71 = 0.04 above the feet, half its 0.08 height, so the
            // sole rests on the ground. Changing the hip height or the shoe means redoing this
            // sum.
            b.Part(*v[static_cast<std::size_t>(i)], type, "Shoe", shoe,
                   bareLeg ? Band::Accent : Band::Second, glm::vec3(0.0f, -0.71f, 0.05f));
        }
    }
    return variants;
}

// Walks the whole tree below model and can be called again at any time. Nodes with other names are
// passed through unchanged.
void RacerModel::ShowVariant(Node& model, UnitSkinType variant) {
    const std::string shown = VariantName(variant);
    // A lambda cannot name itself, so it receives itself as an argument in order to recurse.
    auto visit = [&](auto& self, Node& n) -> void {
        for (std::size_t i = 0; i < n.ChildCount(); ++i) {
            Node& child = *n.Child(i);
            const std::string& name = child.Name();
            // The walk stops at a variant node. Parts below it keep their own state, including the
            // mesh named "Hood" inside the Hood variant.
            if (name == "Simple" || name == "Hood" || name == "Penny")
                child.SetActive(name == shown);
            else
                self(self, child);
        }
    };
    visit(visit, model);
}

}  // namespace velmora
