#include "velmora/prefabs/RacerPrefabs.h"

#include <cmath>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/app/App.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "velmora/ball/UnitBallController.h"
#include "velmora/camera/RacerVisibilityController.h"
#include "velmora/feedback/UnitFallCauseTracker.h"
#include "velmora/feedback/UnitFeedbackController.h"
#include "velmora/prefabs/RacerModel.h"
#include "velmora/standings/CrownAnimations.h"
#include "velmora/standings/TraveledUnitInfoController.h"
#include "velmora/standings/UnitTraveledDataController.h"
#include "velmora/units/animation/RacerClips.h"
#include "velmora/units/animation/RacerParts.h"
#include "velmora/units/base/UnitBoostsController.h"
#include "velmora/units/base/UnitDeathTrigger.h"
#include "velmora/units/enemy/EnemyAnimationsController.h"
#include "velmora/units/enemy/EnemyBrainController.h"
#include "velmora/units/enemy/EnemyController.h"
#include "velmora/units/enemy/EnemyForwardMovement.h"
#include "velmora/units/enemy/EnemyHorizontalMovement.h"
#include "velmora/units/enemy/EnemyJumpController.h"
#include "velmora/units/enemy/EnemySensorsController.h"
#include "velmora/units/enemy/EnemySkinsController.h"
#include "velmora/units/player/PlayerAnimationsController.h"
#include "velmora/units/player/PlayerController.h"
#include "velmora/units/player/PlayerForwardMovement.h"
#include "velmora/units/player/PlayerHorizontalMovement.h"
#include "velmora/units/player/PlayerInputController.h"
#include "velmora/units/player/PlayerJumpController.h"
#include "velmora/units/player/PlayerSensorsController.h"
#include "velmora/units/player/PlayerSkinController.h"
#include "velmora/utilities/Tags.h"

namespace velmora {

namespace {

using engine::Node;

// The position is local to parent, so heights add up down the tree.
Node* Point(Node& parent, const char* name, const glm::vec3& p) {
    Node* n = parent.CreateChild(name);
    n->SetLocalPosition(p);
    return n;
}

// Nodes shared by both kinds; the components are added by each kind in its own order.
struct Skeleton {
    // Plain pointers into the tree under root. The struct owns none of them and is needed only
    // while a racer is being built.
    Node* forwardStart;
    Node* forwardEnd;
    Node* downStart;
    Node* downEnd;
    Node* legs;
    Node* direction;
    Node* model;
    Node* ball;
    Node* ballModel;
    engine::SphereCollider* ballCollider;
    Node* label;
    TraveledUnitInfoController* info;
    Node* boostVfx;
    std::vector<RacerModel::Variant> variants;
};

// Makes a child node with the text on it. Where a controller needs a transform apart from the
// text, the caller passes that transform's node as parent.
engine::TextLabel* Label(Node& parent, const char* name, const glm::vec3& p, float size,
                         const engine::Color& color) {
    Node* n = Point(parent, name, p);
    auto* t = n->AddComponent<engine::TextLabel>();
    t->fontSize = size;
    t->color = color;
    // Racers' labels are laid out apart on screen; a body passing in front must not cut
    // into one.
    t->alwaysOnTop = true;
    return t;
}

// The player's own racer must be found at a glance among look-alike bots: a ring on the
// ground under it and a "YOU" tag with an arrow over its head, in a colour no bot and no
// course piece wears. Drawn unlit and without fog so it reads the same on every roof.
void AddPlayerMarker(Node& root, Node& label) {
    const engine::Color markerColor = engine::Rgb(0xFF3FB4);
    engine::Material flat = engine::Material::Colored(markerColor);
    flat.lit = false;
    flat.fog = false;
    Node* ring =
        Point(root, RacerVisibilityController::kPlayerRingName, glm::vec3(0.0f, 0.06f, 0.0f));
    ring->AddComponent<engine::MeshRenderer>(engine::Mesh::Torus(0.62f, 0.07f, 40, 8), flat);
    // Under the place and the crown, where a bot's label has its name.
    engine::TextLabel* tag =
        Label(label, "You Tag", glm::vec3(0.0f, 0.05f, 0.0f), 0.5f, markerColor);
    tag->text = "YOU";
    tag->outlineColor = engine::Rgb(0xFFFFFF);
    tag->outlineWidth = 0.14f;
    Node* arrow = Point(label, "You Arrow", glm::vec3(0.0f, -0.32f, 0.0f));
    arrow->SetLocalEulerAngles(glm::vec3(180.0f, 0.0f, 0.0f));
    arrow->AddComponent<engine::MeshRenderer>(engine::Mesh::Cylinder(0.14f, 0.2f, 12, 0.0f), flat);
}

Skeleton BuildSkeleton(Node& root, bool player) {
    Skeleton s{};
    root.SetTag(Tags::Unit);
    root.SetLayer(engine::Layers::NameToLayer("Unit"));

    // The root sits at the feet. A wall shows on the forward ray at knee height before
    // the body touches it; the down ray looks for ground a stride ahead.
    s.forwardStart = Point(root, "Forward Ray Start", glm::vec3(0.0f, 0.6f, 0.0f));
    s.forwardEnd = Point(root, "Forward Ray End", glm::vec3(0.0f, 0.6f, 1.1f));
    s.downStart = Point(root, "Down Ray Start", glm::vec3(0.0f, 0.6f, 1.0f));
    s.downEnd = Point(root, "Down Ray End", glm::vec3(0.0f, -0.8f, 1.0f));
    s.legs = Point(root, "Legs", glm::vec3(0.0f));
    s.direction = Point(root, "Unit Direction Follow", glm::vec3(0.0f, 0.8f, 0.0f));

    s.model = Point(root, "Model", glm::vec3(0.0f));
    s.variants = RacerModel::Build(*s.model,
                                   player ? RacerModel::PlayerPalette() : RacerModel::BotPalette());
    RacerModel::ShowVariant(*s.model, UnitSkinType::Simple);

    // The ball rides at the right hand, 1 unit above the feet (the height the finish
    // hoops are placed for), on its own kinematic body; it turns into a free body only
    // once it has scored.
    s.ball = Point(root, "Ball", glm::vec3(0.42f, 1.0f, 0.3f));
    s.ball->SetTag(Tags::UnitBall);
    s.ball->SetLayer(engine::Layers::NameToLayer("UnitBall"));
    auto* ballBody = s.ball->AddComponent<engine::Rigidbody>();
    ballBody->SetIsKinematic(true);
    ballBody->SetUseGravity(false);
    ballBody->SetMass(0.3f);
    s.ballCollider = s.ball->AddComponent<engine::SphereCollider>(0.22f);
    s.ballModel = Point(*s.ball, "Ball Model", glm::vec3(0.0f));
    {
        Node* sphere = Point(*s.ballModel, "Sphere", glm::vec3(0.0f));
        sphere->AddComponent<engine::MeshRenderer>(
            engine::Mesh::Sphere(0.2f), engine::Material::Colored(engine::Rgb(0xF57C1F)));
        Node* seam = Point(*s.ballModel, "Seam", glm::vec3(0.0f));
        seam->AddComponent<engine::MeshRenderer>(engine::Mesh::Torus(0.2f, 0.012f),
                                                 engine::Material::Colored(engine::Rgb(0x2A1A10)));
        Node* seam2 = Point(*s.ballModel, "Seam Cross", glm::vec3(0.0f));
        seam2->SetLocalEulerAngles(glm::vec3(90.0f, 0.0f, 0.0f));
        seam2->AddComponent<engine::MeshRenderer>(engine::Mesh::Torus(0.2f, 0.012f),
                                                  engine::Material::Colored(engine::Rgb(0x2A1A10)));
    }

    // Floating label: name, place, crown and the points popup.
    s.label = Point(root, "Label", glm::vec3(0.0f, 2.3f, 0.0f));
    engine::TextLabel* nameText =
        Label(*s.label, "Name", glm::vec3(0.0f, 0.0f, 0.0f), 0.38f, engine::Color(1.0f));
    Node* place = Point(*s.label, "Place", glm::vec3(0.0f, 0.45f, 0.0f));
    engine::TextLabel* placeText =
        Label(*place, "Place Text", glm::vec3(0.0f), 0.5f, engine::Rgb(0xFFE14D));
    Node* crown = Point(*s.label, "Crown", glm::vec3(0.0f, 0.55f, 0.0f));
    {
        Node* crownModel = Point(*crown, "Crown Model", glm::vec3(0.0f));
        crown->AddComponent<CrownAnimations>(CrownAnimations::Refs{.modelTransform = crownModel});
        const engine::Color gold = engine::Rgb(0xFFC53D);
        Node* band = Point(*crownModel, "Band", glm::vec3(0.0f));
        band->AddComponent<engine::MeshRenderer>(engine::Mesh::Cylinder(0.22f, 0.14f, 20),
                                                 engine::Material::Colored(gold));
        for (int i = 0; i < 5; ++i) {
            Node* spike = crownModel->CreateChild("Spike");
            const float a = glm::radians(72.0f * static_cast<float>(i));
            spike->SetLocalPosition(glm::vec3(0.18f * std::sin(a), 0.15f, 0.18f * std::cos(a)));
            spike->AddComponent<engine::MeshRenderer>(engine::Mesh::Cylinder(0.06f, 0.16f, 8, 0.0f),
                                                      engine::Material::Colored(gold));
        }
    }
    // The popup restarts from its node's origin, so that origin sits above the name.
    Node* pointsHolder = Point(*s.label, "Points Holder", glm::vec3(0.0f, 0.9f, 0.0f));
    Node* points = Point(*pointsHolder, "Points", glm::vec3(0.0f));
    engine::TextLabel* pointsText =
        Label(*points, "Points Text", glm::vec3(0.0f), 0.55f, engine::Rgb(0x7CFF6B));
    s.info = s.label->AddComponent<TraveledUnitInfoController>(
        TraveledUnitInfoController::Refs{.traveledPlaceText = placeText,
                                         .unitNameText = nameText,
                                         .pointsText = pointsText,
                                         .pointsTextTransform = points,
                                         .traveledPlaceTransform = place,
                                         .crownTransform = crown});

    if (player)
        AddPlayerMarker(root, *s.label);

    // Speed streaks around the racer while a boost runs.
    s.boostVfx = Point(root, "Speed Boost", glm::vec3(0.0f, 0.8f, 0.0f));
    {
        engine::ParticleSettings p;
        p.looping = true;
        p.playOnAwake = true;
        p.rateOverTime = 60.0f;
        p.startLifetime = {0.2f, 0.35f};
        p.startSpeed = {1.0f, 2.0f};
        p.startSize = {0.08f, 0.16f};
        p.startColor = engine::Rgb(0x9BF6FF);
        p.endColor = engine::Rgb(0x3FA7F5, 0.0f);
        p.gravity = 0.0f;
        p.shapeRadius = 0.6f;
        p.additive = true;
        s.boostVfx->AddComponent<engine::ParticleSystem>(p);  // with its settings: room made now
    }
    return s;
}

// Dust kicked up at the feet on landing.
engine::ParticleSystem* LandingDust(Node& root) {
    Node* n = Point(root, "Landing Dust", glm::vec3(0.0f, 0.05f, 0.0f));
    engine::ParticleSettings p;
    p.duration = 0.1f;
    p.burstCount = 14;
    p.startLifetime = {0.35f, 0.6f};
    p.startSpeed = {1.2f, 2.6f};
    p.startSize = {0.18f, 0.32f};
    p.endSizeFactor = 1.8f;
    p.startColor = engine::Rgb(0xE8E2D6, 0.75f);
    p.endColor = engine::Rgb(0xC9C2B4, 0.0f);
    p.gravity = 0.15f;
    p.drag = 3.0f;
    p.shape = engine::ParticleShape::Cone;
    p.coneAngle = 80.0f;
    p.shapeRadius = 0.3f;
    p.maxParticles = 40;
    return n->AddComponent<engine::ParticleSystem>(p);
}

// A sparkle where the racer comes back.
engine::ParticleSystem* RespawnSparkle(Node& root) {
    Node* n = Point(root, "Respawn Sparkle", glm::vec3(0.0f, 0.9f, 0.0f));
    engine::ParticleSettings p;
    p.duration = 0.1f;
    p.burstCount = 36;
    p.startLifetime = {0.6f, 1.1f};
    p.startSpeed = {1.0f, 3.2f};
    p.startSize = {0.1f, 0.22f};
    p.startColor = engine::Rgb(0xFFF3A0);
    p.endColor = engine::Rgb(0x7FE8FF, 0.0f);
    p.gravity = -0.15f;
    p.drag = 1.5f;
    p.shapeRadius = 0.5f;
    p.additive = true;
    p.maxParticles = 60;
    return n->AddComponent<engine::ParticleSystem>(p);
}

void AddFeedback(Node& root, bool player) {
    UnitFeedbackController::Refs refs{.landingDust = LandingDust(root),
                                      .respawnSparkle = RespawnSparkle(root)};
    if (player)
        refs.runningAudio =
            Point(root, "Running Audio", glm::vec3(0.0f))->AddComponent<engine::AudioSource>();
    root.AddComponent<UnitFeedbackController>(std::move(refs))->isPlayer = player;
    // After the sensors, so it hears of a crash's contact right after they have.
    if (engine::App::Presents())
        root.AddComponent<UnitFallCauseTracker>()->isPlayer = player;
}

void AddBody(Node& root) {
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->SetMass(1.0f);
    body->SetAngularDrag(0.5f);
    // Placed racers stand still until the countdown activates them.
    body->SetIsKinematic(true);
    // Keeps the racer from tipping over on contact. Rotation about y stays free, since turning
    // needs it.
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX |
                         engine::RigidbodyConstraints::FreezeRotationZ);
    // 1.5 high and centred at 0.75, so it reaches from the root at the feet up to 1.5. A new
    // height needs a new centre, or the racer floats or sinks.
    auto* capsule =
        root.AddComponent<engine::CapsuleCollider>(0.32f, 1.5f, 1, glm::vec3(0.0f, 0.75f, 0.0f));
    // With no friction the body slides along walls and ground, and speed is left to the movement
    // components.
    capsule->SetFriction(0.0f);
}

// Works for any type with an anim field. The animator goes on the model node, above the parts it
// poses, and not on the root.
template <class Anim>
void AddAnimator(Node& model, Anim* animations) {
    auto* animator = model.AddComponent<engine::Animator>();
    // Has to come before Load, which asks for the controller by name. It runs again for each racer
    // built.
    RacerClips::Register();  // for racers built without the game's launch (tools, tests)
    animator->SetController(engine::AnimatorController::Load(RacerParts::kController));
    animations->anim = animator;
}

UnitSensorsController::Refs Sensors(const Skeleton& s) {
    return {.forwardRayStartPoint = s.forwardStart,
            .forwardRayEndPoint = s.forwardEnd,
            .downRayStartPoint = s.downStart,
            .downRayEndPoint = s.downEnd,
            .legsTransform = s.legs};
}

// The skin component comes last: it wakes after the animator is wired.
template <class Skins, class... Refs>
Skins* AddSkins(Node& root, const Skeleton& s, Refs&&... refs) {
    auto* skins = root.AddComponent<Skins>(std::forward<Refs>(refs)...);
    for (const RacerModel::Variant& v : s.variants)
        skins->unitSkinDataHoldersList.push_back({v.type, v.meshObjects, v.renderers});
    return skins;
}

UnitBallController* AddBall(const Skeleton& s, UnitController* unit) {
    auto* ball = s.ball->AddComponent<UnitBallController>(UnitBallController::Refs{
        .unitController = unit, .ballModel = s.ballModel, .sphereCollider = s.ballCollider});
    unit->unitBallController = ball;
    return ball;
}

}  // namespace

void RacerPrefabs::BuildPlayer(Node& root) {
    const Skeleton s = BuildSkeleton(root, true);
    AddBody(root);
    auto* input = root.AddComponent<PlayerInputController>();
    (void)input;
    auto* forward = root.AddComponent<PlayerForwardMovement>(
        UnitForwardMovement::Refs{.modelTransform = s.model});
    forward->moveForce = kPlayerMoveForce;
    auto* steering = root.AddComponent<PlayerHorizontalMovement>();
    steering->maxRotationAngle = kMaxRotationAngle;
    auto* jump = root.AddComponent<PlayerJumpController>();
    jump->jumpForce = kJumpForce;
    root.AddComponent<PlayerSensorsController>(Sensors(s));
    auto* animations = root.AddComponent<PlayerAnimationsController>();
    root.AddComponent<UnitDeathTrigger>();
    auto* traveled = root.AddComponent<UnitTraveledDataController>(
        UnitTraveledDataController::Refs{.traveledUnitInfoController = s.info});
    traveled->isPlayer = true;
    root.AddComponent<UnitBoostsController>(
        UnitBoostsController::Refs{.speedBoostVfxContainer = s.boostVfx});
    auto* unit = root.AddComponent<PlayerController>(
        UnitController::Refs{.unitDirectionFollow = s.direction});
    AddBall(s, unit);
    AddAnimator(*s.model, animations);
    AddFeedback(root, true);
    AddSkins<PlayerSkinController>(root, s, PlayerSkinController::Refs{.modelTransform = s.model});
}

void RacerPrefabs::BuildEnemy(Node& root) {
    const Skeleton s = BuildSkeleton(root, false);
    AddBody(root);
    auto* forward = root.AddComponent<EnemyForwardMovement>(
        UnitForwardMovement::Refs{.modelTransform = s.model});
    forward->moveForce = kEnemyMoveForce;
    auto* steering = root.AddComponent<EnemyHorizontalMovement>();
    steering->maxRotationAngle = kMaxRotationAngle;
    steering->rotationForce = kEnemyRotationForce;
    auto* brain = root.AddComponent<EnemyBrainController>();
    brain->noiseScale = kNoiseScale;
    brain->noiseAmplitude = kNoiseAmplitude;
    auto* jump = root.AddComponent<EnemyJumpController>();
    jump->jumpForce = kJumpForce;
    root.AddComponent<EnemySensorsController>(Sensors(s));
    auto* animations = root.AddComponent<EnemyAnimationsController>();
    root.AddComponent<UnitDeathTrigger>();
    root.AddComponent<UnitTraveledDataController>(
        UnitTraveledDataController::Refs{.traveledUnitInfoController = s.info});
    root.AddComponent<UnitBoostsController>(
        UnitBoostsController::Refs{.speedBoostVfxContainer = s.boostVfx});
    auto* unit = root.AddComponent<EnemyController>(
        UnitController::Refs{.unitDirectionFollow = s.direction});
    AddBall(s, unit);
    AddAnimator(*s.model, animations);
    AddFeedback(root, false);
    AddSkins<EnemySkinsController>(root, s);
}

void RacerPrefabs::Register() {
    // Stores the builders, not finished racers. Nothing is built until a racer is asked for by
    // name, so this must run before the first one is.
    engine::Prefabs::Register(kPlayer, &RacerPrefabs::BuildPlayer);
    engine::Prefabs::Register(kEnemy, &RacerPrefabs::BuildEnemy);
}

}  // namespace velmora
