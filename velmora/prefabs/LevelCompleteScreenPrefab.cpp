/*
 * Assembles the results screen as a node tree and connects its controllers by pointer. Build makes
 * sure the row template is registered, lays out the stage panel and the leaderboard under one
 * root, then fills in the two controllers that sit on that root. The leaderboard receives the row
 * template by name, so BuildRow is reached through the prefab registry and not by a call from
 * Build. The returned struct repeats the pointers a caller needs for its own wiring.
 */
#include "velmora/prefabs/LevelCompleteScreenPrefab.h"

#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "velmora/prefabs/UiBuild.h"
#include "velmora/ui/levelcomplete/LeaderboardController.h"
#include "velmora/ui/levelcomplete/StageCompletePanelController.h"
#include "velmora/ui/levelcomplete/UnitPlaceDataPanel.h"

namespace velmora {

using engine::Node;
using engine::Rgb;
using engine::TextAlignment;
using namespace uibuild;

namespace {

constexpr float kRowWidth = 940.0f;
constexpr float kRowHeight = 132.0f;
constexpr float kRowSpacing = 150.0f;

const engine::Color kPanel = Rgb(0x1E2A55);
const engine::Color kGold = Rgb(0xFFC83D);
const engine::Color kWhite = Rgb(0xFFFFFF);

// A medal: a coloured disc with a darker rim, its place on it and two ribbon tails.
Node* Medal(Node& parent, int place, const engine::Color& face, const engine::Color& rim) {
    Node* medal = Element(parent, "Medal", {0.5f, 0.5f}, {110.0f, 110.0f});
    medal->SetName("Medal " + std::to_string(place));
    // The tails are built before the discs, which cover their upper ends. A tail centred at -44
    // reaches down to about -72, while the white ring ends at 6 - 54 = -48, so roughly 24 units
    // hang out below.
    Node* left = Element(*medal, "Ribbon L", {0.5f, 0.5f}, {26.0f, 56.0f}, {-18.0f, -44.0f});
    Fill(*left, Rgb(0xD6334A));
    left->SetLocalEulerAngles({0.0f, 0.0f, -18.0f});
    Node* right = Element(*medal, "Ribbon R", {0.5f, 0.5f}, {26.0f, 56.0f}, {18.0f, -44.0f});
    Fill(*right, Rgb(0x2F6FE0));
    right->SetLocalEulerAngles({0.0f, 0.0f, 18.0f});
    // A white ring keeps the gold medal apart from the player's gold row.
    Node* ring = Element(*medal, "Ring", {0.5f, 0.5f}, {108.0f, 108.0f}, {0.0f, 6.0f});
    Fill(*ring, kWhite, Disc());
    // Diameters of 108, 96 and 74 leave a white ring 6 units wide and a rim 11 units wide.
    Node* rimNode = Element(*medal, "Rim", {0.5f, 0.5f}, {96.0f, 96.0f}, {0.0f, 6.0f});
    Fill(*rimNode, rim, Disc());
    // The face hangs from the rim, and the number from the face, so both inherit the rim's upward
    // shift of 6 and need none of their own.
    Node* faceNode = Element(*rimNode, "Face", {0.5f, 0.5f}, {74.0f, 74.0f});
    Fill(*faceNode, face, Disc());
    Node* number = Element(*faceNode, "Number", {0.5f, 0.5f}, {78.0f, 78.0f}, {0.0f, 2.0f});
    Label(*number, std::to_string(place), 56.0f, rim);
    return medal;
}

}  // namespace

void LevelCompleteScreenPrefab::BuildRow(Node& root) {
    // Anchor and pivot are both at the top centre, so a row's position is that of its top edge and
    // its height extends downward.
    Rect(root)->Place({0.5f, 1.0f}, {kRowWidth, kRowHeight}, {0.0f, 0.0f}, {0.5f, 1.0f});
    // The texture is a quarter of the row's size, 940 / 4 = 235 by 132 / 4 = 33, so its corners
    // stay round when it fills the row. Change it together with kRowWidth and kRowHeight. Both
    // backgrounds share it.
    auto rowShape = engine::Texture::RoundedRect(235, 33, 12);

    Node* bgPlayer = Stretched(root, "Bg Player");
    Fill(*bgPlayer, Rgb(0xFFB020), rowShape);
    Node* bgEnemy = Stretched(root, "Bg Enemy");
    Fill(*bgEnemy, Rgb(0x2C3A6E), rowShape);

    // Place cell on the left.
    Node* rank = Element(root, "Rank", {0.0f, 0.5f}, {kRowHeight - 16.0f, kRowHeight - 16.0f},
                         {8.0f + (kRowHeight - 16.0f) * 0.5f, 0.0f});
    // The player and enemy looks are both part of the template, for the row and for the place
    // cell. Nothing is chosen here; the panel component receives both pairs.
    Node* rankBgPlayer = Stretched(*rank, "Rank Bg Player");
    Fill(*rankBgPlayer, Rgb(0xE07A00), Disc());
    Node* rankBgEnemy = Stretched(*rank, "Rank Bg Enemy");
    Fill(*rankBgEnemy, Rgb(0x1A2450), Disc());
    Node* rankIndex = Stretched(*rank, "Rank Index");
    auto* rankIndexText = Label(*rankIndex, "", 64.0f, kWhite);
    Node* ranks = Element(*rank, "Ranks", {0.5f, 0.5f}, {110.0f, 110.0f});
    // Ordered by place, so the medal for place 2 is at index 1. The panel receives the list in
    // this order.
    std::vector<Node*> medals = {
        Medal(*ranks, 1, Rgb(0xFFD84A), Rgb(0xB8860B)),
        Medal(*ranks, 2, Rgb(0xE4E9F0), Rgb(0x7D8799)),
        Medal(*ranks, 3, Rgb(0xE39B5B), Rgb(0x8A4B1C)),
    };

    // The place cell ends at 8 + 116 = 124, the name runs from 150 to 580, and the bonus, 130 wide
    // around 655, starts at 590.
    Node* name =
        Element(root, "Name", {0.0f, 0.5f}, {430.0f, 100.0f}, {150.0f, 0.0f}, {0.0f, 0.5f});
    auto* nameText = Label(*name, "", 54.0f, kWhite, TextAlignment::MiddleLeft, 5.0f);

    Node* bonus = Element(root, "Bonus", {0.0f, 0.5f}, {130.0f, 100.0f}, {655.0f, 0.0f});
    auto* bonusText = Label(*bonus, "", 56.0f, Rgb(0x7FE8FF), TextAlignment::MiddleCenter, 5.0f);

    Node* coins =
        Element(root, "Coins", {1.0f, 0.5f}, {170.0f, 100.0f}, {-86.0f, 0.0f}, {1.0f, 0.5f});
    auto* coinsText = Label(*coins, "", 58.0f, kWhite, TextAlignment::MiddleRight, 5.0f);
    // Centred 46 in from the right edge, the 60-unit coin covers 16 to 76 and clears the amount,
    // whose right edge is 86 in.
    Node* coin = Element(root, "Coin Icon", {1.0f, 0.5f}, {60.0f, 60.0f}, {-46.0f, 0.0f});
    Fill(*coin, Rgb(0xB8860B), Disc());
    Node* coinFace = Element(*coin, "Face", {0.5f, 0.5f}, {44.0f, 44.0f});
    Fill(*coinFace, kGold, Disc());

    auto* panel = root.AddComponent<UnitPlaceDataPanel>();
    panel->bgPlayer = bgPlayer;
    panel->bgEnemy = bgEnemy;
    panel->rankBgPlayer = rankBgPlayer;
    panel->rankBgEnemy = rankBgEnemy;
    panel->rankIndexText = rankIndexText;
    panel->ranksTransform = ranks;
    panel->ranksTypes = medals;
    panel->unitNameText = nameText;
    panel->bonusTypesText = bonusText;
    panel->coinsText = coinsText;
}

void LevelCompleteScreenPrefab::Register() {
    engine::Prefabs::Register(kRowPrefab, &LevelCompleteScreenPrefab::BuildRow);
}

LevelCompleteScreen LevelCompleteScreenPrefab::Build(Node& parent) {
    // The leaderboard knows its rows by prefab name alone, so the template has to be registered
    // before rows are created. The check keeps a second Build from registering it again.
    if (!engine::Prefabs::Has(kRowPrefab))
        Register();
    // Inside the level UI the root already carries a canvas, so none is added and that canvas's
    // sort order applies. The order of 2 is for a screen built on its own.
    if (!parent.GetComponentInParent<engine::Canvas>(true)) {
        auto* canvas = parent.AddComponent<engine::Canvas>();
        canvas->sortOrder = 2;
    }
    // A parent that already has a RectTransform keeps its own layout.
    if (!parent.GetComponent<engine::RectTransform>())
        Rect(parent)->Stretch();

    // Every component is configured before any of them wakes.
    engine::SceneManager::BuildScope scope(engine::SceneManager::Get());
    LevelCompleteScreen out;
    Node* root = Stretched(parent, "Level Complete Screen");
    out.root = root;

    // --- Stage complete panel. The dimmed background is the close button: a tap
    // anywhere closes the panel once it may close.
    Node* bg = Stretched(*root, "Stage Complete");
    auto* bgImage = Fill(*bg, Rgb(0x0B1024, 0.82f), nullptr, true);
    auto* closeButton = bg->AddComponent<engine::Button>();
    out.closePanelButton = closeButton;

    Node* band = Element(*bg, "Panel", {0.5f, 0.5f}, {1080.0f, 720.0f}, {0.0f, 120.0f});
    Fill(*band, kPanel);

    // Builds one gold bar with a lighter strip inside, returning the bar's rect and passing the
    // strip's out through child. The y value is an anchor on the band: 1 is its top edge and 0 its
    // bottom, so the 18-unit bar straddles the edge, 9 units to either side.
    auto line = [&](const char* name, float y, engine::RectTransform*& child) {
        Node* bar = Element(*band, name, {0.5f, y}, {1080.0f, 18.0f});
        Fill(*bar, kGold);
        Node* shine = Element(*bar, "Shine", {0.5f, 0.5f}, {860.0f, 6.0f});
        Fill(*shine, Rgb(0xFFF1B8));
        child = Rect(*shine);
        return Rect(*bar);
    };
    engine::RectTransform* topChild = nullptr;
    engine::RectTransform* botChild = nullptr;
    engine::RectTransform* topLine = line("Top Line", 1.0f, topChild);
    engine::RectTransform* botLine = line("Bot Line", 0.0f, botChild);

    Node* stage = Element(*band, "Stage Text", {0.5f, 1.0f}, {900.0f, 110.0f}, {0.0f, -100.0f});
    auto* stageText = Label(*stage, "Stage 1", 84.0f, kWhite, TextAlignment::MiddleCenter, 6.0f);
    Node* complete =
        Element(*band, "Complete Text", {0.5f, 1.0f}, {1000.0f, 150.0f}, {0.0f, -220.0f});
    auto* completeText =
        Label(*complete, "COMPLETE!", 130.0f, kGold, TextAlignment::MiddleCenter, 8.0f);

    // Covers 40 to 340 above the band's bottom edge: its centre is at 190 and it is 300 high.
    Node* placeInfo = Element(*band, "Place Info", {0.5f, 0.0f}, {460.0f, 300.0f}, {0.0f, 190.0f});
    Node* placeBg = Stretched(*placeInfo, "Place Bg");
    auto* placeBgImage =
        Fill(*placeBg, Rgb(0xFFFFFF, 0.16f), engine::Texture::RoundedRect(184, 120, 40));
    // The place is right-aligned and its ordinal left-aligned beside it, so the two stay together
    // whether the place has one digit or two.
    Node* place = Element(*placeInfo, "Place", {0.5f, 0.5f}, {300.0f, 300.0f}, {-60.0f, -6.0f});
    auto* placeText = Label(*place, "1", 260.0f, kWhite, TextAlignment::MiddleRight, 10.0f);
    Node* ordinal = Element(*placeInfo, "Ordinal", {0.5f, 0.5f}, {150.0f, 120.0f}, {130.0f, 60.0f});
    auto* ordinalText = Label(*ordinal, "st", 104.0f, kGold, TextAlignment::MiddleLeft, 7.0f);
    // Hangs 220 below the place info's bottom edge, which puts it under the band. Being a child,
    // it moves and scales with the place info.
    Node* hint = Element(*placeInfo, "Hint", {0.5f, 0.0f}, {900.0f, 80.0f}, {0.0f, -220.0f});
    Label(*hint, "TAP TO CONTINUE", 50.0f, Rgb(0xC9D3F2), TextAlignment::MiddleCenter, 4.0f);

    auto* stagePanel = root->AddComponent<StageCompletePanelController>();
    stagePanel->stageCompletePanel = Rect(*band);
    stagePanel->stageText = stageText;
    stagePanel->completeText = completeText;
    stagePanel->placeInfoPanel = placeInfo;
    stagePanel->placeText = placeText;
    stagePanel->placeOrdinalCaseText = ordinalText;
    stagePanel->topLine = topLine;
    stagePanel->botLine = botLine;
    stagePanel->topLineChild = topChild;
    stagePanel->botLineChild = botChild;
    stagePanel->bgImage = bgImage;
    stagePanel->placeInfoBgImage = placeBgImage;
    stagePanel->closePanelButton = closeButton;
    out.stageCompletePanel = stagePanel;

    // --- Leaderboard, shown once the panel closes.
    Node* board = Element(*root, "Leaderboard", {0.5f, 0.5f}, {1000.0f, 1440.0f}, {0.0f, 20.0f});
    Fill(*board, kPanel, engine::Texture::RoundedRect(125, 180, 14), true);
    Node* title = Element(*board, "Title", {0.5f, 1.0f}, {900.0f, 130.0f}, {0.0f, -95.0f});
    Label(*title, "LEADERBOARD", 92.0f, kGold, TextAlignment::MiddleCenter, 7.0f);
    // Starts 180 below the board's top and ends at 1120. The continue button covers 60 to 230 from
    // the bottom of the 1440-unit board, so its top is at 1210 and a gap of 90 remains.
    Node* rows =
        Element(*board, "Rows", {0.5f, 1.0f}, {kRowWidth, 940.0f}, {0.0f, -180.0f}, {0.5f, 1.0f});

    Node* cont = Element(*board, "Continue", {0.5f, 0.0f}, {580.0f, 170.0f}, {0.0f, 145.0f});
    Fill(*cont, Rgb(0x2FBF6B), engine::Texture::RoundedRect(174, 51, 22), true);
    Node* contLabel = Stretched(*cont, "Label");
    Label(*contLabel, "CONTINUE", 76.0f, kWhite, TextAlignment::MiddleCenter, 6.0f);
    auto* continueButton = cont->AddComponent<engine::Button>();
    out.continueButton = continueButton;
    board->SetActive(false);

    // Sits on the root and not on the board, which has just been switched off, so the controller
    // does not share the inactive state of the panel it has to show.
    auto* leaderboard = root->AddComponent<LeaderboardController>();
    leaderboard->stageCompletePanelController = stagePanel;
    leaderboard->leaderboardPanel = board;
    leaderboard->unitsPlacesSpawnContainer = rows;
    leaderboard->rowPrefab = kRowPrefab;
    leaderboard->rowSpacing = kRowSpacing;
    leaderboard->continueButtonTransform = cont;
    leaderboard->continueButton = continueButton;
    out.leaderboard = leaderboard;
    return out;
}

}  // namespace velmora
