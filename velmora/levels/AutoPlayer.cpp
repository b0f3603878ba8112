#include "velmora/levels/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/trigonometric.hpp>

#include "corvane/systems/advertising/AdvertisingManager.h"
#include "corvane/systems/currency/GameCurrencyManager.h"
#include "corvane/systems/gamestate/GameStateManager.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "velmora/course/spawning/SpawnUnitsManager.h"
#include "velmora/events/TimerCountDoneEvent.h"
#include "velmora/levels/LevelData.h"
#include "velmora/levels/RaceStarter.h"
#include "velmora/managers/PlayLevelState.h"
#include "velmora/skins/SkinsManager.h"
#include "velmora/ui/countdown/UITimerCountController.h"
#include "velmora/ui/levelcomplete/LeaderboardController.h"
#include "velmora/ui/levelcomplete/StageCompletePanelController.h"
#include "velmora/ui/mainmenu/shop/ShopPanelController.h"
#include "velmora/ui/mainmenu/shop/SkinsSpawnManager.h"
#include "velmora/ui/mainmenu/shop/UISkinElementController.h"

namespace velmora {

namespace {
// Null when the active scene has no such component; the callers test for it and wait or skip.
template <class T>
T* FindInScene(engine::Scene::Cached<T>& cache) {
    return engine::SceneManager::Get().ActiveScene().FindFirstCached(cache);
}
}  // namespace

void AutoPlayer::Awake() {
    dice = engine::Random::Seed() ^ 0x9E3779B97F4A7C15ull;
    Own(corvane::PubSubManager::Connect<TimerCountDoneEvent>(this, &AutoPlayer::OnCountdownDone));
}

bool AutoPlayer::Tap(const engine::Button& button, double now) {
    engine::InputSystem* input = engine::InputSystem::Current();
    const auto* rect = button.GetNode().GetComponent<engine::RectTransform>();
    if (!input || !rect)
        return false;
    // Corners 0 and 2 are opposite, so their average is the centre: (100, 200) and (300, 260) give
    // (200, 230).
    const auto corners = rect->ScreenCorners();
    const glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
    const glm::vec2 screen(static_cast<float>(input->ScreenWidth()),
                           static_cast<float>(input->ScreenHeight()));
    if (centre.x < 0.0f || centre.y < 0.0f || centre.x > screen.x || centre.y > screen.y)
        return false;
    input->Script().Tap(now, centre);
    return true;
}

void AutoPlayer::Update() {
    // Unscaled time keeps the waits the same length when the game's time scale changes.
    const double now = engine::Time::UnscaledTime();
    // An interstitial can cover any step; close it as soon as it lets itself be closed.
    if (engine::Button* close = corvane::AdvertisingManager::InterstitialCloseButton()) {
        // Taps at most every 0.25 seconds. The return below holds back every step while a close
        // button is offered, even when no tap was made.
        if (now >= nextAdTap && Tap(*close, now))
            nextAdTap = now + 0.25;
        return;
    }
    switch (step) {
        case Step::Menu:
            if (starter) {
                step = Step::Countdown;
                break;
            }
            if (corvane::GameStateManager::CurrentState() != corvane::GameState::Menu)
                break;
            // Shop is asked first and holds the player here until its visit is over.
            if (Shop(now) || !PlayLevelState::CanPlayLevel())
                break;
            if (auto* timer = FindInScene(timerCache); timer && timer->CanStartTimerCount() &&
                                                       timer->clickButton &&
                                                       timer->clickButton->interactable) {
                // A moment on the menu, as a person takes, before pressing start.
                if (menuReadyAt < 0.0)
                    menuReadyAt = now;
                if (now - menuReadyAt >= kMenuSeconds && Tap(*timer->clickButton.Get(), now))
                    step = Step::Countdown;
            }
            break;
        case Step::Countdown:
            if (countdownDone || (starter && starter->CountdownDone()))
                step = Step::Race;
            break;
        case Step::Race:
            Drive(now);
            break;
        case Step::Results:
            PlayResults(now);
            break;
        case Step::Done:
            break;
    }
}

// Returning true means stay on the menu, whether a tap was made or not. Without a shop or spawner
// in the scene, the visit is skipped.
bool AutoPlayer::Shop(double now) {
    auto* shop = FindInScene(shopCache);
    auto* spawner = FindInScene(spawnerCache);
    if (!shop || !spawner || shopStep == ShopStep::Done)
        return false;
    const float balance = corvane::GameCurrencyManager::CurrencyAmount();
    switch (shopStep) {
        case ShopStep::Closed:
            // With nothing affordable the visit is over for good, and menuReadyAt is left for the
            // start button.
            if (!SkinsManager::CanBuySkin(balance)) {
                shopStep = ShopStep::Done;
                return false;
            }
            if (!shop->CanOpenShop() || !PlayLevelState::CanOpenShop())
                return true;  // the shop button is still sliding in
            if (menuReadyAt < 0.0)
                menuReadyAt = now;
            if (now - menuReadyAt >= kMenuSeconds && shop->shopOpenPanelButton &&
                Tap(*shop->shopOpenPanelButton, now))
                shopStep = ShopStep::Opening;
            return true;
        case ShopStep::Opening:
        case ShopStep::Buying: {
            if (spawner->Tiles().empty())
                return true;  // the tap has not reached the button yet
            // The cheapest skin it can afford and does not own yet.
            UISkinElementController* cheapest = nullptr;
            // Chosen anew each frame. With a balance of 500 and unowned skins at 400, 450 and 600
            // it picks 400; the first of equal prices wins.
            for (UISkinElementController* tile : spawner->Tiles())
                if (!tile->IsBought() && tile->SkinPrice() <= balance &&
                    (!cheapest || tile->SkinPrice() < cheapest->SkinPrice()))
                    cheapest = tile;
            // Closing without a purchase leaves boughtAt negative, which skips the wait for
            // admiring the skin.
            if (!cheapest) {
                shopStep = ShopStep::Closing;
                return true;
            }
            shopStep = ShopStep::Buying;
            // It looks the whole shop over, then taps the tile once it shows as affordable.
            for (UISkinElementController* tile : spawner->Tiles())
                if (!tile->ElementActivated())
                    return true;
            if (cheapest->ElementActivated() && cheapest->CanBuySkinIsSet() &&
                cheapest->buyButton && Tap(*cheapest->buyButton, now)) {
                // One queued tap ends the buying, so a visit buys at most one skin.
                boughtAt = now;
                shopStep = ShopStep::Closing;
            }
            return true;
        }
        case ShopStep::Closing:
            if (boughtAt >= 0.0 && now - boughtAt < kAdmireSkinSeconds)
                return true;
            if (shop->shopClosePanelButton && Tap(*shop->shopClosePanelButton, now)) {
                shopStep = ShopStep::Done;
                menuReadyAt = -1.0;  // and another look at the menu before start
            }
            return true;
        case ShopStep::Done:
            break;
    }
    return false;
}

float AutoPlayer::Uniform(float lo, float hi) {
    // splitmix64: small, and the same on every standard library.
    std::uint64_t z = (dice += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    const float u = static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
    return lo + (hi - lo) * u;
}

void AutoPlayer::Start() {
    if (style != AutoplayStyle::Skilled || !level || level->platforms.size() < 2)
        return;
    const auto& pads = level->Finish().trampolines;
    int top = 0;
    for (std::size_t i = 0; i < pads.size(); ++i)
        if (pads[i].winMultiplier > pads[static_cast<std::size_t>(top)].winMultiplier)
            top = static_cast<int>(i);
    int settleFor = -1;  // the pad it settles for this race; -1: the best
    if (Uniform(0.0f, 1.0f) < kSettleChance) {
        // The trampoline beside the best one.
        const int n = static_cast<int>(pads.size());
        settleFor = top + (Uniform(0.0f, 1.0f) < 0.5f ? -1 : 1);
        if (settleFor < 0 || settleFor >= n)
            settleFor = top + (settleFor < 0 ? 1 : -1);
        if (settleFor < 0 || settleFor >= n)
            settleFor = -1;
    }
    wish = RouteWish{};
    wish.avoidObstacles = true;
    wish.boostReward = 6.0f;
    wish.launchReward = 2.0f;
    for (const auto& pad : pads)
        wish.padRewards.push_back(10.0f * static_cast<float>(pad.winMultiplier));
    if (settleFor >= 0)
        wish.padRewards[static_cast<std::size_t>(settleFor)] += 1000.0f;
    // Planned before the race from where the racer stands; after a fall it plans again
    // from where it is brought back, in the room kept by this first plan.
    planner = std::make_unique<RoutePlanner>(*level);
    const LevelPlatform& start = level->Start();
    PlanFrom(start.position + (start.spawnPoints.empty() ? glm::vec3(0.0f) : start.spawnPoints[0]));
}

void AutoPlayer::PlanFrom(const glm::vec3& position) {
    wish.startX = position.x;
    wish.startZ = position.z;
    lastZ = position.z;
    planner->Plan(wish, route);
    if (!route.feasible) {
        // Boxed in by obstacles: better through one than off a roof.
        wish.avoidObstacles = false;
        planner->Plan(wish, route);
        wish.avoidObstacles = true;
    }
}

float AutoPlayer::SteerYaw(const glm::vec3& p, double now) {
    switch (style) {
        case AutoplayStyle::Hold:
            return 0.0f;
        case AutoplayStyle::Careless:
            if (now >= nextCarelessDrag) {
                carelessYaw = Uniform(-kMaxYaw, kMaxYaw);
                nextCarelessDrag = now + static_cast<double>(Uniform(0.3f, 1.4f));
            }
            return carelessYaw;
        case AutoplayStyle::Skilled:
            break;
    }
    if (!planner)
        return 0.0f;
    if (p.z < lastZ - 3.0f)
        PlanFrom(p);  // brought back after a fall: a new line from here
    lastZ = p.z;
    if (now >= nextAimChange) {
        aimError = Uniform(-kAimError, kAimError) + Uniform(-kAimError, kAimError);
        nextAimChange = now + static_cast<double>(Uniform(0.7f, 1.6f));
    }
    const float ahead = route.line.X(p.z + kLookAhead) + aimError;
    return std::clamp(glm::degrees(std::atan2(ahead - p.x, kLookAhead)), -kMaxYaw, kMaxYaw);
}

void AutoPlayer::Drive(double now) {
    engine::InputSystem* input = engine::InputSystem::Current();
    if (!input)
        return;
    engine::Node* player = SpawnUnitsManager::PlayerTransform.Get();
    auto& script = input->Script();
    if (!player || !player->ActiveInHierarchy()) {
        // The racer has scored (it leaves the course for the finish).
        if (pressed)
            script.Release(now);
        pressed = false;
        step = playResults ? Step::Results : Step::Done;
        return;
    }
    const float w = static_cast<float>(input->ScreenWidth());
    const float h = static_cast<float>(input->ScreenHeight());
    if (!pressed) {
        // Where a thumb rests, low on the screen and clear of the racer it watches.
        pressPosition = {w * 0.5f, h * 0.2f};
        script.Press(now, pressPosition);
        pressed = true;
        return;
    }
    const float yaw = SteerYaw(player->Position(), now);
    if (style != AutoplayStyle::Hold)
        script.MoveTo(now, pressPosition + glm::vec2(yaw / kYawPerScreenHeight * h, 0.0f));
}

void AutoPlayer::PlayResults(double now) {
    auto* panel = FindInScene(panelCache);
    auto* board = FindInScene(boardCache);
    if (!panel || !board)
        return;
    // The clock starts on the first frame the panel can be closed, and panelTapped prevents a
    // second tap on it.
    if (!panelTapped && panel->CanClosePanel()) {
        if (panelOpenedAt < 0.0)
            panelOpenedAt = now;
        if (now - panelOpenedAt >= kReadPanelSeconds) {
            if (auto* close = panel->closePanelButton.Get(); close && Tap(*close, now))
                panelTapped = true;
        }
    }
    // Depends only on the leaderboard accepting clicks, not on panelTapped.
    if (!board->CanClick())
        return;
    // Reads the rows as they count up before going on.
    if (continueAllowedAt < 0.0)
        continueAllowedAt = now;
    if (now - continueAllowedAt < kReadLeaderboardSeconds)
        return;
    // If the tap cannot be placed, the step stays at Results and the next frame tries again
    // without a new wait.
    if (auto* cont = board->continueButton.Get(); cont && Tap(*cont, now))
        step = Step::Done;
}

}  // namespace velmora
