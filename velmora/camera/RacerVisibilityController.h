#pragma once

#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Required.h"
#include "engine/ui/LabelLayout.h"
#include "velmora/camera/RacerFade.h"

namespace engine {
class Button;
class Camera;
class InputField;
class MeshRenderer;
class Node;
class ParticleSystem;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace velmora {

class CameraFollowController;
class UnitBallController;
class UnitTraveledDataController;
struct ShopPanelStateChangedEvent;

// What the racer visibility is built with: the camera it looks through.
struct RacerVisibilityRefs {
    engine::Required<engine::Camera*> childCamera;
};

// Keeps the player's racer readable, after the camera has moved each frame: racers
// between the camera and the player (or right in front of the lens) fade out, label
// first and then body, and the floating labels are laid out on screen (engine::LabelLayout) so
// that they stay inside it, clear of the HUD, of the menu's controls, of the player's
// racer and of each other. Bot labels hide while the shop is open. Through the finish
// flight the player's ball and hoop count as part of the player: racers in front of
// them fade, other hoops' bursts over them are cleared and hoop labels over the racer
// or its ball thin out.
class RacerVisibilityController : public engine::Component, public RacerVisibilityRefs {
  public:
    using Refs = RacerVisibilityRefs;
    explicit RacerVisibilityController(Refs refs) : Refs(std::move(refs)) {}

    // The ring on the ground under the player's racer (a child of its root); it goes in the
    // finish flight, where up in the air it would read as one more hoop.
    static constexpr const char* kPlayerRingName = "Player Ring";

    static constexpr float kFadedAlpha = RacerFade::kFadedBody;
    static constexpr float kFadeRate = 10.0f;       // per second, towards the target
    static constexpr float kLabelFadeRate = 20.0f;  // labels go quicker than bodies
    static constexpr float kMoveRate = 12.0f;       // labels sliding to their place
    static constexpr float kNearFadeDepth = RacerFade::kBodyFadeDistance;
    // Farther than this in one frame, a racer was put back rather than moved.
    static constexpr float kJumpDistance = 3.0f;
    // A course label over the player's racer or ball is thinned to this.
    static constexpr float kFixedOverPlayerAlpha = 0.25f;
    // The screen area labels may use: below the HUD, above the banner.
    static constexpr float kTopShare = 0.78f;
    static constexpr float kBottomShare = 0.1f;
    // A label wider than this share of the screen is hidden instead of laid out.
    static constexpr float kMaxLabelShare = 0.45f;
    // ...and one shorter than this share of the screen's height is too small to read.
    static constexpr float kMinLabelHeight = 0.015f;
    // How far in from the screen's sides a nudged course label is kept, in pixels.
    static constexpr float kSideMargin = 6.0f;

    // A racer's box on screen (pixels) and its distance from the camera.
    struct RacerBox {
        engine::ScreenRect rect;
        float depth = 0.0f;
    };
    // Whether a racer is in the way: nearer than the player and over its box, or filling
    // the column of screen below it.
    static bool Occludes(const RacerBox& racer, const RacerBox& player);
    static float Approach(float current, float target, float rate, float dt);

    // The fade a racer is shown at (1 opaque), and its label's; for tests and tools.
    float BodyAlphaOf(const engine::Node& racer) const;
    float LabelAlphaOf(const engine::Node& racer) const;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    struct Tracked {
        engine::Ref<UnitTraveledDataController> data;
        engine::Ref<engine::Node> label;
        glm::vec3 labelLocal{0.0f};
        // Weak, with each one's own alpha: a racer's parts can go before the racer does (a
        // scene torn down, a crown taken off).
        std::vector<std::pair<engine::Ref<engine::MeshRenderer>, float>> body;
        std::vector<std::pair<engine::Ref<engine::MeshRenderer>, float>> labelMeshes;
        std::vector<std::pair<engine::Ref<engine::TextLabel>, float>> texts;
        float bodyAlpha = 1.0f;
        float labelAlpha = 1.0f;
        glm::vec3 lastPosition{0.0f};
        bool seen = false;
        glm::vec2 offset{0.0f};
        glm::vec2 placedOffset{0.0f};  // the layout's last answer
        bool placed = false;
    };

    void ShopPanelStateChanged(ShopPanelStateChangedEvent data);
    // The on-screen boxes of the shown buttons and text fields.
    void GatherControls(std::vector<engine::ScreenRect>& out, float dt);
    // The player's ball added to the player's box.
    void GrowByBall(engine::ScreenRect& playerRect, const UnitTraveledDataController& player);
    // In the finish flight, the hoop the player's ball flies to.
    bool HoopRect(RacerBox& out) const;
    void ClearBurstsOver(const engine::ScreenRect& focus);
    bool BallRect(engine::ScreenRect& out) const;
    Tracked* Find(const UnitTraveledDataController* data);
    const Tracked* FindByNode(const engine::Node& racer) const;
    void Track(UnitTraveledDataController* data);
    RacerBox BoxOf(const engine::Node& racer) const;
    bool LabelRect(const Tracked& t, engine::ScreenRect& rect, float& depth) const;
    // The course's own labels (the hoops' multipliers): they are blockers for the racers'
    // labels, and one cut by the screen's side is nudged in while its centre is on screen.
    void LayFixedLabels(std::vector<engine::ScreenRect>& out, float dt);
    void MoveLabel(Tracked& t, glm::vec2 offset);
    // The world point shown offset pixels away from natural.
    glm::vec3 WorldForScreenOffset(const glm::vec3& natural, glm::vec2 offset) const;
    static void Apply(Tracked& t);
    static void Restore(Tracked& t);

    struct FixedLabel {
        engine::Ref<engine::TextLabel> text;
        glm::vec3 local{0.0f};
        float offsetX = 0.0f;
        float baseAlpha = 1.0f;
        float alpha = 1.0f;
    };

    std::vector<Tracked> tracked;
    std::vector<FixedLabel> fixedLabels;
    std::vector<engine::TextLabel*> registrySeen;  // the live texts when last sorted out
    std::vector<std::size_t> activeFixed;          // the course's among them
    std::vector<engine::LabelLayout::Request> requests;
    std::vector<std::size_t> requestOwner;
    std::vector<engine::ScreenRect> blockers;
    std::vector<float> bodyTargets;
    std::vector<float> labelTargets;
    std::vector<char> laidOut;
    std::vector<engine::ScreenRect> keepClear;  // no racer label may cover these this frame
    std::vector<engine::Ref<engine::RectTransform>> controls;
    std::vector<engine::Button*> buttonsFound;
    std::vector<engine::InputField*> fieldsFound;
    std::vector<engine::Ref<engine::ParticleSystem>> hoopBursts;
    std::size_t canvasesSeen = 0;
    float controlsAge = 1e9f;
    engine::Ref<UnitBallController> playerBall;
    engine::Ref<engine::Node> playerRing;
    engine::Ref<CameraFollowController> follow;  // the rig's, beside this
    engine::ScreenRect playerFocus;     // the player's box this frame, ball and hoop included
    engine::ScreenRect playerBodyBall;  // the racer and its ball only
    engine::ScreenRect playerLabel;     // where the player's own label stands this frame
    bool havePlayerLabel = false;
    engine::ScreenRect lastPlayerLabel;  // ...and last frame, for what is laid out before it
    bool hadPlayerLabel = false;
    RacerBox hoopBox;  // the player's hoop in the finish flight
    bool haveHoop = false;
    bool havePlayerFocus = false;
    bool shopOpen = false;
    engine::LabelLayout layout;
};

}  // namespace velmora
