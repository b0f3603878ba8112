/*
 * Builds a fixed demo scene from literal positions: fog, camera and sun first, then two rooftops,
 * a distant skyline, racers and props, and last a HUD on a canvas. Small helpers turn a mesh and
 * material, a building, a racer or a line of UI text into nodes. Nodes given a parent are placed
 * relative to it. The upper face of Roof A lies at y 0.3, and the racers and props standing on it
 * take their heights from that, so they have to move with it.
 */
#include "velmora/game/TestScene.h"

#include <string>

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace velmora {

using namespace engine;

namespace {
// The position is local, so with a parent it counts from that parent. The mesh pointer is moved
// into the renderer and is empty afterwards.
Node* Solid(const std::string& name, std::shared_ptr<Mesh> mesh, const Material& m, glm::vec3 pos,
            Node* parent = nullptr) {
    Node* n = CreateNode(name, parent);
    n->SetLocalPosition(pos);
    n->AddComponent<MeshRenderer>(std::move(mesh), m);
    return n;
}

// Takes the middle of the roof, not of the box, so buildings are lined up by their tops. The calls
// below give each building its own seed: 3, 7, and 11 to 20 for the city.
void Building(const std::string& name, glm::vec3 roofCenter, glm::vec3 size, const Color& wall,
              std::uint32_t seed) {
    // The body of the building hangs below its roof.
    const float height = size.y;
    Material facade = Material::Textured(
        Texture::Windows(256, 256, 4, 4, wall, Rgb(0xFFE7A3), Rgb(0x2B3A55), 0.35f, seed));
    // One repeat per 4 units keeps the windows the same size on every building: a 9 by 30 wall
    // gets 2.25 by 7.5 repeats.
    facade.textureScale = {size.x / 4.0f, height / 4.0f};
    // The box is centred on its node, so a roof at y 0 with height 30 puts the centre at -15.
    Solid(name, Mesh::Box(size), facade, roofCenter - glm::vec3(0, height * 0.5f, 0));
}

// The root is at the racer's feet and every part is a child offset from it, so moving the root
// moves the whole figure. The label is fixed text; no ranking is worked out.
void Racer(const std::string& name, const std::string& label, glm::vec3 pos, const Color& body) {
    Node* root = CreateNode(name);
    root->SetLocalPosition(pos);
    Solid("Body", Mesh::Capsule(0.35f, 1.3f), Material::Colored(body), {0, 0.65f, 0}, root);
    Solid("Head", Mesh::Sphere(0.3f), Material::Colored(Rgb(0xF2C9A0)), {0, 1.55f, 0}, root);
    Material ball = Material::Textured(Texture::Stripes(64, 4, Rgb(0xF08A24), Rgb(0x3A1E0A), true));
    Solid("Ball", Mesh::Sphere(0.22f), ball, {0.45f, 0.9f, 0.2f}, root);
    Node* tag = root->CreateChild("Label");
    tag->SetLocalPosition({0, 2.3f, 0});
    auto* t = tag->AddComponent<TextLabel>();
    t->text = label;
    t->fontSize = 0.42f;
    t->color = Color(1.0f);
}

// The anchor is a fraction of the parent with y pointing up, and pos is an offset from it: {0.5,
// 1} with {0, -170} lies 170 below the middle of the top edge.
void UiText(Node* parent, const std::string& text, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos,
            float fontSize, const Color& color, float outline) {
    Node* n = CreateNode("Text " + text, parent);
    auto* rt = n->AddComponent<RectTransform>();
    rt->Place(anchor, size, pos);
    auto* t = n->AddComponent<Text>(text);
    t->fontSize = fontSize;
    t->bold = true;
    t->color = color;
    t->outlineWidth = outline;
    t->outlineColor = Rgb(0x1B2340);
}
}  // namespace

void BuildTestScene() {
    auto& rs = RenderSettings::Get();
    // Seen from the camera at z -9, the city centres are 94 to 121 units away in z, inside this
    // range, while Roof A ends 31 away, before the fog begins.
    rs.fogStart = 40.0f;
    rs.fogEnd = 160.0f;

    Node* camNode = CreateNode("Main Camera");
    camNode->SetTag("MainCamera");
    // Tilted 18 degrees down from 5.5, the view meets the roof surface at y 0.3 about 16 units
    // ahead (5.2 / tan 18), near z 7, among the racers.
    camNode->SetLocalPosition({0.0f, 5.5f, -9.0f});
    camNode->SetLocalEulerAngles({18.0f, 0.0f, 0.0f});
    camNode->AddComponent<Camera>()->SetFieldOfView(60.0f);

    Node* sun = CreateNode("Sun");
    sun->SetLocalEulerAngles({50.0f, -35.0f, 0.0f});
    sun->AddComponent<DirectionalLight>()->intensity = 1.05f;

    // Rooftops down +z with a gap between them.
    Building("Building A", {0, 0, 10}, {9, 30, 24}, Rgb(0x8C93A8), 3);
    // Building A ends at z 22 and this one starts at 29, so the gap is 7 units.
    Building("Building B", {1.5f, -1.5f, 42}, {10, 30, 26}, Rgb(0xB08F7A), 7);
    Material roof = Material::Textured(Texture::Grid(128, 4, 3.0f, Rgb(0x5B6275), Rgb(0x474D5E)));
    // One grid tile covers 3 units: 3 by 8 repeats here. Roof B has another size, so the scale is
    // worked out again for it.
    roof.textureScale = {9.0f / 3.0f, 24.0f / 3.0f};
    Solid("Roof A", Mesh::Box({9, 0.3f, 24}), roof, {0, 0.15f, 10});
    roof.textureScale = {10.0f / 3.0f, 26.0f / 3.0f};
    Solid("Roof B", Mesh::Box({10, 0.3f, 26}), roof, {1.5f, -1.35f, 42});
    // The city beyond, thinned by the fog.
    const Color city[] = {Rgb(0x6E7FA6), Rgb(0x8391B5), Rgb(0x5D6C93), Rgb(0x95A0BE)};
    for (int i = 0; i < 10; ++i) {
        // Remainders break up the even spacing without random numbers, so the skyline stays the
        // same: i = 2 gives -36 + 16 + 3 = -17.
        const float x = -36.0f + i * 8.0f + (i % 3) * 1.5f;
        const float h = 18.0f + (i * 37 % 5) * 6.0f;
        // h shifts the roof and leaves the box 40 tall: h = 42 puts the roof at y 17, h = 18 at
        // -7.
        Building("City " + std::to_string(i), {x, h - 25.0f, 85.0f + (i % 4) * 9.0f},
                 {6.5f, 40, 6.5f}, city[i % 4], 11 + i);
    }

    // Which side is which: +x must read on the right of the screen.
    Solid("Marker +X", Mesh::Box({0.6f, 0.6f, 0.6f}), Material::Colored(Rgb(0xE5483C)),
          {3.6f, 0.6f, 3.0f});
    Solid("Marker -X", Mesh::Box({0.6f, 0.6f, 0.6f}), Material::Colored(Rgb(0x3C7BE5)),
          {-3.6f, 0.6f, 3.0f});
    Node* plusX = CreateNode("Label +X");
    plusX->SetLocalPosition({3.6f, 1.4f, 3.0f});
    auto* px = plusX->AddComponent<TextLabel>();
    px->text = "+X";
    px->color = Rgb(0xFFB0A8);
    Node* minusX = CreateNode("Label -X");
    minusX->SetLocalPosition({-3.6f, 1.4f, 3.0f});
    auto* mx = minusX->AddComponent<TextLabel>();
    mx->text = "-X";
    mx->color = Rgb(0xB0CCFF);

    Racer("Racer Red", "1st  You", {-1.6f, 0.3f, 4.5f}, Rgb(0xD8343F));
    Racer("Racer Blue", "2nd  Nova", {0.2f, 0.3f, 6.5f}, Rgb(0x2F6FE0));
    Racer("Racer Gold", "3rd  Kit", {1.9f, 0.3f, 8.5f}, Rgb(0xF2B632));

    // Trampoline with sliding stripes, a hoop on a pole, glass.
    Material tramp =
        Material::Textured(Texture::DiagonalStripes(128, 4, Rgb(0x2EC4B6), Rgb(0xF7F7F2)));
    tramp.textureScale = {3.0f, 1.0f};
    Solid("Trampoline", Mesh::Cylinder(1.3f, 0.35f, 32), tramp, {-2.2f, 0.45f, 13.0f});
    // Centred at 2.3 with height 4, the pole starts on the roof surface at 0.3. The glass and the
    // cone follow the same sum, 0.3 plus half their height.
    Solid("Pole", Mesh::Cylinder(0.08f, 4.0f, 12), Material::Colored(Rgb(0xD9D9D9)),
          {2.4f, 2.3f, 17.0f});
    Solid("Board", Mesh::Box({1.8f, 1.2f, 0.1f}), Material::Colored(Rgb(0xFAFAFA)),
          {2.4f, 4.4f, 17.3f});
    Solid("Hoop", Mesh::Torus(0.55f, 0.06f), Material::Colored(Rgb(0xFF6A13)), {2.4f, 4.0f, 16.6f});
    Node* hoopLabel = CreateNode("Hoop Label");
    hoopLabel->SetLocalPosition({2.4f, 5.5f, 16.6f});
    auto* hl = hoopLabel->AddComponent<TextLabel>();
    hl->text = "x3";
    hl->fontSize = 0.9f;
    hl->color = Rgb(0xFFD23F);
    Solid("Glass", Mesh::Box({1.6f, 2.0f, 0.2f}),
          Material::Colored(Color(0.55f, 0.85f, 1.0f, 0.35f)), {-0.5f, 1.3f, 19.0f});
    Solid("Cone", Mesh::Cylinder(0.4f, 0.8f, 16, 0.0f), Material::Colored(Rgb(0xFF8C1A)),
          {3.3f, 0.7f, 9.5f});

    // Uses the hoop's position, so the two have to be moved together.
    Node* fx = CreateNode("Confetti");
    fx->SetLocalPosition({2.4f, 4.0f, 16.6f});
    ParticleSettings ps;
    ps.looping = true;
    ps.duration = 1.0f;
    ps.rateOverTime = 60.0f;
    ps.burstCount = 30;
    ps.shape = ParticleShape::Cone;
    ps.coneAngle = 35.0f;
    ps.startSpeed = {3.0f, 5.0f};
    ps.startColor = Rgb(0xFFE066);
    ps.endColor = Rgb(0xFF5E5B, 0.0f);
    ps.startSize = {0.15f, 0.3f};
    fx->AddComponent<ParticleSystem>(ps)->Play();

    // HUD: title, progress bar, coin counter, a panel with a caption.
    Node* canvasNode = CreateNode("Canvas");
    canvasNode->AddComponent<Canvas>();
    UiText(canvasNode, "VELMORA", {0.5f, 1.0f}, {1000, 180}, {0, -170}, 130, Color(1.0f), 6.0f);

    Node* bar = CreateNode("Progress", canvasNode);
    bar->AddComponent<RectTransform>()->Place({0.5f, 1.0f}, {760, 40}, {0, -300});
    auto* barBg = bar->AddComponent<Image>();
    barBg->texture = Texture::RoundedRect(128, 32, 16);
    barBg->color = Color(0.1f, 0.12f, 0.2f, 0.6f);
    Node* fill = CreateNode("Fill", bar);
    auto* fillRt = fill->AddComponent<RectTransform>();
    // Anchored to both corners with no extra size, the fill takes its extent from the bar.
    fillRt->SetAnchors({0, 0}, {1, 1});
    fillRt->SetSizeDelta({0, 0});
    auto* fillImg = fill->AddComponent<Image>();
    fillImg->texture = Texture::RoundedRect(128, 32, 16);
    fillImg->color = Rgb(0x4CD964);
    auto* slider = bar->AddComponent<Slider>();
    // The slider gets its fill before the value, so the rect is already known when 0.62 is set.
    slider->fillRect = fillRt;
    slider->interactable = false;
    slider->SetValue(0.62f);

    Node* coin = CreateNode("Coin", canvasNode);
    coin->AddComponent<RectTransform>()->Place({1.0f, 1.0f}, {90, 90}, {-250, -420});
    auto* coinImg = coin->AddComponent<Image>();
    coinImg->texture = Texture::SoftCircle(64, 0.08f);
    coinImg->color = Rgb(0xFFC83D);
    UiText(canvasNode, "148", {1.0f, 1.0f}, {220, 100}, {-110, -420}, 72, Color(1.0f), 4.0f);

    Node* panel = CreateNode("Panel", canvasNode);
    panel->AddComponent<RectTransform>()->Place({0.5f, 0.0f}, {820, 220}, {0, 260});
    auto* panelImg = panel->AddComponent<Image>();
    panelImg->texture = Texture::RoundedRect(256, 96, 40);
    panelImg->color = Rgb(0xFF7A2F);
    auto* caption = CreateNode("Caption", panel);
    caption->AddComponent<RectTransform>()->Stretch();
    auto* ct = caption->AddComponent<Text>("TAP TO PLAY");
    ct->fontSize = 96;
    ct->bold = true;
    ct->color = Color(1.0f);
    ct->outlineWidth = 4.0f;
    ct->outlineColor = Rgb(0x7A2E00);
    UiText(canvasNode, "Hold to run, drag to steer", {0.5f, 0.0f}, {1000, 80}, {0, 440}, 54,
           Color(1.0f), 4.0f);
}

}  // namespace velmora
