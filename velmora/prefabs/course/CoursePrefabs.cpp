#include "velmora/prefabs/course/CoursePrefabs.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "corvane/utilities/TriggerEnterListener.h"
#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenFlash.h"
#include "velmora/camera/CameraFollowController.h"
#include "velmora/camera/RacerVisibilityController.h"
#include "velmora/course/PieceRecord.h"
#include "velmora/course/PieceRegistry.h"
#include "velmora/course/environment/CityBackgroundsScaleSetter.h"
#include "velmora/course/finish/BasketballHoopAnimations.h"
#include "velmora/course/finish/BasketballHoopController.h"
#include "velmora/course/platforms/BuildingPlatform.h"
#include "velmora/course/platforms/FinishPlatform.h"
#include "velmora/course/platforms/FinishSpawnPoints.h"
#include "velmora/course/platforms/StartPlatform.h"
#include "velmora/course/trampolines/GetTrampolineData.h"
#include "velmora/course/trampolines/TrampolineController.h"
#include "velmora/course/trampolines/TrampolineDataSetup.h"
#include "velmora/course/trampolines/TrampolineFinishAnimations.h"
#include "velmora/course/trampolines/TrampolineVfxController.h"
#include "velmora/course/trampolines/VelocityCalculator.h"
#include "velmora/prefabs/course/CityLayout.h"
#include "velmora/prefabs/course/CourseArt.h"
#include "velmora/utilities/Tags.h"

namespace velmora {

using engine::Color;
using engine::Material;
using engine::Mesh;
using engine::Node;
using engine::Rgb;

namespace {

// A gate 7 high is centred at 3, so it reaches from 0.5 below the roof to 6.5 above it and catches
// racers in the air as well as on foot.
constexpr float kGateHeight = 7.0f, kGateDepth = 0.4f, kGateSpacing = 3.0f;

// The player's celebration at the hoop: paper in four colours thrown up and drifting
// down, and a fountain of coins.
void AddScoreCelebration(Node& hoop, BasketballHoopController& controller) {
    // The first colour's emitter sits on this node and the other three are its children, so the
    // one pointer given to the controller leads to the whole set. Together they throw 4 times 45,
    // or 180, pieces.
    Node* confetti = hoop.CreateChild("Score Confetti");
    confetti->SetLocalPosition({0.0f, 0.2f, 0.0f});
    const Color colors[] = {Rgb(0xFF4F7B), Rgb(0x3FD5FF), Rgb(0xFFE14D), Rgb(0x7CFF6B)};
    int k = 0;
    engine::ParticleSystem* first = nullptr;
    for (const Color& c : colors) {
        Node* n = k == 0 ? confetti : confetti->CreateChild("Confetti " + std::to_string(k));
        engine::ParticleSettings s;
        s.duration = 0.1f;
        s.burstCount = 45;
        s.startSpeed = {5.0f, 10.0f};
        s.startSize = {0.14f, 0.24f};
        s.endSizeFactor = 0.8f;
        s.startLifetime = {1.6f, 2.6f};
        s.startColor = c;
        s.endColor = Color(c.r, c.g, c.b, 0.0f);
        // Weak gravity with strong drag makes the paper slow down and float. The coins below use
        // the opposite balance, 1.0 and 0.3, and fall like solid things.
        s.gravity = 0.3f;
        s.drag = 1.4f;
        s.shape = engine::ParticleShape::Cone;
        s.coneAngle = 55.0f;
        s.shapeRadius = 0.4f;
        // The cap must stay above burstCount or part of the burst would be cut off.
        s.maxParticles = 60;
        auto* ps = n->AddComponent<engine::ParticleSystem>(s);
        if (!first)
            first = ps;
        ++k;
    }
    controller.scoreConfettiVfx = first;
    Node* coins = hoop.CreateChild("Coin Burst");
    engine::ParticleSettings s;
    s.duration = 0.1f;
    s.burstCount = 24;
    s.startSpeed = {4.0f, 7.5f};
    s.startSize = {0.3f, 0.42f};
    s.endSizeFactor = 0.9f;
    s.startLifetime = {1.0f, 1.5f};
    s.startColor = Rgb(0xFFC53D);
    s.endColor = Rgb(0xFFE9A0, 0.0f);
    s.gravity = 1.0f;
    s.drag = 0.3f;
    s.shape = engine::ParticleShape::Cone;
    s.coneAngle = 35.0f;
    s.maxParticles = 30;
    controller.coinBurstVfx = coins->AddComponent<engine::ParticleSystem>(s);
}

// A facade with a theme's windows, glowing where they are lit when the theme says so.
Material FacadeOf(const ThemeWindows& windows, const glm::vec2& scale, const Color& tint) {
    Material m = CourseArt::Textured(
        CourseArt::Facade(windows.wall, windows.lit, windows.dark, windows.litShare), scale, tint);
    if (windows.glow > 0.0f) {
        m.emission = Color(windows.glow);
        m.emissionFromTexture = true;
    }
    return m;
}

// A rooftop: the building under it, its roof, a low painted rim, the platform trigger
// and the respawn marker.
template <class P, class... Own>
P* Rooftop(Node& root, const LevelPlatform& data, const Color& roof, const ThemeRoofs& style,
           Own&&... own) {
    const float w = data.size.x, l = data.size.y, d = data.depth;
    // The building, roof and rims stay put: drawn merged with the course around them.
    Node* building = CourseArt::Static(CourseArt::Box(
        root, "Building", {w, d, l}, FacadeOf(style.windows, {w / 6.0f, d / 6.0f}, style.facade),
        {0.0f, -d * 0.5f - 0.05f, 0.0f}));
    building->SetTag(Tags::Ground);
    CourseArt::SetLayer(*building, "Ground");
    building->AddComponent<engine::BoxCollider>(glm::vec3(w, d, l), glm::vec3(0.0f, 0.05f, 0.0f));
    CourseArt::Static(
        CourseArt::Box(root, "Roof", {w, 0.1f, l},
                       CourseArt::Textured(CourseArt::RoofTiles(), {w / 4.0f, l / 4.0f}, roof),
                       {0.0f, -0.04f, 0.0f}));
    // Rims along the long edges show where the roof ends; paint only, nothing to trip on.
    Material rim = CourseArt::Lit(style.edge);
    rim.emission = style.edge * style.edgeGlow;
    for (float side : {-1.0f, 1.0f})
        CourseArt::Static(CourseArt::Box(root, side < 0 ? "Rim Left" : "Rim Right",
                                         {0.3f, 0.12f, l}, rim,
                                         {side * (w * 0.5f - 0.15f), 0.02f, 0.0f}));
    CourseArt::Static(
        CourseArt::Box(root, "Rim Front", {w, 0.12f, 0.3f}, rim, {0.0f, 0.02f, -l * 0.5f + 0.15f}));

    // The platform's trigger is a row of thin gates across the roof rather than one block:
    // a racer crosses a gate within a few steps of arriving, running or flying, and does
    // not sit inside a volume for the whole platform (each step inside costs an exact
    // overlap test).
    auto* trigger = CourseArt::Trigger(root, "Platform Trigger", {w, kGateHeight, kGateDepth},
                                       {0.0f, kGateHeight * 0.5f - 0.5f, -l * 0.5f + kGateDepth},
                                       Tags::PlatformTrigger, CourseArt::kUnitTrigger);
    for (float z = -l * 0.5f + kGateDepth + kGateSpacing; z < l * 0.5f; z += kGateSpacing)
        trigger->GetNode()
            .AddComponent<engine::BoxCollider>(glm::vec3(w, kGateHeight, kGateDepth),
                                               glm::vec3(0.0f, kGateHeight * 0.5f - 0.5f, z))
            ->SetIsTrigger(true);
    Node* respawn = root.CreateChild("Respawn Point");
    respawn->SetLocalPosition(data.respawnPoint);
    Node* marker = CourseArt::Static(CourseArt::Shape(
        root, "Respawn Marker", Mesh::Torus(0.9f, 0.08f), CourseArt::Glow(CourseArt::kRespawn),
        {data.respawnPoint.x, 0.05f, data.respawnPoint.z}));

    return root.AddComponent<P>(
        PlatformRefs{
            .triggerEnterListener = trigger, .respawnPoint = respawn, .respawnObject = marker},
        std::forward<Own>(own)...);
}

}  // namespace

// Finds how far from the trampoline the hoop must stand for the ball to drop through it. It takes
// the launch that VelocityCalculator gives for the flight to the landing spot, solves for the
// moment the ball is at hoop height, and returns the z reached by then. The g passed in must be
// negative: zero would divide by zero, and a positive value would pick the wrong root.
float CoursePrefabs::HoopDistance(float hoopHeight, float landingDistance, float g) {
    const glm::vec3 origin(0.0f, kLaunchHeight, kLaunchZ);
    // BuildFinishTrampoline gives its controller the same 1.8 as pointsHeight.
    const glm::vec3 end(0.0f, 1.8f, landingDistance);
    const auto launch = VelocityCalculator::CalculateLaunchData(origin, end, hoopHeight + 2.0f, g);
    const glm::vec3 v = launch.InitialVelocity();
    // Ball height over time: y0 + vy t + g t²/2; the later root is the way down.
    const float a = 0.5f * g, b = v.y, c = kLaunchHeight + kBallHeight - hoopHeight;
    // A negative value means the ball never gets as high as the hoop. Clamping to zero then yields
    // the time of its highest point instead of NaN.
    const float disc = std::max(0.0f, b * b - 4.0f * a * c);
    // Since a is negative, subtracting the root gives the larger time. With g -9.81, b 10 and c -2
    // the value under the root is 60.76, and the result is about 1.81 seconds, against 0.22 on the
    // way up.
    float t = (-b - std::sqrt(disc)) / (2.0f * a);
    // Keeps the hoop between the launch and landing positions even when the solved time falls
    // outside the flight.
    t = std::clamp(t, 0.0f, launch.TimeToTarget());
    return origin.z + v.z * t;
}

void CoursePrefabs::BuildPlatform(Node& root, const LevelPlatform& data, const ThemeRoofs& style) {
    root.SetName(data.prefab.empty() ? "Platform" : data.prefab);
    const float l = data.size.y;
    switch (data.type) {
        case PlatformType::Building:
            Rooftop<BuildingPlatform>(root, data, style.roof, style);
            break;
        case PlatformType::Start: {
            Node* points = root.CreateChild("Spawn Points");
            for (std::size_t i = 0; i < data.spawnPoints.size(); ++i) {
                Node* p = points->CreateChild("Spawn " + std::to_string(i));
                p->SetLocalPosition(data.spawnPoints[i]);
                CourseArt::Shape(root, "Spawn Mark " + std::to_string(i),
                                 Mesh::Cylinder(0.7f, 0.04f), CourseArt::Lit(Rgb(0xFFFFFF, 0.85f)),
                                 {data.spawnPoints[i].x, 0.03f, data.spawnPoints[i].z});
            }
            float front = -l * 0.5f;
            for (const auto& p : data.spawnPoints)
                front = std::max(front, p.z);
            CourseArt::Static(CourseArt::Box(
                root, "Start Line", {data.size.x - 0.6f, 0.05f, 0.6f},
                CourseArt::Textured(CourseArt::HazardStripes(), {data.size.x / 2.0f, 0.3f}),
                {0.0f, 0.03f, front + 1.6f}));
            Node* vfx = root.CreateChild("Start Effect");
            vfx->SetLocalPosition({0.0f, 0.2f, front + 1.6f});
            for (float x : {-0.35f, 0.35f}) {
                auto* ps = CourseArt::Burst(*vfx, "Confetti",
                                            x < 0 ? CourseArt::kAccent : CourseArt::kTrampoline, 60,
                                            {x * data.size.x, 0.0f, 0.0f});
                ps->settings.playOnAwake = true;
                ps->settings.startSpeed = {5.0f, 9.0f};
                ps->settings.shape = engine::ParticleShape::Cone;
                ps->settings.coneAngle = 25.0f;
            }
            vfx->SetActive(false);
            // The shop shows the racer against this panel; hidden while racing.
            Material bg = Material::Colored(Rgb(0x7B61FF, 0.85f));
            bg.lit = false;
            Node* backdrop = CourseArt::Shape(
                root, "Shop Backdrop", Mesh::Quad(9.0f, 7.0f), bg,
                {data.spawnPoints.empty() ? 0.0f : data.spawnPoints[0].x, 3.0f,
                 (data.spawnPoints.empty() ? 0.0f : data.spawnPoints[0].z) + 4.0f});
            Rooftop<StartPlatform>(
                root, data, style.start, style,
                StartPlatform::Refs{
                    .spawnPointsContainer = points,
                    .vfxStart = vfx,
                    .skinBgMeshRenderer = backdrop->GetComponent<engine::MeshRenderer>()});
            backdrop->GetComponent<engine::MeshRenderer>()->SetAlpha(data.backdropAlpha);
            break;
        }
        case PlatformType::Finish: {
            Node* row = root.CreateChild("Trampolines");
            const int n = static_cast<int>(data.trampolines.size());
            const float rowZ = -l * 0.5f + data.trampolineZ;
            for (int i = 0; i < n; ++i) {
                const float x = (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) *
                                data.trampolineSpacing;
                engine::Instantiate(
                    [&](Node& t) {
                        BuildFinishTrampoline(t, data.trampolines[static_cast<std::size_t>(i)],
                                              data.trampolineSpacing, data.landingDistance);
                    },
                    kFinishTrampolinePrefab, row, root.TransformPoint({x, 0.0f, rowZ}),
                    root.Rotation());
            }
            Node* points = root.CreateChild("Finish Points");
            for (std::size_t i = 0; i < data.finishSpawnPoints.size(); ++i) {
                Node* p = points->CreateChild("Finish Spot " + std::to_string(i));
                p->SetLocalPosition(data.finishSpawnPoints[i]);
                p->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});  // facing back up the course
                p->AddComponent<FinishSpawnPoints>();
                CourseArt::Static(CourseArt::Shape(
                    root, "Finish Spot Mark " + std::to_string(i), Mesh::Cylinder(0.6f, 0.04f),
                    CourseArt::Lit(CourseArt::kAccent),
                    {data.finishSpawnPoints[i].x, 0.03f, data.finishSpawnPoints[i].z}));
            }
            Rooftop<FinishPlatform>(root, data, style.finish, style,
                                    FinishPlatform::Refs{.trampolinesControllersContainer = row,
                                                         .pointsContainer = points})
                ->minDistance = data.minDistance;
            break;
        }
    }
    for (const auto& piece : data.pieces)
        engine::Instantiate([&](Node& n) { BuildPiece(n, piece); }, piece.prefab, &root,
                            root.TransformPoint(piece.position),
                            root.Rotation() * engine::EulerToQuat({0.0f, piece.yaw, 0.0f}));
}

void CoursePrefabs::BuildPiece(Node& root, const LevelPiece& data) {
    data.record->build(root, data);
}

void CoursePrefabs::BuildFinishTrampoline(Node& root, const LevelFinishTrampoline& data,
                                          float width, float landingDistance) {
    root.SetName(kFinishTrampolinePrefab);
    const float w = width * 0.94f, depth = 2.6f;
    Node* model = root.CreateChild("Model");
    CourseArt::Box(*model, "Frame", {width, 0.2f, depth + 0.3f}, CourseArt::Lit(Rgb(0x1B2A3A)),
                   {0.0f, 0.1f, 0.0f});
    Node* surface = CourseArt::Box(
        *model, "Surface", {w, 0.08f, depth},
        CourseArt::Textured(CourseArt::TrampolineStripes(), {1.0f, 2.0f}, Rgb(0xFFFFFF)),
        {0.0f, 0.22f, 0.0f});
    model->AddComponent<TrampolineFinishAnimations>(TrampolineFinishAnimations::Refs{
        .meshRenderer = surface->GetComponent<engine::MeshRenderer>()});
    CourseArt::Chevrons(*model, {w - 0.4f, depth - 0.3f}, 0.27f, CourseArt::kChevron);

    auto* trigger =
        CourseArt::Trigger(root, "Launch Trigger", {width, 2.0f, depth}, {0.0f, 1.0f, 0.0f},
                           Tags::Trampoline, CourseArt::kUnitTrigger);
    trigger->GetNode().AddComponent<GetTrampolineData>();
    auto* front = CourseArt::Trigger(root, "Front", {width, 1.2f, 0.4f},
                                     {0.0f, 0.6f, -depth * 0.5f - 0.3f}, "Untagged", "Obstacle");
    front->GetNode().AddComponent<GetTrampolineData>();

    Node* landing = root.CreateChild("Landing Target");
    landing->SetLocalPosition({0.0f, 0.0f, landingDistance});
    CourseArt::Static(CourseArt::Shape(*landing, "Ring Outer", Mesh::Cylinder(1.3f, 0.03f),
                                       CourseArt::Lit(Rgb(0xFFFFFF)), {0.0f, 0.02f, 0.0f}));
    CourseArt::Static(CourseArt::Shape(*landing, "Ring Inner", Mesh::Cylinder(0.8f, 0.04f),
                                       CourseArt::Lit(CourseArt::kHoop), {0.0f, 0.03f, 0.0f}));

    // The hoop: ring, net and backboard, with the multiplier label over the board.
    const float g = engine::Physics::Gravity().y < 0.0f ? engine::Physics::Gravity().y : -9.81f;
    Node* hoop = root.CreateChild("Hoop");
    hoop->SetLocalPosition({0.0f, 0.0f, HoopDistance(data.hoopHeight, landingDistance, g)});
    Node* hoopModel = hoop->CreateChild("Model");
    CourseArt::Shape(*hoopModel, "Ring", Mesh::Torus(0.62f, 0.07f),
                     CourseArt::Glow(CourseArt::kHoop));
    Material net = Material::Colored(Rgb(0xFFFFFF, 0.55f));
    net.doubleSided = true;
    CourseArt::Shape(*hoopModel, "Net", Mesh::Cylinder(0.6f, 0.7f, 16, 0.38f), net,
                     {0.0f, -0.38f, 0.0f}, {180.0f, 0.0f, 0.0f});
    CourseArt::Box(*hoopModel, "Backboard", {1.9f, 1.3f, 0.08f}, CourseArt::Lit(Rgb(0xFFFFFF)),
                   {0.0f, 0.5f, 0.78f});
    CourseArt::Box(*hoopModel, "Board Mark", {0.7f, 0.5f, 0.02f}, CourseArt::Lit(CourseArt::kHoop),
                   {0.0f, 0.35f, 0.73f});
    CourseArt::Box(*hoopModel, "Pole", {0.12f, data.hoopHeight, 0.12f},
                   CourseArt::Lit(Rgb(0x2C3E50)), {0.0f, -data.hoopHeight * 0.5f, 0.9f});
    Node* hoopPoint = hoop->CreateChild("Hoop Point");
    auto* score =
        CourseArt::Trigger(*hoop, "Score Trigger", {2.0f, 0.6f, 2.0f}, {0.0f, 0.0f, 0.0f});
    Node* label = hoop->CreateChild("Multiplier Label");
    label->SetLocalPosition({0.0f, 1.75f, 0.75f});
    auto* text = label->AddComponent<engine::TextLabel>();
    text->fontSize = 1.1f;
    text->color = CourseArt::kAccent;
    text->outlineColor = Rgb(0x1B1B1B);
    text->outlineWidth = 0.18f;
    // The racer flying at the hoop passes right in front of its label.
    text->alwaysOnTop = true;
    auto* hitBall =
        CourseArt::Burst(*hoop, "Score Effect", CourseArt::kAccent, 40, {0.0f, -0.3f, 0.0f});

    auto* hoopController = hoop->AddComponent<BasketballHoopController>(
        BasketballHoopController::Refs{.modelTransform = hoopModel,
                                       .winMultiplyTextTransform = label,
                                       .winMultiplyText = text,
                                       .hitBallVfx = hitBall,
                                       .triggerEnterListener = score});
    AddScoreCelebration(*hoop, *hoopController);
    hoop->AddComponent<BasketballHoopAnimations>(
        BasketballHoopAnimations::Refs{.modelTransform = hoopModel});

    auto* hit =
        CourseArt::Burst(root, "Hit Effect", CourseArt::kTrampoline, 24, {0.0f, 0.4f, 0.0f});
    root.AddComponent<TrampolineVfxController>(
        TrampolineVfxController::Refs{.modelTransform = model, .hitVfx = hit});
    auto* t = root.AddComponent<TrampolineController>(
        TrampolineController::Refs{.triggerEnterListener = trigger,
                                   .targetLanding = landing,
                                   .hoopPosition = hoopPoint,
                                   .hoopTransform = hoop,
                                   .basketballHoopController = hoopController});
    t->trampolineType = TrampolineType::Finish;
    t->pointsHeight = 1.8f;
    auto* setup = root.AddComponent<TrampolineDataSetup>(
        TrampolineDataSetup::Refs{.trampolineController = t});
    setup->winMultiplier = data.winMultiplier;
    setup->hoopHeight = data.hoopHeight;
    setup->Apply();  // the values a level editor would have saved with the level
}

void CoursePrefabs::BuildCity(Node& root, const LevelCity& city, const ThemeCity& theme,
                              const std::vector<CourseSpan>& course, float zBegin, float zEnd) {
    root.SetName("City");
    auto* setter = root.AddComponent<CityBackgroundsScaleSetter>();
    const std::vector<CityLot> lots = CityLayout::Plan(city, theme, course, zBegin, zEnd);
    const std::size_t tints = std::max<std::size_t>(theme.tints.size(), 1);
    const auto tint = [&](int i) {
        return theme.tints.empty() ? Color(1.0f) : theme.tints[static_cast<std::size_t>(i) % tints];
    };
    int k = 0;
    for (const CityLot& lot : lots) {
        // Every lot of the level's own rows keeps its place in the setter's list, an empty
        // one too: the random draws per lot stay the same whatever the theme.
        const bool build = lot.built && (!lot.drawnOnly || engine::App::Presents());
        if (!build) {
            if (!lot.drawnOnly)
                setter->models.push_back(nullptr);
            continue;
        }
        const float w = lot.width, h = lot.height;
        Node* b = root.CreateChild("Building " + std::to_string(k++));
        b->SetLocalPosition(lot.base);
        // Scaled and turned once as the level wakes (the setter), then still for good.
        CourseArt::Static(CourseArt::Box(
            *b, "Block", {w, h, w}, FacadeOf(theme.windows, {w / 6.0f, h / 6.0f}, tint(lot.tint)),
            {0.0f, h * 0.5f, 0.0f}));
        CourseArt::Static(CourseArt::Box(*b, "Top", {w * 0.6f, 1.5f, w * 0.6f},
                                         CourseArt::Lit(tint(lot.tint + 1)),
                                         {0.0f, h + 0.75f, 0.0f}));
        if (lot.drawnOnly) {
            // Outside the level's city: scaled and turned by its own hash, as the setter
            // would.
            const std::uint32_t bits = lot.hash >> 8;
            b->SetLocalScale({1.0f, 1.0f + static_cast<float>(bits & 0xFF) / 255.0f, 1.0f});
            b->SetLocalEulerAngles({0.0f, 90.0f * static_cast<float>((bits >> 8) & 3u), 0.0f});
        } else {
            setter->models.push_back(b);
        }
    }
}

void CoursePrefabs::BuildCameraRig(Node& root, const LevelCamera& data) {
    root.SetName(kCameraRigPrefab);
    Node* child = root.CreateChild("Camera");
    child->SetLocalPosition(data.offset);
    child->SetLocalEulerAngles({data.pitch, 0.0f, 0.0f});
    auto* camera = child->AddComponent<engine::Camera>();
    camera->SetFieldOfView(data.fieldOfView);
    camera->farClip = 400.0f;
    auto* follow = root.AddComponent<CameraFollowController>(CameraFollowController::Refs{
        .cameraTransform = &root, .cameraChildTransform = child, .childCamera = camera});
    follow->xFollowSpeed = data.xFollowSpeed;
    follow->yFollowSpeed = data.yFollowSpeed;
    follow->zFollowSpeed = data.zFollowSpeed;

    Node* flashNode = root.CreateChild("Knock Out Flash");
    flashNode->AddComponent<engine::Canvas>()->sortOrder = 20;
    Node* tint = flashNode->CreateChild("Tint");
    tint->AddComponent<engine::RectTransform>()->Stretch();
    auto* flashImage = tint->AddComponent<engine::Image>();
    flashImage->color = Rgb(0xFF4A3D, 0.0f);
    flashImage->raycastTarget = false;
    follow->knockOutFlash = flashNode->AddComponent<engine::ScreenFlash>(
        engine::ScreenFlash::Refs{.image = flashImage});

    root.AddComponent<RacerVisibilityController>(
        RacerVisibilityController::Refs{.childCamera = camera});
}

void CoursePrefabs::Register() {
    using engine::Prefabs;
    for (const PieceRecord* record : PieceRegistry::All())
        Prefabs::Register(record->prefab,
                          [record](Node& n) { record->build(n, record->Defaults()); });
    Prefabs::Register(kFinishTrampolinePrefab, [](Node& n) {
        BuildFinishTrampoline(n, LevelFinishTrampoline{}, 3.4f, 12.0f);
    });
    Prefabs::Register(kCameraRigPrefab, [](Node& n) { BuildCameraRig(n, LevelCamera{}); });
    for (PlatformType type : {PlatformType::Building, PlatformType::Start, PlatformType::Finish}) {
        LevelPlatform p;
        p.type = type;
        p.prefab = type == PlatformType::Start    ? "Start Platform"
                   : type == PlatformType::Finish ? "Finish Platform"
                                                  : "Building Platform";
        if (type == PlatformType::Start)
            for (int i = 0; i < 6; ++i)
                p.spawnPoints.push_back({-5.0f + 2.0f * i, 0.0f, -3.0f});
        if (type == PlatformType::Finish) {
            p.size = {26.0f, 36.0f};
            for (int m : {2, 3, 5, 10, 5, 3, 2})
                p.trampolines.push_back({m, 3.5f});
            for (int i = 0; i < 6; ++i)
                p.finishSpawnPoints.push_back({-7.5f + 3.0f * i, 0.0f, 15.0f});
        }
        Prefabs::Register(p.prefab, [p](Node& n) { BuildPlatform(n, p); });
    }
}

}  // namespace velmora
