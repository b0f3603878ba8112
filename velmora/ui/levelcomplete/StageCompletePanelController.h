#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Required.h"
#include "engine/render/Color.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Button;
class Graphic;
class Image;
class Node;
class RectTransform;
class Text;
}  // namespace engine

namespace velmora {

class ResultsConfetti;

// What the stage-complete panel is built with. The line under the title, the parts
// tinted with the result's colour and the confetti of a win are optional.
struct StageCompletePanelRefs {
    engine::Required<engine::RectTransform*> stageCompletePanel;
    engine::Required<engine::Text*> stageText;
    engine::Required<engine::Text*> completeText;
    engine::Required<engine::Node*> placeInfoPanel;
    engine::Required<engine::Text*> placeText;
    engine::Required<engine::Text*> placeOrdinalCaseText;
    engine::Required<engine::RectTransform*> topLine;
    engine::Required<engine::RectTransform*> botLine;
    engine::Required<engine::RectTransform*> topLineChild;
    engine::Required<engine::RectTransform*> botLineChild;
    engine::Required<engine::Image*> bgImage;
    engine::Required<engine::Image*> placeInfoBgImage;
    engine::Required<engine::Ref<engine::Button>> closePanelButton;
    engine::Text* resultLineText = nullptr;
    std::vector<engine::Graphic*> accentGraphics = {};
    ResultsConfetti* confetti = nullptr;
};

// The first results panel: the stage and the player's final place, and the level result
// on the bus. Closes by itself 4.5 s after opening, or by its button from 2 s on, and
// then opens the leaderboard.
class StageCompletePanelController : public engine::Component, public StageCompletePanelRefs {
  public:
    using Refs = StageCompletePanelRefs;
    explicit StageCompletePanelController(Refs refs) : Refs(std::move(refs)) {}

    engine::Color winColor{1.0f, 0.784f, 0.239f, 1.0f};
    engine::Color loseColor{0.498f, 0.816f, 1.0f, 1.0f};

    // What the panel says for a 0-based place (-1: the player is not in the standings).
    // Places 1 to 3 are a win, as the level result on the bus; a loss still cheers.
    struct Wording {
        std::string title;
        std::string line;
        bool win = false;
    };
    static Wording WordingFor(int placeIndex);

    // Set-up; run by the leaderboard's set-up so both are ready in one order.
    void InitData();
    void ActivatePanel();
    void ClosePanel();

    bool CanClosePanel() const { return canClosePanel; }
    bool PanelIsActivated() const { return panelIsActivated; }
    // The 0-based place shown, -1 before the panel opened.
    int ShownPlayerPlace() const { return shownPlace_; }
    bool ShownWin() const { return shownWin_; }

  private:
    void SetHorizontalPosition(engine::RectTransform* rect, float x);
    engine::TweenHandle MoveLineX(engine::RectTransform* rect, float x, float duration);

    float bgInitFadeValue = 0.0f;
    float placeInfoBgFadeValue = 0.0f;
    bool canClosePanel = false;
    bool panelIsActivated = false;
    glm::vec2 stageCompletePanelScale{0.0f};
    float topLineTargetPosition = 0.0f;
    float botLineTargetPosition = 0.0f;
    int shownPlace_ = -1;
    bool shownWin_ = false;
    bool listening_ = false;

    engine::TweenHandle topLineTween;
    engine::TweenHandle botLineTween;
    engine::TweenHandle topLineShakeTween;
    engine::TweenHandle botLineShakeTween;
    engine::TweenHandle bgFadeTween;
    engine::TweenHandle panelSizeTween;
    engine::TweenHandle stageTextFadeTween;
    engine::TweenHandle completeTextFadeTween;
    engine::TweenHandle stageTextScaleTween;
    engine::TweenHandle completeTextScaleTween;
    engine::TweenHandle resultLineFadeTween;
    engine::TweenHandle resultLineScaleTween;
    engine::TweenHandle placeInfoBgFadeTween;
    engine::TweenHandle placeInfoScaleTween;
    engine::TweenHandle closableCall;
    engine::TweenHandle autoCloseCall;
};

}  // namespace velmora
