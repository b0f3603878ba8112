#include "corvane/systems/fade/FadePrefabs.h"

#include <glm/vec3.hpp>

#include "corvane/systems/fade/AlphaFade.h"
#include "corvane/systems/fade/CircleFade.h"
#include "corvane/systems/fade/DiagonalFade.h"
#include "corvane/systems/fade/FadeGameManager.h"
#include "corvane/systems/fade/FadeGameManagerBehaviour.h"
#include "corvane/utilities/CorvaneResourcesPaths.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/render/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CircleSoftMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace corvane {

namespace {

using engine::Node;

// Deep night blue: reads as "dark" over the bright city without the harshness of black.
const engine::Color kCover = engine::Rgb(0x0E1326);

engine::RectTransform* Rect(Node& n) {
    auto* r = n.GetComponent<engine::RectTransform>();
    return r ? r : n.AddComponent<engine::RectTransform>();
}

engine::Image* CoverImage(Node& n) {
    auto* image = n.AddComponent<engine::Image>();
    image->color = kCover;
    // Opaque while it plays, so taps do not reach the screen behind mid-fade.
    image->raycastTarget = true;
    return image;
}

// Diagonal squares: w = 4400 units; each square's image is a diamond (the square turned
// 45°) whose centre sits (1803, 1803) up-right of the square's anchor. With the squares
// sliding by (w/2, w/2) that keeps the whole screen covered from half the slide on, for
// screens up to about 1100 units from centre to corner along the diagonal (the portrait
// reference is 1060).
constexpr float kSquareSize = 4400.0f;
constexpr float kDiamondOffset = 1803.0f;

void DiagonalSquare(Node& root, const char* name, engine::RectTransform*& square,
                    engine::Image*& image) {
    Node* s = root.CreateChild(name);
    Rect(*s)->Place({0.5f, 0.5f}, {kSquareSize, kSquareSize});
    Node* diamond = s->CreateChild("Diamond");
    Rect(*diamond)->Place({0.5f, 0.5f}, {kSquareSize, kSquareSize},
                          {kDiamondOffset, kDiamondOffset});
    diamond->SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
    square = Rect(*s);
    image = CoverImage(*diamond);
}

}  // namespace

void FadePrefabs::RegisterMissing() {
    auto add = [](const char* name, engine::Prefabs::Builder builder) {
        if (!engine::Prefabs::Has(name))
            engine::Prefabs::Register(name, std::move(builder));
    };
    add(CorvaneResourcesPaths::GameFadeUI, &FadePrefabs::BuildOverlay);
    add(AlphaFade::kTemplateName, &FadePrefabs::BuildAlphaFade);
    add(CircleFade::kTemplateName, &FadePrefabs::BuildCircleFade);
    add(DiagonalFade::kTemplateName, &FadePrefabs::BuildDiagonalFade);
}

void FadePrefabs::BuildOverlay(Node& root) {
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->sortOrder = FadeGameManagerBehaviour::kSortOrder;
    Rect(root)->Stretch();
    root.AddComponent<FadeGameManagerBehaviour>();
}

void FadePrefabs::BuildAlphaFade(Node& root) {
    Rect(root)->Stretch();
    const auto& settings = FadeGameManager::Settings().alphaFade;
    auto* fade = root.AddComponent<AlphaFade>(AlphaFade::Refs{.fadeImage = CoverImage(root)});
    fade->fadeImage->SetAlpha(0.0f);
    fade->fadeDurationAnim = settings.fadeDurationAnim;
    fade->fadeEase = settings.fadeEase;
}

void FadePrefabs::BuildCircleFade(Node& root) {
    Rect(root)->Stretch();
    const auto& settings = FadeGameManager::Settings().circleFade;
    engine::Image* cover = CoverImage(root);
    cover->SetAlpha(0.0f);
    // 1100 units across: at the open scale (1.8 by default) the hole leaves the corners
    // of a portrait screen shaded; closed (0.1) it is a dot of 110 units.
    Node* circle = root.CreateChild("Circle");
    Rect(*circle)->Place({0.5f, 0.5f}, {1100.0f, 1100.0f});
    auto* mask = root.AddComponent<engine::CircleSoftMask>();
    mask->circle = Rect(*circle);
    mask->softness = 60.0f;
    mask->SetEnabled(false);
    auto* fade = root.AddComponent<CircleFade>(
        CircleFade::Refs{.fadeImage = cover, .circleTransform = circle, .circleMask = mask});
    fade->circleTargetScale = settings.circleTargetScale;
    fade->fadeDurationAnim = settings.fadeDurationAnim;
    fade->backgroundEase = settings.backgroundEase;
    fade->circledEase = settings.circledEase;
}

void FadePrefabs::BuildDiagonalFade(Node& root) {
    Rect(root)->Stretch();
    const auto& settings = FadeGameManager::Settings().diagonalFade;
    engine::RectTransform *square1 = nullptr, *square2 = nullptr;
    engine::Image *image1 = nullptr, *image2 = nullptr;
    DiagonalSquare(root, "Fade Square 1", square1, image1);
    DiagonalSquare(root, "Fade Square 2", square2, image2);
    image1->SetAlpha(0.0f);
    image2->SetAlpha(0.0f);
    auto* fade = root.AddComponent<DiagonalFade>(DiagonalFade::Refs{.fadeSquare1 = square1,
                                                                    .fadeSquare2 = square2,
                                                                    .fadeImage1 = image1,
                                                                    .fadeImage2 = image2});
    fade->fadeDurationAnim = settings.fadeDurationAnim;
    fade->backgroundEase = settings.backgroundEase;
    fade->diagonalEase = settings.diagonalEase;
}

}  // namespace corvane
