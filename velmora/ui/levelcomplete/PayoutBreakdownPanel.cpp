#include "velmora/ui/levelcomplete/PayoutBreakdownPanel.h"

#include <cmath>

#include "corvane/systems/currency/GameCurrencyManager.h"
#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "velmora/standings/OrdinalCases.h"
#include "velmora/ui/levelcomplete/LeaderboardController.h"

namespace velmora {

namespace {

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string Text(const engine::Text* t) {
    return t ? t->GetText() : std::string();
}

}  // namespace

void PayoutBreakdownPanel::Awake() {
    GetNode().SetLocalScale(glm::vec3(0.0f));
}

void PayoutBreakdownPanel::Show(float points, int bonusType, int place, float coins, float delay) {
    using corvane::GameCurrencyManager;
    if (pointsText)
        pointsText->SetText(GameCurrencyManager::GetDisplayString(points));
    if (bonusText)
        bonusText->SetText("x" + std::to_string(bonusType == 0 ? 1 : bonusType));
    if (placeText)
        placeText->SetText(
            "x" + std::to_string(static_cast<int>(LeaderboardController::PlaceFactor(place))));
    if (placeCaptionText)
        placeCaptionText->SetText(Upper(OrdinalCases::PlaceText(place - 1)) + " PLACE");
    if (coinsText)
        coinsText->SetText(GameCurrencyManager::GetDisplayString(
            static_cast<corvane::Coins>(std::lround(coins))));  // the whole coins paid

    GetNode().SetLocalScale(glm::vec3(0.0f));
    scaleTween.Kill();
    scaleTween = engine::Tween::DoScale(GetNode(), 1.0f, 0.4f)
                     .SetEase(engine::Ease::OutBack)
                     .SetDelay(delay);
}

std::string PayoutBreakdownPanel::Equation() const {
    return Text(pointsText) + " × " + Text(bonusText) + " × " + Text(placeText) + " = " +
           Text(coinsText);
}

}  // namespace velmora
