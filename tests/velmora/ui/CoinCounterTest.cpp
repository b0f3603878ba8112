#include <string>

#include <gtest/gtest.h>

#include "corvane/systems/currency/GameCurrencyManager.h"
#include "engine/ui/Text.h"
#include "velmora/prefabs/MainMenuScreenPrefab.h"
#include "velmora/ui/UiFixture.h"
#include "velmora/ui/mainmenu/CurrencyUIUpdate.h"

namespace velmora::test {
namespace {

using corvane::GameCurrencyManager;

class CoinCounterTest : public UiFixture {
  protected:
    CoinCounterTest() : menu(MainMenuScreenPrefab::Build(*canvas)), counter(menu.currency) {}
    std::string Shown() const { return counter->currencyText->GetText(); }

    MainMenuScreen menu;
    CurrencyUIUpdate* counter = nullptr;
};

// The menu's counter is scaled away with its screen during the race and the results; a
// payout must not pulse it back into view over the screen that is up.
TEST_F(CoinCounterTest, ACounterScaledAwayStaysAwayWhenTheBalanceChanges) {
    GameCurrencyManager::SetCurrencyAmount(100.0f);
    Run(0.3);
    counter->panelTransform->SetLocalScale(glm::vec3(0.0f));
    GameCurrencyManager::SetCurrencyAmount(148.0f);
    EXPECT_FLOAT_EQ(counter->panelTransform->LocalScale().x, 0.0f);
    Run(0.3);
    EXPECT_FLOAT_EQ(counter->panelTransform->LocalScale().x, 0.0f);
    EXPECT_EQ(Shown(), "148") << "it still holds the balance for when it shows again";
}

// A counting counter keeps the old balance up through its delay, counts to the new one
// and pulses at the end; a spend during the count shows the balance at once.
TEST_F(CoinCounterTest, CountingCounterCountsAGainUpAfterItsDelay) {
    GameCurrencyManager::SetCurrencyAmount(100.0f);
    Run(0.3);
    counter->countSeconds = 1.0f;
    counter->countDelay = 0.5f;
    GameCurrencyManager::SetCurrencyAmount(200.0f);
    EXPECT_EQ(Shown(), "100");
    EXPECT_TRUE(counter->IsCounting());
    Run(0.45);
    EXPECT_EQ(Shown(), "100") << "still waiting for the coins";
    Run(0.5);
    const float midway = counter->CurrPrintCurrency();
    EXPECT_GT(midway, 100.0f);
    EXPECT_LT(midway, 200.0f);
    EXPECT_EQ(Shown(), GameCurrencyManager::GetDisplayString(midway));
    Run(0.7);
    EXPECT_FALSE(counter->IsCounting());
    EXPECT_EQ(Shown(), "200");
    EXPECT_FLOAT_EQ(counter->CurrPrintCurrency(), 200.0f);

    GameCurrencyManager::SetCurrencyAmount(300.0f);
    Run(0.8);
    GameCurrencyManager::SetCurrencyAmount(250.0f);  // a purchase mid-count
    EXPECT_FALSE(counter->IsCounting());
    EXPECT_EQ(Shown(), "250");
    Run(1.0);
    EXPECT_EQ(Shown(), "250");
}

}  // namespace
}  // namespace velmora::test
