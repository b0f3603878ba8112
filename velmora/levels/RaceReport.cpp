#include "velmora/levels/RaceReport.h"

#include <cmath>

#include "corvane/systems/advertising/AdvertisingManager.h"
#include "corvane/systems/currency/GameCurrencyManager.h"
#include "corvane/systems/fade/FadeGameManager.h"
#include "corvane/systems/gamestate/GameStateManager.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "velmora/events/GameLevelFinishedEvent.h"
#include "velmora/events/GameLevelStartEvent.h"
#include "velmora/events/OpenLeaderboardPanelEvent.h"
#include "velmora/events/PlayerOnFinishEvent.h"
#include "velmora/events/ShopPanelStateChangedEvent.h"
#include "velmora/events/TimerCountDoneEvent.h"
#include "velmora/managers/LoadLevelManager.h"
#include "velmora/managers/StartGameStateManager.h"
#include "velmora/skins/SkinsManager.h"
#include "velmora/standings/RaceModel.h"
#include "velmora/standings/UIDistanceTraveledController.h"
#include "velmora/standings/UnitTraveledDataController.h"
#include "velmora/ui/levelcomplete/LeaderboardController.h"
#include "velmora/units/base/UnitController.h"
#include "velmora/units/base/UnitSkinsController.h"

namespace velmora {

using corvane::PubSubManager;

void RaceReport::Awake() {
    timeline.reserve(64);  // more steps than a level's loop has
    leaderboard.all.reserve(4);
    stage = LoadLevelManager::CurrentStage();
    Own(corvane::FadeGameManager::OnFadeComplete().Connect(this, &RaceReport::OnFadeComplete));
    Own(corvane::GameStateManager::OnGameStateChange().Connect(this, &RaceReport::OnGameState));
    Own(corvane::GameCurrencyManager::OnGameCurrencyChange().Connect(this,
                                                                     &RaceReport::OnCurrency));
    Own(StartGameStateManager::StartFadeIn().Connect(this, &RaceReport::OnContinue));
    Own(PubSubManager::Connect<GameLevelStartEvent>(this, &RaceReport::OnStart));
    Own(PubSubManager::Connect<TimerCountDoneEvent>(this, &RaceReport::OnCountdownDone));
    Own(PubSubManager::Connect<PlayerOnFinishEvent>(this, &RaceReport::OnPlayerScored));
    Own(PubSubManager::Connect<GameLevelFinishedEvent>(this, &RaceReport::OnLevelFinished));
    Own(PubSubManager::Connect<OpenLeaderboardPanelEvent>(this, &RaceReport::OnStagePanelClosed));
    Own(PubSubManager::Connect<ShopPanelStateChangedEvent>(this, &RaceReport::OnShop));
    Own(SkinsManager::OnSkinPurchased().Connect(this, &RaceReport::OnSkinPurchased));
}

void RaceReport::OnShop(ShopPanelStateChangedEvent data) {
    Note(data.IsOpen ? "shop_opened" : "shop_closed");
}

// Only the pointer is stored, not the characters, so text from a temporary string would be gone by
// the time ToJson reads it.
void RaceReport::Note(const char* step) {
    timeline.push_back({engine::Time::UnscaledTime(), step});
}

// FadeOut is the fade that uncovers the level. The flag lets only the first call add the step,
// since OnGameState also calls this.
void RaceReport::OnFadeComplete(corvane::FadeType type) {
    if (type == corvane::FadeType::FadeOut && !uncoveredNoted) {
        uncoveredNoted = true;
        Note("uncovered");
    }
}

void RaceReport::OnGameState(corvane::GameState state) {
    if (state != corvane::GameState::Menu)
        return;
    // The level controller hears the end of the fade first and opens the menu from it.
    OnFadeComplete(corvane::FadeType::FadeOut);
    // The call above has already put "uncovered" in the timeline, so it precedes "menu" even when
    // the controller changes the state from inside its own fade handler. The fade event that
    // reaches this object afterwards is dropped by uncoveredNoted.
    Note("menu");
}

// The controller works out its finish time in its own handler of this same event, so it has to
// hear the event before the report does for the value to belong to this run. With no controller in
// the scene, time stays empty.
void RaceReport::OnLevelFinished(GameLevelFinishedEvent data) {
    result = data.GameLevelDoneType == GameLevelDoneType::win ? "win" : "lose";
    if (auto* level =
            engine::SceneManager::Get().ActiveScene().FindComponent<StartGameStateManager>(false))
        time = level->LastFinishTime();
}

void RaceReport::OnCurrency(corvane::Coins, corvane::Coins delta) {
    // What the leaderboard's continue pays; the debug key's coins are not the level's.
    if (playerScored && !continued && delta > 0)
        coins += static_cast<double>(delta);
}

// Repeated continue events are ignored, so the timeline gets one step. Setting the flag also ends
// the coin count in OnCurrency.
void RaceReport::OnContinue() {
    if (continued)
        return;
    continued = true;
    Note("continue");
}

// Without a race model the answer is false, so a scene that has none never reaches the quit in
// Update.
bool RaceReport::AllFinished() const {
    const RaceModel* model = RaceModel::Current();
    return model && model->AllFinished();
}

void RaceReport::Update() {
    if (playerScored && !leaderboardNoted) {
        const LeaderboardController* board =
            engine::SceneManager::Get().ActiveScene().FindFirstCached(leaderboard);
        // The board can be in the scene before it is filled, so the step waits for rows. Once
        // noted, the lookup is no longer made.
        if (board && board->HasRows()) {
            leaderboardNoted = true;
            Note("leaderboard_opened");
        }
    }
    const bool showing = corvane::AdvertisingManager::InterstitialShowing();
    const double lastShow = corvane::AdvertisingManager::LastAdShowTime();
    // Compares this frame with the last one. A change of showing is an ad opening or closing; a
    // new show time while no ad is up in either frame is a failed display. For example, a stored
    // time of 0 followed by 42.5 with showing false both times adds "interstitial_failed". The
    // initial -1 means there is nothing to compare with yet, so the first frame only stores its
    // reading.
    if (showing != adShowing) {
        adShowing = showing;
        Note(showing ? "interstitial_shown" : "interstitial_closed");
    } else if (!showing && lastShow != lastAdShowTime && lastAdShowTime >= 0.0) {
        // The cooldown restarted without an ad on screen: it failed to display.
        Note("interstitial_failed");
    }
    // Stored on every frame, also when an ad opened or closed, so that the show time which came
    // with that ad is not taken for a failure on the next frame.
    lastAdShowTime = lastShow;
    if (finishedNoted || !AllFinished())
        return;
    // Set before quitting so that the app is asked to quit only once. When quitWhenFinished is
    // off, later frames still run the checks above and keep adding steps.
    finishedNoted = true;
    if (quitWhenFinished)
        if (auto* app = engine::App::Current())
            app->Quit();
}

// Changes nothing, so it can be called during the race as well. Fields that are not known yet are
// left out instead of being written as zero.
nlohmann::json RaceReport::ToJson() const {
    // The standings as the last sort left them: the order the player saw.
    const RaceModel* model = RaceModel::Current();
    const auto& units = UIDistanceTraveledController::GetUnitsSortedList();
    nlohmann::json racers = nlohmann::json::array();
    int playerPlace = 0;
    bool playerFinished = false;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const UnitTraveledDataController* u = units[i];
        // The list is ordered from first place down, so index 0 is place 1.
        const int place = static_cast<int>(i) + 1;
        const auto* unit = u->GetNode().GetComponent<UnitController>();
        if (u->IsPlayer()) {
            playerPlace = place;
            playerFinished = u->UpdatePositionBlocked();
        }
        // Stays empty when the racer has no skins component or its skin is not found in the
        // catalogue; the key is written either way.
        std::string skin;
        if (const auto* skins = u->GetNode().GetComponent<UnitSkinsController>())
            if (const SkinData* d = SkinsManager::FindSkin(skins->CurrentSkinData()))
                skin = d->SkinName();
        racers.push_back({{"name", u->UnitName()},
                          {"player", u->IsPlayer()},
                          {"skin", skin},
                          {"finished", u->UpdatePositionBlocked()},
                          {"place", place},
                          {"points", u->AmountPointsCollected()},
                          {"multiplier", u->BonusType()},
                          {"deaths", model ? model->Deaths(unit) : 0}});
    }
    nlohmann::json level = {{"level", buildIndex}, {"stage", stage}};
    // The result from the finish event takes precedence. If the player has finished but that event
    // has not come, the place decides: third is a win, fourth a loss. A player still running gets
    // no result.
    if (result)
        level["result"] = *result;
    else if (playerFinished)
        level["result"] = playerPlace <= 3 ? "win" : "lose";
    // Zero means that no unit in the list was the player.
    if (playerPlace > 0)
        level["player_place"] = playerPlace;
    // A missing key means continue was not pressed, while 0 means it was pressed and nothing was
    // counted.
    if (continued)
        level["coins"] = coins;
    if (time)
        level["time"] = *time;
    nlohmann::json steps = nlohmann::json::array();
    // Times are rounded to milliseconds: 12.34567 becomes 12345.67, then 12346, and is written as
    // 12.346.
    for (const Step& s : timeline)
        steps.push_back({{"t", std::round(s.t * 1000.0) / 1000.0}, {"step", s.step}});
    level["timeline"] = std::move(steps);
    level["racers"] = std::move(racers);
    return level;
}

}  // namespace velmora
