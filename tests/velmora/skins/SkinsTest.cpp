// The skin catalogue, ownership and selection in the save store, the bots' draw, and
// skins on racers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "corvane/systems/save/SaveManager.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "velmora/managers/LoadLevelManager.h"
#include "velmora/prefabs/RacerPrefabs.h"
#include "velmora/skins/SkinsManager.h"
#include "velmora/ui/UiFixture.h"
#include "velmora/units/enemy/EnemySkinsController.h"
#include "velmora/units/player/PlayerSkinController.h"

namespace velmora::test {
namespace {

using corvane::SaveManager;

// Short form of a catalogue row for the tests. Type and index must be given; a row that leaves out
// the rest is not selected and costs 100.
struct Entry {
    UnitSkinType type;
    int index;
    bool selected = false;
    float price = 100.0f;
};

// Builds catalogues in memory, restarts the app on the same save folder, and looks at what racers
// wear. Tests call InitData before they make a racer, so there is a catalogue and a selection to
// dress it from.
class SkinsTest : public UiFixture {
  protected:
    SkinsTest() { RacerPrefabs::Register(); }

    // Entries get identifiers in the order given; each a texture of its own.
    std::vector<SkinData> Catalogue(const std::vector<Entry>& entries) {
        std::vector<SkinData> list;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            // Textures are only added, never replaced. A catalogue built again after a restart
            // gets the same texture objects for the same identifiers, so pointer comparisons still
            // hold.
            if (textures.size() <= i)
                textures.push_back(engine::Texture::Solid(
                    engine::Color(0.1f * static_cast<float>(i), 0.5f, 0.2f, 1.0f)));
            list.emplace_back(static_cast<int>(i), UnitSkinData{e.type, e.index}, e.selected,
                              e.price, "Skin " + std::to_string(i), textures[i]);
        }
        return list;
    }
    // Six Simple skins, the first the default.
    std::vector<SkinData> Six() {
        // Identifier and skin index are the same number here, which lets tests pass a SkinIndex
        // where an identifier is expected.
        std::vector<Entry> e;
        for (int i = 0; i < 6; ++i)
            e.push_back({UnitSkinType::Simple, i, i == 0});
        return Catalogue(e);
    }

    // A new app on the same save folder: the managers start afresh and read it again.
    void Restart() {
        // The old app goes first, so two apps never exist on one save folder. The managers' static
        // state would outlive the app, so it has to be reset separately before the new one is
        // built.
        app.reset();
        GameManagers::ResetStaticState();
        engine::AppConfig config;
        config.saveDir = saveDir;
        app = std::make_unique<engine::App>(config);
    }

    // A missing key reads as false here. Where a test must tell a stored false from no entry at
    // all, it asks Exists as well.
    static bool Saved(const std::string& key) { return SaveManager::Load(key, false); }

    PlayerSkinController* Player() {
        engine::Node* n = engine::Prefabs::Instantiate(RacerPrefabs::kPlayer, nullptr, {});
        return n->GetComponent<PlayerSkinController>();
    }
    EnemySkinsController* Bot() {
        engine::Node* n = engine::Prefabs::Instantiate(RacerPrefabs::kEnemy, nullptr, {});
        return n->GetComponent<EnemySkinsController>();
    }
    // The enum value is the position in the list, so the racer's holders must stand in the order
    // of UnitSkinType.
    static const UnitSkinDataHolder& Holder(UnitSkinsController* c, UnitSkinType type) {
        return c->unitSkinDataHoldersList[static_cast<std::size_t>(type)];
    }
    // Shown wants all mesh objects active and Hidden wants none. A model that is only partly
    // switched is neither, so a half-done swap fails both checks.
    static bool Shown(const UnitSkinDataHolder& h) {
        return std::all_of(h.meshObjects.begin(), h.meshObjects.end(),
                           [](engine::Node* n) { return n->ActiveSelf(); });
    }
    static bool Hidden(const UnitSkinDataHolder& h) {
        return std::none_of(h.meshObjects.begin(), h.meshObjects.end(),
                            [](engine::Node* n) { return n->ActiveSelf(); });
    }
    // Textures are compared by pointer, not by their pixels. The check for an empty list is needed
    // because all_of is true for no elements, and a model without renderers would then seem to
    // wear anything.
    static bool Wears(const UnitSkinDataHolder& h, const std::shared_ptr<engine::Texture>& t) {
        return !h.renderers.empty() &&
               std::all_of(h.renderers.begin(), h.renderers.end(), [&](engine::MeshRenderer* r) {
                   return r->GetMaterial().mainTexture == t;
               });
    }

    // Slot i belongs to the skin with identifier i. Tests compare against these to see which
    // skin's texture a racer got.
    std::vector<std::shared_ptr<engine::Texture>> textures;
};

TEST_F(SkinsTest, FreshInstallOwnsSelectsAndWearsOnlyTheDefault) {
    SkinsManager::InitData();  // the shipped catalogue
    const auto& list = SkinsManager::SkinDataList();
    ASSERT_GE(list.size(), 12u);
    int defaults = 0;
    for (const SkinData& d : list) {
        SCOPED_TRACE(d.SkinName());
        // With nothing saved, the flag in the catalogue alone decides: the flagged skin is both
        // owned and selected, the others are neither.
        EXPECT_EQ(d.SkinBoughtState(), d.IsSelected());
        EXPECT_EQ(d.SkinSelectionState(), d.IsSelected());
        defaults += d.IsSelected() ? 1 : 0;
        if (d.IsSelected()) {
            EXPECT_EQ(d.SkinPrice(), 0.0f);
            // Compares addresses: the current skin is the entry in the list itself, not a copy.
            EXPECT_EQ(SkinsManager::CurrentSkin(), &d);
        }
    }
    EXPECT_EQ(defaults, 1);
    std::set<UnitSkinType> models;
    for (const SkinData& d : list)
        models.insert(d.UnitSkinData().SkinType);
    EXPECT_EQ(models.size(), 3u) << "every body model has skins";

    PlayerSkinController* player = Player();
    const SkinData* current = SkinsManager::CurrentSkin();
    EXPECT_TRUE(player->CurrentSkinData().Equals(current->UnitSkinData()));
    EXPECT_TRUE(Wears(Holder(player, current->UnitSkinData().SkinType), current->SkinTexture()));
}

TEST_F(SkinsTest, ABoughtSkinIsStillSelectedAfterARestart) {
    SkinsManager::InitData(Six());
    // Buying also selects, so no separate call to SkinSelected is needed before the restart.
    SkinsManager::SkinBought(2);
    Restart();
    SkinsManager::InitData(Six());
    ASSERT_NE(SkinsManager::CurrentSkin(), nullptr);
    EXPECT_EQ(SkinsManager::CurrentSkin()->SkinId(), 2);
    EXPECT_TRUE(Saved("SkinBought_2"));
    EXPECT_TRUE(Saved("SkinSelected2"));
    // Both checks are needed: the old default must be stored as false, not merely be absent.
    EXPECT_TRUE(SaveManager::Exists("SkinSelected0"));
    EXPECT_FALSE(Saved("SkinSelected0"));
    EXPECT_TRUE(SkinsManager::SkinDataList()[0].SkinBoughtState()) << "the default stays owned";
}

TEST_F(SkinsTest, FiveBotsWearFiveDistinctSkinsNeverThePlayers) {
    SkinsManager::InitData(Six());
    // The player now wears 3. That leaves exactly five of the six skins, so five distinct draws
    // have to use each of them once.
    SkinsManager::SkinBought(3);
    const UnitSkinData player = SkinsManager::GetPlayerSkinData();
    // The order is random, so one level could pass by luck. Thirty reshuffles make a repeat or the
    // player's skin likely to show up.
    for (int level = 0; level < 30; ++level) {
        SCOPED_TRACE(level);
        SkinsManager::ReorderEnemySkins();
        std::set<int> drawn;
        for (int bot = 0; bot < 5; ++bot) {
            const UnitSkinData d = SkinsManager::GetEnemySkinData();
            EXPECT_FALSE(d.Equals(player));
            drawn.insert(d.SkinIndex);
        }
        EXPECT_EQ(drawn.size(), 5u);
    }
}

// Leaving a finished level reshuffles the pile and starts it over for the next level.
TEST_F(SkinsTest, LeavingALevelStartsTheBotsPileOver) {
    SkinsManager::InitData(Six());
    for (int i = 0; i < 3; ++i)
        SkinsManager::GetEnemySkinData();
    // The index must have moved first, otherwise finding 0 after leaving the level would prove
    // nothing.
    ASSERT_GE(SkinsManager::CurrentEnemySkinIndex(), 3);
    LoadLevelManager::LevelDone();
    EXPECT_EQ(SkinsManager::CurrentEnemySkinIndex(), 0);
}

// More bots than the pile holds start it over instead of reading past its end.
TEST_F(SkinsTest, DrawingPastThePileStartsItOver) {
    SkinsManager::InitData(Catalogue(
        {{UnitSkinType::Simple, 0, true}, {UnitSkinType::Hood, 0}, {UnitSkinType::Penny, 0}}));
    // The catalogue has only three skins, so ten draws run past the end of the pile more than
    // once.
    for (int i = 0; i < 10; ++i) {
        const UnitSkinData d = SkinsManager::GetEnemySkinData();
        EXPECT_NE(SkinsManager::FindSkin(d), nullptr);
        // The index may equal the size: after the last skin is drawn it points one past the end,
        // until the next draw starts over.
        EXPECT_LE(SkinsManager::CurrentEnemySkinIndex(),
                  static_cast<int>(SkinsManager::EnemySkinsList().size()));
    }
}

TEST_F(SkinsTest, CanBuySkinWantsAnUnownedSkinAtMostTheBalance) {
    struct Case {
        const char* what;
        std::vector<float> prices;  // skin 0 is owned (the default)
        std::vector<int> bought;
        float balance;
        bool canBuy;
    };
    // In the fourth case skin 1 costs 50 and the balance is 100, but it is already owned. That
    // leaves skin 2 at 250, so nothing can be bought. The third case shows that a large balance
    // does not help when no unowned skin is left.
    const Case cases[] = {
        {"price equal to the balance", {0, 100, 250}, {}, 100.0f, true},
        {"every unowned skin dearer", {0, 101, 250}, {}, 100.0f, false},
        {"every skin owned", {0, 10, 20}, {1, 2}, 1.0e6f, false},
        {"the cheap one owned, the next too dear", {0, 50, 250}, {1}, 100.0f, false},
        {"a free unowned skin", {0, 0}, {}, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // Restart keeps the save folder, so the skins bought in the previous case must be deleted
        // before InitData reads the save.
        SaveManager::DeleteAll();
        std::vector<Entry> entries;
        for (std::size_t i = 0; i < c.prices.size(); ++i)
            entries.push_back({UnitSkinType::Simple, static_cast<int>(i), i == 0, c.prices[i]});
        SkinsManager::InitData(Catalogue(entries));
        // The purchases are made directly, without regard to the balance. They only set up which
        // skins are owned.
        for (int id : c.bought)
            SkinsManager::SkinBought(id);
        EXPECT_EQ(SkinsManager::CanBuySkin(c.balance), c.canBuy);
    }
}

TEST_F(SkinsTest, EqualSkinDataShowsTheLowerIdentifiersTexture) {
    auto list = Catalogue(
        {{UnitSkinType::Simple, 0, true}, {UnitSkinType::Hood, 4}, {UnitSkinType::Hood, 4}});
    // Identifiers 1 and 2 share Hood 4. After the reversal 2 comes before 1, so taking the first
    // match in the given order would return the wrong texture.
    std::reverse(list.begin(), list.end());  // the manager sorts by identifier
    SkinsManager::InitData(std::move(list));
    EXPECT_EQ(SkinsManager::GetSkinTexture({UnitSkinType::Hood, 4}), textures[1]);
    // Index 4 exists for Hood but not for Penny. Type and index must both match, and no match
    // gives null.
    EXPECT_EQ(SkinsManager::GetSkinTexture({UnitSkinType::Penny, 4}), nullptr);
}

// A damaged or edited save that selects nothing: the default is selected, saved and worn.
TEST_F(SkinsTest, NoSelectedSkinAtLaunchSelectsTheDefault) {
    struct Case {
        const char* what;
        int flagged;  // the entry whose isSelected is set, or -1
        int expected;
    };
    // The flagged entry is 2 and not 0, so the first case can't pass through the fallback to skin
    // 0 that the second one checks.
    for (const Case& c : {Case{"the flagged default", 2, 2}, Case{"none flagged", -1, 0}}) {
        SCOPED_TRACE(c.what);
        Restart();
        SaveManager::DeleteAll();
        std::vector<Entry> entries;
        for (int i = 0; i < 4; ++i) {
            entries.push_back({UnitSkinType::Penny, i, i == c.flagged});
            // A stored false for each skin is what sets this apart from a fresh install, where the
            // keys are missing and the catalogue flag decides.
            SaveManager::Save(SkinData::SelectedKey(i), false);
        }
        SkinsManager::InitData(Catalogue(entries));
        ASSERT_NE(SkinsManager::CurrentSkin(), nullptr);
        EXPECT_EQ(SkinsManager::CurrentSkin()->SkinId(), c.expected);
        EXPECT_TRUE(Saved(SkinData::SelectedKey(c.expected)));
        EXPECT_TRUE(Saved(SkinData::BoughtKey(c.expected)));
        // The second launch finds the selection that the first one wrote, so it must arrive at the
        // same skin.
        Restart();
        SkinsManager::InitData(Catalogue(entries));
        EXPECT_EQ(SkinsManager::CurrentSkin()->SkinId(), c.expected) << "kept over a restart";
    }
}

TEST_F(SkinsTest, SkinIdentifiersOutsideTheCatalogueAreIgnored) {
    // A save from a build with more skins selects skin 17.
    SaveManager::Save("SkinSelected17", true);
    // With the default stored as not selected, skin 17 is the only one the save selects, and the
    // catalogue doesn't have it.
    SaveManager::Save("SkinSelected0", false);
    SkinsManager::InitData(Six());
    ASSERT_NE(SkinsManager::CurrentSkin(), nullptr);
    EXPECT_EQ(SkinsManager::CurrentSkin()->SkinId(), 0);
    EXPECT_TRUE(Saved("SkinSelected17")) << "kept in the save, only not read";

    // The catalogue holds 0 to 5, so these are one below the range, one above it and one far
    // outside.
    for (int id : {-1, 6, 99}) {
        SCOPED_TRACE(id);
        SkinsManager::SkinBought(id);
        SkinsManager::SkinSelected(nullptr, id);
        EXPECT_EQ(SkinsManager::CurrentSkin()->SkinId(), 0);
        // An ignored identifier must leave no trace in the save either, and the current selection
        // stays as it was.
        EXPECT_FALSE(SaveManager::Exists(SkinData::BoughtKey(id)));
        EXPECT_TRUE(Saved("SkinSelected0"));
    }
}

// Points the asset root at a folder inside the save folder, so that LoadCatalogue reads the files
// a test writes instead of the shipped ones.
class CatalogueFilesTest : public SkinsTest {
  protected:
    CatalogueFilesTest() {
        root = saveDir / "assets";
        std::filesystem::create_directories(root / "Resources" / "SkinsData");
        engine::Resources::SetAssetsRoot(root);
    }
    // The asset root is shared by the whole process. Without setting it back, later tests would
    // look for their assets in this fixture's folder.
    ~CatalogueFilesTest() override { engine::Resources::SetAssetsRoot(VELMORA_DEFAULT_ASSETS_DIR); }

    void Asset(const std::string& name, const std::string& json, bool images = true) {
        const auto dir = root / "Resources" / "SkinsData";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the catalogue is loaded.
        std::ofstream(dir / (name + ".json")) << json;
        if (images) {
            // A real PNG of the shipped catalogue stands in for both images.
            const auto png = std::filesystem::path(VELMORA_DEFAULT_ASSETS_DIR) / "Resources" /
                             "SkinsData" / "Rookie Tee.png";
            // Assets of one case share tex.png, so the second copy has to be allowed to overwrite
            // the first.
            std::filesystem::copy_file(png, dir / "tex.png",
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    static std::string Json(int id, const std::string& type = "Simple",
                            const std::string& texture = "tex.png") {
        // Identifier, body model and texture vary. The preview stays a valid image, so a texture
        // case can fail only on skinTexture.
        return R"({"skinId": )" + std::to_string(id) + R"(, "unitSkinData": {"skinType": ")" +
               type + R"(", "skinIndex": 0}, "isSelected": false, "skinPreview": "tex.png",
               "skinTexture": ")" +
               texture + R"(", "skinPrice": 10})";
    }

    std::filesystem::path root;
};

TEST_F(CatalogueFilesTest, ABadCatalogueIsRefusedNamingTheAssetAndField) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> assets;
        const char* asset;
        const char* field;
    };
    // Identifiers must run from 0 to the number of assets minus one, each used once. Two assets
    // with 0 and 2 fail at B, since only 0 and 1 fit. Three assets with 0, 2 and 2 stay inside the
    // range, so there it is the second 2, in C, that is reported.
    const Case cases[] = {
        {"a gap", {{"A", Json(0)}, {"B", Json(2)}}, "B.json", "skinId"},
        {"a duplicate", {{"A", Json(0)}, {"B", Json(1)}, {"C", Json(1)}}, "C.json", "skinId"},
        {"no skin 0", {{"A", Json(1)}, {"B", Json(2)}}, "B.json", "skinId"},
        {"a duplicate hiding a gap",
         {{"A", Json(0)}, {"B", Json(2)}, {"C", Json(2)}},
         "C.json",
         "skinId"},
        {"an unknown body model", {{"A", Json(0, "Cape")}}, "A.json", "unitSkinData.skinType"},
        {"a missing texture", {{"A", Json(0, "Hood", "none.png")}}, "A.json", "skinTexture"},
        {"a texture that is no image",
         {{"A", Json(0, "Hood", "text.png")}},
         "A.json",
         "skinTexture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Assets of the previous case would otherwise be part of this catalogue. The cache is
        // cleared too, because the cases reuse the same file names with other contents.
        std::filesystem::remove_all(root / "Resources" / "SkinsData");
        std::filesystem::create_directories(root / "Resources" / "SkinsData");
        engine::Resources::ClearCache();
        std::ofstream(root / "Resources" / "SkinsData" / "text.png") << "not a picture";
        for (const auto& [name, json] : c.assets)
            Asset(name, json);
        try {
            SkinsManager::LoadCatalogue();
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            // Only the file name is compared, since the folder differs from run to run. An
            // exception of another type is not caught here and fails the test.
            EXPECT_EQ(std::filesystem::path(e.File()).filename(), c.asset) << e.what();
            EXPECT_EQ(e.Field(), c.field) << e.what();
        }
    }
}

TEST_F(SkinsTest, SimpleToHoodSwapsTheModelSameTypeOnlyTheTexture) {
    SkinsManager::InitData(Catalogue(
        {{UnitSkinType::Simple, 0, true}, {UnitSkinType::Simple, 1}, {UnitSkinType::Hood, 0}}));
    PlayerSkinController* player = Player();
    const auto& simple = Holder(player, UnitSkinType::Simple);
    const auto& hood = Holder(player, UnitSkinType::Hood);
    const auto& penny = Holder(player, UnitSkinType::Penny);
    EXPECT_TRUE(Shown(simple) && Hidden(hood) && Hidden(penny));
    EXPECT_TRUE(Wears(simple, textures[0]));

    // Remembers the node of the first renderer, so that the test can tell a new texture on the
    // same model from a rebuilt model.
    const engine::Node* torso =
        simple.renderers.front() ? &simple.renderers.front()->GetNode() : nullptr;
    SkinsManager::SkinBought(1);
    // The purchase changes the selection; ApplySkin brings it to the racer that already exists.
    SkinsManager::ApplySkin();
    EXPECT_TRUE(Shown(simple) && Hidden(hood) && Hidden(penny));
    EXPECT_TRUE(Wears(simple, textures[1]));
    EXPECT_EQ(&simple.renderers.front()->GetNode(), torso) << "the same model";

    SkinsManager::SkinBought(2);
    SkinsManager::ApplySkin();
    // A change of type has to hide the old model as well as show the new one, or the two bodies
    // would overlap.
    EXPECT_TRUE(Hidden(simple) && Shown(hood) && Hidden(penny));
    EXPECT_TRUE(Wears(hood, textures[2]));
    EXPECT_TRUE(player->CurrentSkinData().Equals({UnitSkinType::Hood, 0}));
}

TEST_F(SkinsTest, TwoQuickChangesEndAtScaleOne) {
    SkinsManager::InitData(Six());
    PlayerSkinController* player = Player();
    engine::Node* model = player->modelTransform;
    ASSERT_NE(model, nullptr);
    // Gives any animation from making the racer time to end, so the test starts from a scale of 1.
    Run(0.5);
    EXPECT_FLOAT_EQ(model->LocalScale().x, 1.0f);
    SkinsManager::SkinBought(1);
    SkinsManager::ApplySkin();
    // Short enough to stop in the middle of the pop, which the next check confirms.
    Run(0.07);
    EXPECT_NE(model->LocalScale().x, 1.0f) << "popping";
    SkinsManager::SkinBought(2);
    SkinsManager::ApplySkin();
    // The second change comes while the first pop is still running. If it took the scale of that
    // moment as its base, the model would end at the wrong size.
    EXPECT_FLOAT_EQ(model->LocalScale().x, 1.0f) << "the second pop starts from 1";
    Run(0.5);
    EXPECT_FLOAT_EQ(model->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(model->LocalScale().y, 1.0f);
}

TEST_F(SkinsTest, APlayerTextureChangeLeavesBotsAlone) {
    SkinsManager::InitData(Catalogue(
        {{UnitSkinType::Simple, 0, true}, {UnitSkinType::Simple, 1}, {UnitSkinType::Simple, 2}}));
    PlayerSkinController* player = Player();
    EnemySkinsController* bot = Bot();
    const UnitSkinData botSkin = bot->CurrentSkinData();
    EXPECT_FALSE(botSkin.Equals(player->CurrentSkinData()));
    // Looked up before the player changes, so the bot can be compared with what it wore at first.
    const auto botTexture = SkinsManager::GetSkinTexture(botSkin);
    // The player changes to the skin nobody wears.
    const int other = 3 - botSkin.SkinIndex;
    // The player wears 0 and the bot 1 or 2, so 3 minus the bot's index is the free one: 3 - 1 = 2
    // and 3 - 2 = 1.
    SkinsManager::SkinBought(other);
    SkinsManager::ApplySkin();
    EXPECT_TRUE(Wears(Holder(player, UnitSkinType::Simple), textures[other]));
    EXPECT_TRUE(Wears(Holder(bot, UnitSkinType::Simple), botTexture));
    EXPECT_TRUE(bot->CurrentSkinData().Equals(botSkin));
}

// The player buys the skin a bot of the level wears: the bot changes, so the six racers
// still differ.
TEST_F(SkinsTest, ABotWearingTheSkinThePlayerPutsOnDrawsAnother) {
    SkinsManager::InitData(Six());
    PlayerSkinController* player = Player();
    std::vector<EnemySkinsController*> bots;
    // Player and four bots wear five of the six skins. One stays free, so the bot that has to
    // change finds a skin nobody wears.
    for (int i = 0; i < 4; ++i)
        bots.push_back(Bot());
    const UnitSkinData taken = bots[2]->CurrentSkinData();
    // In this catalogue the index is also the identifier, so this buys exactly the skin the third
    // bot has on.
    SkinsManager::SkinBought(taken.SkinIndex);
    SkinsManager::ApplySkin();
    EXPECT_TRUE(player->CurrentSkinData().Equals(taken));
    std::set<int> worn = {player->CurrentSkinData().SkinIndex};
    for (EnemySkinsController* bot : bots) {
        worn.insert(bot->CurrentSkinData().SkinIndex);
        // The texture on the model must have followed the data, not just the stored skin of the
        // bot that changed.
        EXPECT_TRUE(Wears(Holder(bot, UnitSkinType::Simple),
                          SkinsManager::GetSkinTexture(bot->CurrentSkinData())));
    }
    // One player and four bots, so five different indices mean that no two racers share a skin.
    EXPECT_EQ(worn.size(), 5u);
}

// The player changes skin again and again, often into one a bot of the level wears: at
// every step the five racers still wear five different skins, each showing its texture.
TEST_F(SkinsTest, ASequenceOfEquipsKeepsEveryRacersSkinDistinct) {
    struct Step {
        int bot;     // put on this bot's skin, or
        int skinId;  // this skin when bot is -1
    };
    const std::vector<Step> steps = {{2, 0},  {0, 0},  {2, 0}, {-1, 0}, {3, 0}, {1, 0},
                                     {1, 0},  {-1, 5}, {0, 0}, {3, 0},  {2, 0}, {0, 0},
                                     {-1, 0}, {1, 0},  {3, 0}, {2, 0}};
    for (const std::uint32_t seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        corvane::SaveManager::DeleteAll();
        engine::Random::InitState(seed);
        SkinsManager::InitData(Six());
        PlayerSkinController* player = Player();
        std::vector<EnemySkinsController*> bots;
        for (int i = 0; i < 4; ++i)
            bots.push_back(Bot());
        for (std::size_t n = 0; n < steps.size(); ++n) {
            SCOPED_TRACE(n);
            const Step& step = steps[n];
            const int id =
                step.bot >= 0
                    ? bots[static_cast<std::size_t>(step.bot)]->CurrentSkinData().SkinIndex
                    : step.skinId;  // Simple skin i has index i
            if (SkinsManager::SkinDataList()[static_cast<std::size_t>(id)].SkinBoughtState())
                SkinsManager::SkinSelected(nullptr, id);
            else
                SkinsManager::SkinBought(id);
            SkinsManager::ApplySkin();
            ASSERT_EQ(player->CurrentSkinData().SkinIndex, id);
            std::set<int> worn = {id};
            for (EnemySkinsController* bot : bots) {
                worn.insert(bot->CurrentSkinData().SkinIndex);
                EXPECT_TRUE(Wears(Holder(bot, UnitSkinType::Simple),
                                  SkinsManager::GetSkinTexture(bot->CurrentSkinData())));
            }
            ASSERT_EQ(worn.size(), 5u) << "two racers in one skin";
        }
        for (EnemySkinsController* bot : bots)
            engine::SceneManager::Get().Destroy(&bot->GetNode());
        engine::SceneManager::Get().Destroy(&player->GetNode());
        Frames(1);
    }
}

TEST_F(SkinsTest, CoinsToTheNextSkinCountFromTheCheapestNotOwned) {
    SkinsManager::InitData(Catalogue({{UnitSkinType::Simple, 0, true, 0.0f},
                                      {UnitSkinType::Simple, 1, false, 250.0f},
                                      {UnitSkinType::Hood, 0, false, 400.0f}}));
    struct Case {
        float balance;
        float missing;
    };
    for (const Case& c : {Case{0.0f, 250.0f}, Case{100.0f, 150.0f}, Case{249.5f, 0.5f},
                          Case{250.0f, 0.0f}, Case{1000.0f, 0.0f}}) {
        SCOPED_TRACE(c.balance);
        EXPECT_FLOAT_EQ(SkinsManager::CoinsToNextSkin(c.balance), c.missing);
    }
    SkinsManager::SkinBought(1);
    EXPECT_FLOAT_EQ(SkinsManager::CoinsToNextSkin(100.0f), 300.0f) << "the owned one is skipped";
    SkinsManager::SkinBought(2);
    EXPECT_FLOAT_EQ(SkinsManager::CoinsToNextSkin(0.0f), -1.0f) << "nothing left to buy";
}

}  // namespace
}  // namespace velmora::test
