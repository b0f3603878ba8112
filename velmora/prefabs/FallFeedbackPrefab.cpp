#include "velmora/prefabs/FallFeedbackPrefab.h"

#include <string>

#include "engine/core/Node.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuild.h"
#include "velmora/feedback/FallCauseBanner.h"
#include "velmora/feedback/FallFeedbackManager.h"
#include "velmora/feedback/HitLabelPop.h"
#include "velmora/feedback/RoofEdgeMarker.h"

namespace velmora {

namespace {

using engine::Node;

engine::Material Glowing(const engine::Color& c) {
    engine::Material m = engine::Material::Colored(c);
    m.renderMode = engine::RenderMode::Transparent;
    m.lit = false;
    m.emission = c * 0.6f;
    return m;
}

RoofEdgeMarker* BuildMarker(Node& parent, int i) {
    Node* n = parent.CreateChild("Edge Marker " + std::to_string(i));
    Node* strip = n->CreateChild("Strip");
    auto* stripRenderer = strip->AddComponent<engine::MeshRenderer>(
        engine::Mesh::Box({RoofEdgeMarker::kLength, 0.08f, 0.4f}), Glowing(engine::Rgb(0xFF2A1A)));
    Node* ring = n->CreateChild("Ring");
    ring->SetLocalPosition({0.0f, 0.02f, -0.6f});
    auto* ringRenderer = ring->AddComponent<engine::MeshRenderer>(engine::Mesh::Torus(0.7f, 0.08f),
                                                                  Glowing(engine::Rgb(0xFF6A13)));
    return n->AddComponent<RoofEdgeMarker>(
        RoofEdgeMarker::Refs{.strip = stripRenderer, .ring = ringRenderer});
}

HitLabelPop* BuildLabel(Node& parent, int i) {
    Node* n = parent.CreateChild("Hit Label " + std::to_string(i));
    auto* text = n->AddComponent<engine::TextLabel>();
    text->text.reserve(16);
    text->fontSize = 0.5f;
    text->color = engine::Rgb(0xFF5A3D);
    text->outlineColor = engine::Rgb(0x1B1B1B);
    text->outlineWidth = 0.18f;
    // Over the thing that was hit, even when a racer or the thing itself is in front.
    text->alwaysOnTop = true;
    return n->AddComponent<HitLabelPop>(HitLabelPop::Refs{.label = text});
}

void BuildBanner(Node& root) {
    root.AddComponent<engine::Canvas>()->sortOrder = 21;  // over the knock-out flash
    engine::uibuild::Rect(root)->Stretch();
    // Under the place in the HUD, in the upper part of the screen the player watches.
    Node* panel =
        engine::uibuild::Element(root, "Panel", {0.5f, 1.0f}, {860.0f, 150.0f}, {0.0f, -540.0f});
    auto* background =
        engine::uibuild::Fill(*panel, engine::Rgb(0x1B2440, FallCauseBanner::kBackgroundAlpha),
                              engine::Texture::RoundedRect(172, 30, 15));
    Node* accent =
        engine::uibuild::Element(*panel, "Accent", {0.5f, 0.0f}, {700.0f, 10.0f}, {0.0f, 14.0f});
    engine::uibuild::Fill(*accent, engine::Rgb(0xFF4A3D));
    Node* line = engine::uibuild::Stretched(*panel, "Text", 10.0f);
    auto* text = engine::uibuild::Label(*line, "", 84.0f, engine::Rgb(0xFFFFFF),
                                        engine::TextAlignment::MiddleCenter, 6.0f);
    root.AddComponent<FallCauseBanner>(
        FallCauseBanner::Refs{.panel = panel, .background = background, .text = text});
}

}  // namespace

void FallFeedbackPrefab::Build(Node& root) {
    root.SetName(kName);
    Node* markers = root.CreateChild("Edge Markers");
    Node* labels = root.CreateChild("Hit Labels");
    // The manager wakes after its pools, so it finds them ready.
    std::vector<RoofEdgeMarker*> made;
    for (int i = 0; i < kMarkers; ++i)
        made.push_back(BuildMarker(*markers, i));
    std::vector<HitLabelPop*> pops;
    for (int i = 0; i < kLabels; ++i)
        pops.push_back(BuildLabel(*labels, i));
    auto* manager = root.AddComponent<FallFeedbackManager>();
    manager->markers = std::move(made);
    manager->labels = std::move(pops);
    BuildBanner(*root.CreateChild("Fall Cause Banner"));
}

}  // namespace velmora
