// The skin shop on the menu screen: opening and closing, the tiles and their states,
// buying and selecting.
#include <gtest/gtest.h>

#include "corvane/systems/currency/GameCurrencyManager.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "velmora/events/ShopPanelStateChangedEvent.h"
#include "velmora/managers/PlayLevelState.h"
#include "velmora/prefabs/MainMenuScreenPrefab.h"
#include "velmora/skins/SkinsManager.h"
#include "velmora/ui/UiFixture.h"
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

}  // namespace
}  // namespace velmora::test
