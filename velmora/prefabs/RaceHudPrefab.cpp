#include "velmora/prefabs/RaceHudPrefab.h"

#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "velmora/standings/UIDistanceTraveledController.h"
#include "velmora/ui/steering/SteeringStick.h"

namespace velmora {

namespace {

using engine::Node;

// Reuses the node's rect or adds one. Build asks for the fill's rect twice, and both calls must
// reach the same one.
engine::RectTransform* Rect(Node& n) {
    auto* r = n.GetComponent<engine::RectTransform>();
    return r ? r : n.AddComponent<engine::RectTransform>();
}

Node* Element(Node& parent, const char* name, glm::vec2 anchor, glm::vec2 size,
              glm::vec2 position = glm::vec2(0.0f)) {
    Node* n = parent.CreateChild(name);
    Rect(*n)->Place(anchor, size, position);
    return n;
}

engine::Image* Fill(Node& n, const engine::Color& color) {
    auto* image = n.AddComponent<engine::Image>();
    image->color = color;
    // The HUD lies over the play area, so its shapes must not catch touches.
    image->raycastTarget = false;
    return image;
}

}  // namespace

void RaceHudPrefab::Build(Node& root) {
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->sortOrder = 1;
    Rect(root)->Stretch();

    // Progress bar across the top, with start and finish marks at its ends.
    Node* bar = Element(root, "Distance Bar", {0.5f, 1.0f}, {760.0f, 120.0f}, {0.0f, -150.0f});
    Node* track = Element(*bar, "Track", {0.5f, 0.5f}, {620.0f, 44.0f});
    Fill(*track, engine::Rgb(0x1B2440, 0.75f));
    Node* fill = track->CreateChild("Fill");
    Rect(*fill)->Stretch(6.0f);
    Fill(*fill, engine::Rgb(0xFFB020));
    auto* slider = track->AddComponent<engine::Slider>();
    slider->interactable = false;
    slider->minValue = 0.0f;
    slider->maxValue = 1.0f;
    slider->fillRect = Rect(*fill);
    Node* start = Element(*bar, "Start", {0.5f, 0.5f}, {56.0f, 56.0f}, {-340.0f, 0.0f});
    Fill(*start, engine::Rgb(0x3FA7F5));
    Node* finish = Element(*bar, "Finish", {0.5f, 0.5f}, {56.0f, 56.0f}, {340.0f, 0.0f});
    Fill(*finish, engine::Rgb(0xFFFFFF));
    Node* flag = Element(*finish, "Check", {0.5f, 0.5f}, {28.0f, 28.0f}, {-7.0f, 7.0f});
    Fill(*flag, engine::Rgb(0x1B2440));
    Node* flag2 = Element(*finish, "Check 2", {0.5f, 0.5f}, {28.0f, 28.0f}, {7.0f, -7.0f});
    Fill(*flag2, engine::Rgb(0x1B2440));

    // The player's place, big enough to read at a glance on a phone.
    Node* place = Element(root, "Player Place", {0.5f, 1.0f}, {360.0f, 180.0f}, {0.0f, -320.0f});
    auto* text = place->AddComponent<engine::Text>("1st");
    text->fontSize = 150.0f;
    text->bold = true;
    text->color = engine::Rgb(0xFFFFFF);
    text->outlineColor = engine::Rgb(0x1B2440);
    text->outlineWidth = 8.0f;
    text->wrap = false;

    // The steering stick: a ring where the finger went down, a knob at the steering. Built
    // hidden; it shows itself while the player steers.
    Node* stickLayer = root.CreateChild("Steering Stick");
    Rect(*stickLayer)->Stretch();
    Node* stick = Element(*stickLayer, "Stick", {0.0f, 0.0f}, {200.0f, 200.0f});
    // A faint dark halo keeps the white ring readable over a bright sky or rooftop.
    Node* halo = Element(*stick, "Halo", {0.5f, 0.5f}, {250.0f, 250.0f});
    engine::uibuild::Fill(*halo, engine::Rgb(0x121A33, 0.22f), engine::uibuild::Disc());
    Node* ring = Element(*stick, "Ring", {0.5f, 0.5f}, {200.0f, 200.0f});
    engine::uibuild::Fill(*ring, engine::Rgb(0xFFFFFF, 0.6f), engine::uibuild::Ring());
    Node* knob = Element(*stick, "Knob", {0.5f, 0.5f}, {84.0f, 84.0f});
    engine::uibuild::Fill(*knob, engine::Rgb(0xFFFFFF, 0.95f), engine::uibuild::Disc());
    stickLayer
        ->AddComponent<SteeringStick>(
            SteeringStick::Refs{.stick = Rect(*stick), .knob = Rect(*knob)})
        ->knobTravel = 80.0f;

    root.AddComponent<UIDistanceTraveledController>(
        UIDistanceTraveledController::Refs{.progressBarSlider = slider,
                                           .playerPlaceTransform = place,
                                           .distanceBarTransform = bar,
                                           .playerPlaceText = text});
}

void RaceHudPrefab::Register() {
    engine::Prefabs::Register(kName, &RaceHudPrefab::Build);
}

}  // namespace velmora
