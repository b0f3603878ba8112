// The skin shop on the menu screen: opening and closing, the tiles and their states,
// buying and selecting.
#include <gtest/gtest.h>

#include "corvane/systems/currency/GameCurrencyManager.h"
#include "corvane/systems/save/SaveManager.h"
#include "corvane/utilities/CorvaneSaveKeys.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "velmora/events/ShopPanelStateChangedEvent.h"
#include "velmora/managers/PlayLevelState.h"
#include "velmora/prefabs/MainMenuScreenPrefab.h"
#include "velmora/skins/SkinsManager.h"
#include "velmora/ui/UiFixture.h"
#include "velmora/ui/mainmenu/shop/ShopGoalLabel.h"
#include "velmora/ui/mainmenu/shop/ShopPanelController.h"
#include "velmora/ui/mainmenu/shop/SkinsSpawnManager.h"
#include "velmora/ui/mainmenu/shop/UISkinElementController.h"

namespace velmora::test {
namespace {

using corvane::GameCurrencyManager;

// Each test calls SetUpShop first and then Open, or presses the open button itself when it needs
// to act before the tiles are ready.
class ShopTest : public UiFixture {
  protected:
    // Skin 0 is the free default; skin i costs 100 × i.
    void SetUpShop(float balance, int skins = 4) {
        std::vector<SkinData> list;
        for (int i = 0; i < skins; ++i)
            list.emplace_back(i, UnitSkinData{UnitSkinType::Hood, i}, i == 0, 100.0f * i,
                              "Skin " + std::to_string(i),
                              engine::Texture::Solid(engine::Color(1.0f)),
                              engine::Texture::Solid(engine::Color(1.0f)));
        // Skins and balance are in place before the menu is built, so the shop starts out from
        // these values and not from those of an earlier test.
        SkinsManager::InitData(std::move(list));
        GameCurrencyManager::SetCurrencyAmount(balance);
        menu = MainMenuScreenPrefab::Build(*canvas);
        shop = menu.shop.controller;
        shop->ShowElement();  // the menu screen opens
        Run(0.6);
    }
    void Open() {
        menu.shop.openButton->Click();
        Run(2.0);  // slid in, every tile popped in
    }
    // Tile i is taken to show skin i, so i must be below the number of skins given to SetUpShop.
    UISkinElementController* Tile(int i) const {
        return menu.shop.spawner->Tiles()[static_cast<std::size_t>(i)];
    }
    // Opacity of the selection border: 1 on the selected tile and 0 on the others once the fade is
    // over.
    static float Frame(const UISkinElementController* t) { return t->selectBorderImage->Alpha(); }

    MainMenuScreen menu;
    ShopPanelController* shop = nullptr;
};

TEST_F(ShopTest, TheOpenButtonPressedTwiceOpensTheShopOnce) {
    SetUpShop(0.0f);
    // Created after the setup, so only events caused by the clicks below are counted.
    Published<ShopPanelStateChangedEvent> events(*app);
    menu.shop.openButton->Click();
    menu.shop.openButton->Click();
    // The third press comes while the panel is still sliding in, to show that a running animation
    // doesn't let a second open through.
    Run(0.2);
    menu.shop.openButton->Click();
    ASSERT_EQ(events.Count(), 1u);
    EXPECT_TRUE(events.payloads[0].IsOpen);
    EXPECT_FALSE(PlayLevelState::CanPlayLevel()) << "start is blocked while the shop is open";
    Run(2.0);
    EXPECT_EQ(menu.shop.spawner->Tiles().size(), 4u);

    menu.shop.closeButton->Click();
    menu.shop.closeButton->Click();
    // One open and one close in total: the repeated close press publishes nothing either.
    ASSERT_EQ(events.Count(), 2u);
    EXPECT_FALSE(events.payloads[1].IsOpen);
    EXPECT_FALSE(PlayLevelState::CanPlayLevel()) << "until the panel has slid out";
    Run(0.6);
    EXPECT_TRUE(PlayLevelState::CanPlayLevel());
}

TEST_F(ShopTest, ATileTappedBeforeItHasPoppedInDoesNothing) {
    SetUpShop(500.0f);
    // Open() is not used because its two seconds would let the tiles finish popping in, and this
    // test needs one that hasn't.
    menu.shop.openButton->Click();
    Run(0.3);
    ASSERT_FALSE(Tile(1)->ElementActivated());
    Tile(1)->buyButton->Click();
    EXPECT_FALSE(Tile(1)->IsBought());
    EXPECT_FLOAT_EQ(GameCurrencyManager::CurrencyAmount(), 500.0f);
    Run(2.0);
    // The same click now works: 500 less the price of 100 leaves 400.
    Tile(1)->buyButton->Click();
    EXPECT_TRUE(Tile(1)->IsBought());
    EXPECT_FLOAT_EQ(GameCurrencyManager::CurrencyAmount(), 400.0f);
}

TEST_F(ShopTest, ARisingBalanceTurnsATileAffordableTheNextFrame) {
    // With two skins and skin 0 already owned, skin 1 is the only one to buy, and 99 is one coin
    // short. The icon's shaking therefore depends on this one price.
    SetUpShop(99.0f, 2);  // skin 1 costs 100
    EXPECT_FALSE(shop->IconShaking());
    Open();
    UISkinElementController* tile = Tile(1);
    EXPECT_FALSE(tile->CanBuySkinIsSet());
    tile->buyButton->Click();
    EXPECT_FALSE(tile->IsBought()) << "not enough coins";

    GameCurrencyManager::SetCurrencyAmount(100.0f);
    EXPECT_TRUE(shop->IconShaking());
    // The icon reacts inside the balance change, but the tile takes up its new state on a frame,
    // so one has to pass before the click.
    Frames(1);
    EXPECT_TRUE(tile->CanBuySkinIsSet());
    tile->buyButton->Click();
    EXPECT_TRUE(tile->IsBought());
    EXPECT_FLOAT_EQ(GameCurrencyManager::CurrencyAmount(), 0.0f);
    EXPECT_FALSE(shop->IconShaking()) << "nothing left to buy";
    // Buying also selects the skin, with no second tap.
    EXPECT_EQ(SkinsManager::CurrentSkin()->SkinId(), 1);
    // Time for the border fades and the shrinking price panel to reach their end values.
    Run(0.5);
    EXPECT_FLOAT_EQ(Frame(tile), 1.0f);
    EXPECT_FLOAT_EQ(Frame(Tile(0)), 0.0f);
    EXPECT_FLOAT_EQ(tile->pricePanel->LocalScale().x, 0.0f) << "the price goes once owned";
}

TEST_F(ShopTest, TappingTheSelectedSkinDoesNothingAndAnOwnedOneSelectsForFree) {
    SetUpShop(1000.0f);
    Open();
    Published<ShopPanelStateChangedEvent> events(*app);
    int changes = 0;
    // The listener holds a reference to the local counter, so it must be removed before the test
    // returns. The key made from this and 1 is what the Remove call at the end finds it by.
    SkinsManager::OnUnitSkinChanged().Add(engine::ListenerId::Keyed(this, 1),
                                          [&changes](UnitSkinData) { ++changes; });
    Tile(0)->buyButton->Click();
    EXPECT_EQ(changes, 0);
    EXPECT_FLOAT_EQ(GameCurrencyManager::CurrencyAmount(), 1000.0f);

    // Skin 2 costs 200, which takes 1000 to 800. The purchase selects it and is the first change;
    // going back to skin 0 is the second and costs nothing.
    Tile(2)->buyButton->Click();  // buys
    EXPECT_FLOAT_EQ(GameCurrencyManager::CurrencyAmount(), 800.0f);
    Tile(0)->buyButton->Click();  // owned: selects, free
    EXPECT_FLOAT_EQ(GameCurrencyManager::CurrencyAmount(), 800.0f);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(SkinsManager::CurrentSkin()->SkinId(), 0);
    EXPECT_TRUE(Tile(0)->IsSelected());
    EXPECT_FALSE(Tile(2)->IsSelected());
    // The skin list is checked as well as the tiles, since the two hold the state separately. Skin
    // 2 loses its selection but stays bought.
    EXPECT_TRUE(SkinsManager::SkinDataList()[0].SkinSelectionState());
    EXPECT_FALSE(SkinsManager::SkinDataList()[2].SkinSelectionState());
    EXPECT_TRUE(SkinsManager::SkinDataList()[2].SkinBoughtState());
    Run(0.5);
    EXPECT_FLOAT_EQ(Frame(Tile(0)), 1.0f);
    EXPECT_FLOAT_EQ(Frame(Tile(2)), 0.0f);
    SkinsManager::OnUnitSkinChanged().Remove(engine::ListenerId::Keyed(this, 1));
}

TEST_F(ShopTest, OpeningAgainPopsTheSameTilesInWithTheirStates) {
    SetUpShop(300.0f);
    Open();
    // Skin 3 costs the full 300, so the balance is 0 from here on and the tile is both bought and
    // selected.
    Tile(3)->buyButton->Click();
    // A copy of the list, to compare after reopening: equal contents mean the tiles were reused
    // and not spawned a second time.
    const auto tiles = menu.shop.spawner->Tiles();
    menu.shop.closeButton->Click();
    Run(1.5);
    menu.shop.openButton->Click();
    // Early enough that the tiles are back at scale 0 and not yet active, even though they had
    // fully popped in the first time.
    Run(0.3);
    EXPECT_EQ(menu.shop.spawner->Tiles(), tiles);
    EXPECT_FLOAT_EQ(Tile(0)->elementTransform->LocalScale().x, 0.0f) << "popping in again";
    EXPECT_FALSE(Tile(3)->ElementActivated());
    // Once the tiles are in again, they must show what was bought and selected before the shop
    // closed.
    Run(2.0);
    EXPECT_TRUE(Tile(3)->IsBought());
    EXPECT_TRUE(Tile(3)->IsSelected());
    EXPECT_FALSE(Tile(0)->IsSelected());
    EXPECT_FLOAT_EQ(Tile(0)->elementTransform->LocalScale().x, 1.0f);
    EXPECT_FALSE(Tile(1)->CanBuySkinIsSet()) << "the balance is spent";
}

// Two fingers on two tiles land in one frame, before the tiles' shown affordability has
// caught up with the first purchase: the second may buy only if the coins left cover it.
struct DoubleTapCase {
    float balance;
    int first, second;
    bool secondBought;
    float balanceAfter;
};
void PrintTo(const DoubleTapCase& c, std::ostream* os) {
    *os << "balance " << c.balance << ", tiles " << c.first << " then " << c.second;
}

class ShopDoubleTapTest : public ShopTest, public ::testing::WithParamInterface<DoubleTapCase> {};

TEST_P(ShopDoubleTapTest, EachPurchaseIsPaidFromTheBalanceLeftAtThatMoment) {
    const DoubleTapCase& c = GetParam();
    SetUpShop(c.balance);
    Open();
    ASSERT_TRUE(Tile(c.first)->CanBuySkinIsSet());
    ASSERT_TRUE(Tile(c.second)->CanBuySkinIsSet());
    std::vector<int> purchases;
    SkinsManager::OnSkinPurchased().Add(engine::ListenerId::Keyed(this, 1),
                                        [&purchases](int id) { purchases.push_back(id); });
    Tile(c.first)->buyButton->Click();
    Tile(c.second)->buyButton->Click();  // the same frame
    SkinsManager::OnSkinPurchased().Remove(engine::ListenerId::Keyed(this, 1));

    EXPECT_TRUE(Tile(c.first)->IsBought());
    EXPECT_EQ(Tile(c.second)->IsBought(), c.secondBought);
    EXPECT_EQ(SkinsManager::SkinDataList()[static_cast<std::size_t>(c.second)].SkinBoughtState(),
              c.secondBought)
        << "what is saved";
    EXPECT_FLOAT_EQ(GameCurrencyManager::CurrencyAmount(), c.balanceAfter);
    std::vector<int> expected = {c.first};
    if (c.secondBought)
        expected.push_back(c.second);
    EXPECT_EQ(purchases, expected) << "one skin_unlock per skin actually paid for";
    EXPECT_EQ(SkinsManager::CurrentSkin()->SkinId(), c.secondBought ? c.second : c.first);
    EXPECT_TRUE(Tile(c.secondBought ? c.second : c.first)->IsSelected());
    if (!c.secondBought) {
        EXPECT_FALSE(Tile(c.second)->CanBuySkinIsSet()) << "shown as unaffordable at once";
    }
}

// Prices are 0, 100, 200, 300.
INSTANTIATE_TEST_SUITE_P(Taps, ShopDoubleTapTest,
                         ::testing::Values(DoubleTapCase{300.0f, 3, 2, false, 0.0f},
                                           DoubleTapCase{300.0f, 2, 3, false, 100.0f},
                                           DoubleTapCase{300.0f, 1, 2, true, 0.0f},
                                           DoubleTapCase{350.0f, 2, 1, true, 50.0f}));

// A purchase changes ownership, the selected skin and the balance together: one write to
// disk, which already holds all three when the tap returns.
TEST_F(ShopTest, APurchaseReachesTheDiskInOneWrite) {
    SetUpShop(300.0f);
    Open();
    const std::size_t before = corvane::SaveManager::WriteCount();
    Tile(2)->buyButton->Click();
    EXPECT_EQ(corvane::SaveManager::WriteCount() - before, 1u);
    corvane::SaveManager::Reset();  // forget what the store holds; read the file
    EXPECT_DOUBLE_EQ(corvane::SaveManager::Load(corvane::CorvaneSaveKeys::CurrencyAmount, -1.0),
                     100.0);
    EXPECT_TRUE(SkinsManager::SkinDataList()[2].SkinBoughtState());

    // Putting an owned skin back on is one write too.
    const std::size_t beforeEquip = corvane::SaveManager::WriteCount();
    Tile(0)->buyButton->Click();
    EXPECT_EQ(corvane::SaveManager::WriteCount() - beforeEquip, 1u);
    corvane::SaveManager::Reset();
    EXPECT_TRUE(SkinsManager::SkinDataList()[0].SkinSelectionState());
    EXPECT_FALSE(SkinsManager::SkinDataList()[2].SkinSelectionState());
}

// Equipped, owned, affordable and locked tiles each look their own way.
TEST_F(ShopTest, EquippedOwnedAffordableAndLockedTilesLookApart) {
    SetUpShop(350.0f);
    Open();
    Tile(1)->buyButton->Click();  // 250 left
    Tile(0)->buyButton->Click();  // owned: put back on
    Run(0.8);

    struct Look {
        int tile;
        const char* badge;  // nullptr: no badge, the price shows
        float frame, glow, locked;
    };
    const float dim = UISkinElementController::kLockedAlpha;
    for (const Look& l : {Look{0, UISkinElementController::kEquippedCaption, 1.0f, 0.0f, 0.0f},
                          Look{1, UISkinElementController::kOwnedCaption, 0.0f, 0.0f, 0.0f},
                          Look{2, nullptr, 0.0f, 1.0f, 0.0f},    // 200: affordable
                          Look{3, nullptr, 0.0f, 0.0f, dim}}) {  // 300: locked
        SCOPED_TRACE(l.tile);
        const UISkinElementController* t = Tile(l.tile);
        EXPECT_EQ(t->ownedMark->ActiveSelf(), l.badge != nullptr);
        if (l.badge) {
            EXPECT_EQ(t->ownedMarkText->GetText(), l.badge);
            EXPECT_FLOAT_EQ(t->ownedMark->LocalScale().x, 1.0f);
        }
        const bool priceShown = t->pricePanel->ActiveSelf() && t->pricePanel->LocalScale().x > 0.0f;
        EXPECT_EQ(priceShown, l.badge == nullptr);
        EXPECT_FLOAT_EQ(Frame(t), l.frame);
        EXPECT_FLOAT_EQ(t->canBuyImage->Alpha(), l.glow);
        EXPECT_FLOAT_EQ(t->canBuyPriceIconImage->Alpha(), l.glow);
        EXPECT_FLOAT_EQ(t->lockedImage->Alpha(), l.locked);
    }
    EXPECT_NE(Tile(0)->ownedMarkImage->color, Tile(1)->ownedMarkImage->color);

    // The locked tile turns affordable with the balance, and back.
    GameCurrencyManager::SetCurrencyAmount(300.0f);
    Run(0.5);
    EXPECT_FLOAT_EQ(Tile(3)->lockedImage->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(Tile(3)->canBuyImage->Alpha(), 1.0f);
    GameCurrencyManager::SetCurrencyAmount(299.0f);
    Run(0.5);
    EXPECT_FLOAT_EQ(Tile(3)->lockedImage->Alpha(), dim);
    EXPECT_FLOAT_EQ(Tile(3)->canBuyImage->Alpha(), 0.0f);
}

// Reopened in a new menu, bought skins show their badge from the start.
TEST_F(ShopTest, ANewMenuShowsBoughtSkinsWithTheirBadges) {
    SetUpShop(1000.0f);
    Open();
    Tile(2)->buyButton->Click();
    menu.shop.closeButton->Click();
    Run(1.5);
    engine::SceneManager::Get().Destroy(menu.root);
    Frames(1);
    menu = MainMenuScreenPrefab::Build(*canvas);
    shop = menu.shop.controller;
    shop->ShowElement();
    Run(0.6);
    Open();
    ASSERT_EQ(menu.shop.spawner->Tiles().size(), 4u);
    EXPECT_TRUE(Tile(2)->ownedMark->ActiveSelf());
    EXPECT_EQ(Tile(2)->ownedMarkText->GetText(), UISkinElementController::kEquippedCaption);
    EXPECT_EQ(Tile(0)->ownedMarkText->GetText(), UISkinElementController::kOwnedCaption);
    EXPECT_FALSE(Tile(2)->pricePanel->ActiveSelf());
    EXPECT_FALSE(Tile(1)->ownedMark->ActiveSelf());
    EXPECT_FLOAT_EQ(Tile(2)->canBuyImage->Alpha(), 0.0f) << "owned, so not for sale";
}

// The line under the title tells what the next skin needs.
TEST_F(ShopTest, TheGoalLineFollowsTheBalanceAndPurchases) {
    SetUpShop(50.0f);
    const engine::Text* goal = menu.shop.goal->goalText;
    EXPECT_EQ(goal->GetText(), "NEXT SKIN: 50 MORE");
    GameCurrencyManager::SetCurrencyAmount(250.0f);
    EXPECT_EQ(goal->GetText(), "TAP A GLOWING SKIN TO BUY IT");
    Open();
    Tile(2)->buyButton->Click();  // 50 left; 100 and 300 not owned
    EXPECT_EQ(goal->GetText(), "NEXT SKIN: 50 MORE");
    GameCurrencyManager::SetCurrencyAmount(1000.0f);
    Tile(1)->buyButton->Click();
    Frames(1);
    Tile(3)->buyButton->Click();
    EXPECT_EQ(goal->GetText(), "ALL SKINS OWNED");
}

}  // namespace
}  // namespace velmora::test
