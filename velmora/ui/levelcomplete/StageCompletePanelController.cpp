#include "velmora/ui/levelcomplete/StageCompletePanelController.h"

#include <string>

#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "velmora/events/GameLevelFinishedEvent.h"
#include "velmora/events/OpenLeaderboardPanelEvent.h"
#include "velmora/events/PlayerOnFinishEvent.h"
#include "velmora/managers/LoadLevelManager.h"
#include "velmora/standings/OrdinalCases.h"
#include "velmora/standings/UIDistanceTraveledController.h"
#include "velmora/standings/UnitTraveledDataController.h"
#include "velmora/ui/levelcomplete/LeaderboardController.h"
#include "velmora/ui/levelcomplete/ResultsConfetti.h"

namespace velmora {

using corvane::PubSubManager;
using engine::Ease;
using engine::Tween;

namespace {

void Tint(engine::Graphic* graphic, const engine::Color& color) {
    if (graphic)
        graphic->SetColor({color.r, color.g, color.b, graphic->Alpha()});
}

float Width(const engine::RectTransform* rect) {
    return rect->Size().x;
}

}  // namespace

StageCompletePanelController::Wording StageCompletePanelController::WordingFor(int placeIndex) {
    const auto factor = [](int index) {
        return std::to_string(static_cast<int>(LeaderboardController::PlaceFactor(index + 1)));
    };
    if (LevelDoneTypeForPlace(placeIndex) == GameLevelDoneType::win)
        return placeIndex == 0 ? Wording{"YOU WIN!", "TOP PLACE BONUS x" + factor(0), true}
                               : Wording{"PODIUM!", "PLACE BONUS x" + factor(placeIndex), true};
    if (placeIndex == 3)
        return {"SO CLOSE!", "ONE PLACE OFF THE PODIUM", false};
    return {"NICE RUN!", "KEEP GOING - TOP 3 WINS", false};
}

void StageCompletePanelController::InitData() {
    if (!listening_) {
        Own(PubSubManager::Connect<PlayerOnFinishEvent>(
            this, &StageCompletePanelController::ActivatePanel));
        if (auto* button = closePanelButton.Get())
            Own(button->onClick.Connect(this, &StageCompletePanelController::ClosePanel));
        listening_ = true;
    }

    if (bgImage)
        bgInitFadeValue = bgImage->Alpha();
    if (placeInfoBgImage)
        placeInfoBgFadeValue = placeInfoBgImage->Alpha();
    if (stageCompletePanel)
        stageCompletePanelScale = stageCompletePanel->SizeDelta();

    for (engine::Graphic* g : std::initializer_list<engine::Graphic*>{
             bgImage, stageText, completeText, placeInfoBgImage, resultLineText})
        if (g)
            g->SetAlpha(0.0f);
    if (placeInfoPanel)
        placeInfoPanel->SetLocalScale(glm::vec3(0.0f));
    if (stageCompletePanel)
        stageCompletePanel->SetSizeDelta({0.0f, stageCompletePanelScale.y});

    topLineTargetPosition = 0.0f;
    botLineTargetPosition = 0.0f;
    // Just out of place, on opposite sides.
    if (topLine)
        SetHorizontalPosition(topLine, topLine->AnchoredPosition().x + Width(topLine));
    if (botLine)
        SetHorizontalPosition(botLine, botLine->AnchoredPosition().x - Width(botLine));

    if (stageText)
        stageText->SetText("Stage " + std::to_string(LoadLevelManager::CurrentStage()));
    panelIsActivated = false;
    canClosePanel = false;
    shownPlace_ = -1;
    shownWin_ = false;
}

void StageCompletePanelController::SetHorizontalPosition(engine::RectTransform* rect, float x) {
    rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
}

engine::TweenHandle StageCompletePanelController::MoveLineX(engine::RectTransform* rect, float x,
                                                            float duration) {
    // Only x is tweened; y is read back on each step, so a change made to it meanwhile survives.
    return Tween::To([rect] { return rect->AnchoredPosition().x; },
                     [rect](float v) {
                         rect->SetAnchoredPosition({v, rect->AnchoredPosition().y});
                     },
                     x, duration)
        .SetTarget(rect);
}

void StageCompletePanelController::ActivatePanel() {
    if (panelIsActivated)
        return;
    panelIsActivated = true;

    // Nothing still animating from the race carries on into the results.
    Tween::CompleteAll();

    const auto& units = UIDistanceTraveledController::GetUnitsSortedList();
    int index = -1;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] && units[i]->IsPlayer()) {
            index = static_cast<int>(i);
            break;
        }
    }
    shownPlace_ = index;
    if (index >= 0) {
        const std::string number = std::to_string(index + 1);
        if (placeText)
            placeText->SetText(number);
        // The suffix of the full place text, so a field larger than the table still reads.
        if (placeOrdinalCaseText)
            placeOrdinalCaseText->SetText(OrdinalCases::PlaceText(index).substr(number.size()));
    }
    // A win reads as one in words and colour and gets its confetti; a loss is told apart
    // in a calmer colour, with a line to go on.
    const Wording wording = WordingFor(index);
    shownWin_ = wording.win;
    const engine::Color& accent = wording.win ? winColor : loseColor;
    if (completeText) {
        completeText->SetText(wording.title);
        Tint(completeText, accent);
    }
    if (resultLineText)
        resultLineText->SetText(wording.line);
    for (engine::Graphic* g : accentGraphics)
        Tint(g, accent);
    if (confetti) {
        if (wording.win)
            confetti->Play();
        else
            confetti->Stop();
    }

    if (bgImage) {
        bgFadeTween.Kill();
        bgFadeTween = engine::FadeTo(bgImage, bgInitFadeValue, 0.3f).SetEase(Ease::Flash);
    }
    if (stageCompletePanel) {
        panelSizeTween.Kill();
        panelSizeTween = engine::SizeTo(stageCompletePanel, stageCompletePanelScale, 0.5f)
                             .SetEase(Ease::OutSine)
                             .SetDelay(0.3f);
    }
    if (stageText) {
        stageTextFadeTween.Kill();
        stageTextFadeTween =
            engine::FadeTo(stageText, 1.0f, 0.3f).SetEase(Ease::OutSine).SetDelay(0.7f);
    }
    if (completeText) {
        completeTextFadeTween.Kill();
        completeTextFadeTween =
            engine::FadeTo(completeText, 1.0f, 0.5f).SetEase(Ease::OutSine).SetDelay(1.1f);
    }
    if (resultLineText) {
        resultLineFadeTween.Kill();
        resultLineFadeTween =
            engine::FadeTo(resultLineText, 1.0f, 0.5f).SetEase(Ease::OutSine).SetDelay(1.4f);
    }
    if (placeInfoBgImage) {
        placeInfoBgFadeTween.Kill();
        placeInfoBgFadeTween = engine::FadeTo(placeInfoBgImage, placeInfoBgFadeValue, 0.5f)
                                   .SetEase(Ease::OutBack)
                                   .SetDelay(0.5f);
    }
    if (placeInfoPanel) {
        placeInfoScaleTween.Kill();
        placeInfoScaleTween =
            Tween::DoScale(*placeInfoPanel, 1.0f, 0.5f).SetEase(Ease::OutBack).SetDelay(0.5f);
    }
    if (topLine) {
        topLineTween.Kill();
        topLineTween =
            MoveLineX(topLine, topLineTargetPosition, 1.0f).SetEase(Ease::OutQuart).SetDelay(0.7f);
    }
    if (botLine) {
        botLineTween.Kill();
        botLineTween =
            MoveLineX(botLine, botLineTargetPosition, 1.0f).SetEase(Ease::OutQuart).SetDelay(0.7f);
    }
    auto shake = [](engine::RectTransform* rect) {
        return Tween::Shake([rect] { return rect->AnchoredPosition(); },
                            [rect](glm::vec2 p) { rect->SetAnchoredPosition(p); }, 0.5f,
                            glm::vec2(5.0f), 10, 90.0f, false, true)
            .SetTarget(rect)
            .SetEase(Ease::InExpo)
            .SetDelay(0.5f);
    };
    if (topLineChild) {
        topLineShakeTween.Kill();
        topLineShakeTween = shake(topLineChild);
    }
    if (botLineChild) {
        botLineShakeTween.Kill();
        botLineShakeTween = shake(botLineChild);
    }

    // A player missing from the standings cannot have placed.
    PubSubManager::Publish(
        GameLevelFinishedEvent{wording.win ? GameLevelDoneType::win : GameLevelDoneType::lose});

    closableCall.Kill();
    closableCall = Tween::DelayedCall(2.0f, [this] { canClosePanel = true; }).SetTarget(this);
    autoCloseCall.Kill();
    autoCloseCall = Tween::DelayedCall(4.5f, [this] { ClosePanel(); }).SetTarget(this);
}

void StageCompletePanelController::ClosePanel() {
    if (!canClosePanel)
        return;
    canClosePanel = false;
    topLineTween.Kill();
    botLineTween.Kill();
    topLineShakeTween.Kill();
    botLineShakeTween.Kill();

    if (stageCompletePanel) {
        panelSizeTween.Kill();
        panelSizeTween =
            engine::SizeTo(stageCompletePanel, glm::vec2(0.0f), 0.5f).SetEase(Ease::InSine);
    }
    if (stageText) {
        stageTextScaleTween.Kill();
        stageTextScaleTween =
            Tween::DoScale(stageText->GetNode(), 0.0f, 0.3f).SetEase(Ease::InSine);
    }
    if (completeText) {
        completeTextScaleTween.Kill();
        completeTextScaleTween =
            Tween::DoScale(completeText->GetNode(), 0.0f, 0.3f).SetEase(Ease::InSine);
    }
    if (resultLineText) {
        resultLineScaleTween.Kill();
        resultLineScaleTween =
            Tween::DoScale(resultLineText->GetNode(), 0.0f, 0.3f).SetEase(Ease::InSine);
    }
    if (topLine)
        topLineTween =
            MoveLineX(topLine, topLineTargetPosition + Width(topLine), 0.5f).SetEase(Ease::InQuad);
    if (botLine)
        botLineTween =
            MoveLineX(botLine, botLineTargetPosition - Width(botLine), 0.5f).SetEase(Ease::InQuad);
    if (placeInfoPanel) {
        placeInfoScaleTween.Kill();
        placeInfoScaleTween = Tween::DoScale(*placeInfoPanel, 0.0f, 0.5f).SetEase(Ease::InBack);
    }
    if (placeInfoBgImage) {
        placeInfoBgFadeTween.Kill();
        placeInfoBgFadeTween = engine::FadeTo(placeInfoBgImage, 0.0f, 0.5f).SetEase(Ease::InBack);
    }

    // The leaderboard opens while this panel shrinks.
    PubSubManager::Publish(OpenLeaderboardPanelEvent{});
}

}  // namespace velmora
