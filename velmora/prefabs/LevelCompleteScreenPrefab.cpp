#include "velmora/prefabs/LevelCompleteScreenPrefab.h"

#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuild.h"
#include "velmora/ui/levelcomplete/LeaderboardController.h"
#include "velmora/ui/levelcomplete/PayoutBreakdownPanel.h"
#include "velmora/ui/levelcomplete/ResultsConfetti.h"
#include "velmora/ui/levelcomplete/StageCompletePanelController.h"
#include "velmora/ui/levelcomplete/UnitPlaceDataPanel.h"
#include "velmora/ui/mainmenu/CurrencyUIUpdate.h"

namespace velmora {

using engine::Node;
using engine::Rgb;
using engine::TextAlignment;
using namespace engine::uibuild;

namespace {

constexpr float kRowWidth = 940.0f;
constexpr float kRowHeight = 132.0f;
constexpr float kRowSpacing = 150.0f;
// Six rows at their natural size, seven almost; a larger field shrinks them to fit.
constexpr float kRowsHeight = 1092.0f;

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

// A coin: a gold face on a darker rim.
Node* Coin(Node& parent, const char* name, float size, glm::vec2 anchor, glm::vec2 position) {
    Node* coin = Element(parent, name, anchor, {size, size}, position);
    Fill(*coin, Rgb(0xB8860B), Disc());
    Node* face = Element(*coin, "Face", {0.5f, 0.5f}, {size * 0.74f, size * 0.74f});
    Fill(*face, kGold, Disc());
    return coin;
}

// One number of the payout line with its caption under it.
engine::Text* PayoutCell(Node& line, const char* name, float x, const char* caption,
                         const engine::Color& color, engine::Text** captionText = nullptr) {
    Node* cell = Element(line, name, {0.5f, 0.5f}, {210.0f, 80.0f}, {x, 22.0f});
    auto* text = Label(*cell, "", 66.0f, color, TextAlignment::MiddleCenter, 5.0f);
    Node* under = Element(line, "Caption", {0.5f, 0.5f}, {230.0f, 44.0f}, {x, -40.0f});
    auto* captionLabel = Label(*under, caption, 32.0f, Rgb(0xC9D3F2), TextAlignment::MiddleCenter);
    if (captionText)
        *captionText = captionLabel;
    return text;
}

void PayoutSign(Node& line, const char* sign, float x) {
    Node* n = Element(line, "Sign", {0.5f, 0.5f}, {70.0f, 80.0f}, {x, 22.0f});
    Label(*n, sign, 56.0f, Rgb(0xC9D3F2), TextAlignment::MiddleCenter, 4.0f);
}

}  // namespace

void LevelCompleteScreenPrefab::BuildRow(Node& root) {
    Rect(root)->Place({0.5f, 1.0f}, {kRowWidth, kRowHeight}, {0.0f, 0.0f}, {0.5f, 1.0f});
    auto rowShape = engine::Texture::RoundedRect(235, 33, 12);

    Node* bgPlayer = Stretched(root, "Bg Player");
    Fill(*bgPlayer, Rgb(0xFFB020), rowShape);
    Node* bgEnemy = Stretched(root, "Bg Enemy");
    Fill(*bgEnemy, Rgb(0x2C3A6E), rowShape);

    // Place cell on the left.
    Node* rank = Element(root, "Rank", {0.0f, 0.5f}, {kRowHeight - 16.0f, kRowHeight - 16.0f},
                         {8.0f + (kRowHeight - 16.0f) * 0.5f, 0.0f});
    Node* rankBgPlayer = Stretched(*rank, "Rank Bg Player");
    Fill(*rankBgPlayer, Rgb(0xE07A00), Disc());
    Node* rankBgEnemy = Stretched(*rank, "Rank Bg Enemy");
    Fill(*rankBgEnemy, Rgb(0x1A2450), Disc());
    Node* rankIndex = Stretched(*rank, "Rank Index");
    auto* rankIndexText = Label(*rankIndex, "", 64.0f, kWhite);
    Node* ranks = Element(*rank, "Ranks", {0.5f, 0.5f}, {110.0f, 110.0f});
    std::vector<Node*> medals = {
        Medal(*ranks, 1, Rgb(0xFFD84A), Rgb(0xB8860B)),
        Medal(*ranks, 2, Rgb(0xE4E9F0), Rgb(0x7D8799)),
        Medal(*ranks, 3, Rgb(0xE39B5B), Rgb(0x8A4B1C)),
    };

    Node* name =
        Element(root, "Name", {0.0f, 0.5f}, {430.0f, 100.0f}, {150.0f, 0.0f}, {0.0f, 0.5f});
    auto* nameText = Label(*name, "", 54.0f, kWhite, TextAlignment::MiddleLeft, 5.0f);

    // Held from the right edge, by the coins, however wide a packed field makes the row.
    Node* bonus =
        Element(root, "Bonus", {1.0f, 0.5f}, {130.0f, 100.0f}, {655.0f - kRowWidth, 0.0f});
    auto* bonusText = Label(*bonus, "", 56.0f, Rgb(0x7FE8FF), TextAlignment::MiddleCenter, 5.0f);

    Node* coins =
        Element(root, "Coins", {1.0f, 0.5f}, {170.0f, 100.0f}, {-86.0f, 0.0f}, {1.0f, 0.5f});
    auto* coinsText = Label(*coins, "", 58.0f, kWhite, TextAlignment::MiddleRight, 5.0f);
    Node* coin = Element(root, "Coin Icon", {1.0f, 0.5f}, {60.0f, 60.0f}, {-46.0f, 0.0f});
    Fill(*coin, Rgb(0xB8860B), Disc());
    Node* coinFace = Element(*coin, "Face", {0.5f, 0.5f}, {44.0f, 44.0f});
    Fill(*coinFace, kGold, Disc());

    root.AddComponent<UnitPlaceDataPanel>(UnitPlaceDataPanel::Refs{.bgPlayer = bgPlayer,
                                                                   .bgEnemy = bgEnemy,
                                                                   .rankBgPlayer = rankBgPlayer,
                                                                   .rankBgEnemy = rankBgEnemy,
                                                                   .rankIndexText = rankIndexText,
                                                                   .ranksTransform = ranks,
                                                                   .ranksTypes = medals,
                                                                   .unitNameText = nameText,
                                                                   .bonusTypesText = bonusText,
                                                                   .coinsText = coinsText});
}

void LevelCompleteScreenPrefab::Register() {
    engine::Prefabs::Register(kRowPrefab, &LevelCompleteScreenPrefab::BuildRow);
}

LevelCompleteScreen LevelCompleteScreenPrefab::Build(Node& parent) {
    if (!engine::Prefabs::Has(kRowPrefab))
        Register();
    if (!parent.GetComponentInParent<engine::Canvas>(true)) {
        auto* canvas = parent.AddComponent<engine::Canvas>();
        canvas->sortOrder = 2;
    }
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

    auto line = [&](const char* name, float y, engine::RectTransform*& child) {
        Node* bar = Element(*band, name, {0.5f, y}, {1080.0f, 18.0f});
        Fill(*bar, kGold);
        Node* shine = Element(*bar, "Shine", {0.5f, 0.5f}, {860.0f, 6.0f});
        // Pale white, so it shines on the bar in a win's gold and a loss's blue alike.
        Fill(*shine, Rgb(0xFFFFFF, 0.7f));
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
    Node* resultLine =
        Element(*band, "Result Line", {0.5f, 1.0f}, {1000.0f, 70.0f}, {0.0f, -330.0f});
    auto* resultLineText =
        Label(*resultLine, "", 50.0f, Rgb(0xE8EEFF), TextAlignment::MiddleCenter, 4.0f);

    Node* placeInfo = Element(*band, "Place Info", {0.5f, 0.0f}, {460.0f, 300.0f}, {0.0f, 190.0f});
    Node* placeBg = Stretched(*placeInfo, "Place Bg");
    auto* placeBgImage =
        Fill(*placeBg, Rgb(0xFFFFFF, 0.16f), engine::Texture::RoundedRect(184, 120, 40));
    Node* place = Element(*placeInfo, "Place", {0.5f, 0.5f}, {300.0f, 300.0f}, {-60.0f, -6.0f});
    auto* placeText = Label(*place, "1", 260.0f, kWhite, TextAlignment::MiddleRight, 10.0f);
    Node* ordinal = Element(*placeInfo, "Ordinal", {0.5f, 0.5f}, {150.0f, 120.0f}, {130.0f, 60.0f});
    auto* ordinalText = Label(*ordinal, "st", 104.0f, kGold, TextAlignment::MiddleLeft, 7.0f);
    const auto barImage = [](engine::RectTransform* bar) {
        return bar->GetNode().GetComponent<engine::Image>();
    };
    Node* hint = Element(*placeInfo, "Hint", {0.5f, 0.0f}, {900.0f, 80.0f}, {0.0f, -220.0f});
    Label(*hint, "TAP TO CONTINUE", 50.0f, Rgb(0xC9D3F2), TextAlignment::MiddleCenter, 4.0f);

    // Confetti over the panel for a win; it keeps falling behind the leaderboard.
    Node* confettiLayer = Stretched(*root, "Confetti");
    auto* confetti = confettiLayer->AddComponent<ResultsConfetti>();
    const engine::Color paper[] = {kGold,         Rgb(0xFF5A7A), Rgb(0x3FD0FF),
                                   Rgb(0x7CF08A), Rgb(0xFFFFFF), Rgb(0xB48CFF)};
    for (int i = 0; i < 48; ++i) {
        Node* piece = Element(*confettiLayer, "Piece", {0.5f, 0.5f},
                              {i % 3 == 0 ? 30.0f : 22.0f, i % 2 == 0 ? 40.0f : 30.0f});
        Fill(*piece, paper[i % 6]);
        confetti->pieces.push_back(Rect(*piece));
    }
    out.confetti = confetti;

    auto* stagePanel =
        root->AddComponent<StageCompletePanelController>(StageCompletePanelController::Refs{
            .stageCompletePanel = Rect(*band),
            .stageText = stageText,
            .completeText = completeText,
            .placeInfoPanel = placeInfo,
            .placeText = placeText,
            .placeOrdinalCaseText = ordinalText,
            .topLine = topLine,
            .botLine = botLine,
            .topLineChild = topChild,
            .botLineChild = botChild,
            .bgImage = bgImage,
            .placeInfoBgImage = placeBgImage,
            .closePanelButton = closeButton,
            .resultLineText = resultLineText,
            .accentGraphics = {barImage(topLine), barImage(botLine), ordinalText},
            .confetti = confetti});
    stagePanel->winColor = kGold;
    stagePanel->loseColor = Rgb(0x7FD0FF);
    out.stageCompletePanel = stagePanel;

    // --- Leaderboard, shown once the panel closes: between the coin counter at the top
    // and the banner at the bottom.
    Node* board = Element(*root, "Leaderboard", {0.5f, 0.5f}, {1000.0f, 1540.0f}, {0.0f, 0.0f});
    Fill(*board, kPanel, engine::Texture::RoundedRect(125, 192, 14), true);
    Node* title = Element(*board, "Title", {0.5f, 1.0f}, {900.0f, 120.0f}, {0.0f, -68.0f});
    Label(*title, "LEADERBOARD", 82.0f, kGold, TextAlignment::MiddleCenter, 7.0f);
    Node* rows = Element(*board, "Rows", {0.5f, 1.0f}, {kRowWidth, kRowsHeight}, {0.0f, -128.0f},
                         {0.5f, 1.0f});

    // How the player's coins were made, spelt out under the rows.
    Node* payoutLine = Element(*board, "Payout", {0.5f, 0.0f}, {kRowWidth, 140.0f}, {0.0f, 240.0f});
    Fill(*payoutLine, Rgb(0xFFFFFF, 0.08f), engine::Texture::RoundedRect(235, 35, 12));
    engine::Text* pointsText = PayoutCell(*payoutLine, "Points", -345.0f, "POINTS", kWhite);
    PayoutSign(*payoutLine, "×", -235.0f);
    engine::Text* hoopText = PayoutCell(*payoutLine, "Hoop", -125.0f, "HOOP", Rgb(0x7FE8FF));
    PayoutSign(*payoutLine, "×", -15.0f);
    engine::Text* placeCaption = nullptr;
    engine::Text* payoutPlaceText =
        PayoutCell(*payoutLine, "Place", 95.0f, "PLACE", kGold, &placeCaption);
    PayoutSign(*payoutLine, "=", 205.0f);
    engine::Text* payoutCoinsText = PayoutCell(*payoutLine, "Coins", 315.0f, "YOUR COINS", kGold);
    Coin(*payoutLine, "Coin Icon", 54.0f, {0.5f, 0.5f}, {432.0f, 22.0f});
    auto* payout = payoutLine->AddComponent<PayoutBreakdownPanel>(
        PayoutBreakdownPanel::Refs{.pointsText = pointsText,
                                   .bonusText = hoopText,
                                   .placeText = payoutPlaceText,
                                   .placeCaptionText = placeCaption,
                                   .coinsText = payoutCoinsText});
    out.payout = payout;

    Node* cont = Element(*board, "Continue", {0.5f, 0.0f}, {560.0f, 130.0f}, {0.0f, 95.0f});
    Fill(*cont, Rgb(0x2FBF6B), engine::Texture::RoundedRect(172, 40, 20), true);
    Node* contLabel = Stretched(*cont, "Label");
    Label(*contLabel, "CONTINUE", 70.0f, kWhite, TextAlignment::MiddleCenter, 6.0f);
    auto* continueButton = cont->AddComponent<engine::Button>();
    out.continueButton = continueButton;
    board->SetActive(false);

    // The coin counter, where the menu keeps its own; it counts the payout up.
    Node* counter = Element(*root, "Currency", {1.0f, 1.0f}, {330.0f, 112.0f}, {-195.0f, -110.0f});
    Fill(*counter, Rgb(0x121A33, 0.85f), engine::Texture::RoundedRect(165, 56, 28));
    Node* counterCoin = Coin(*counter, "Coin", 84.0f, {0.0f, 0.5f}, {56.0f, 0.0f});
    Node* amount =
        Element(*counter, "Amount", {1.0f, 0.5f}, {210.0f, 100.0f}, {-24.0f, 0.0f}, {1.0f, 0.5f});
    auto* amountText = Label(*amount, "0", 68.0f, kWhite, TextAlignment::MiddleRight, 5.0f);
    auto* currency = counter->AddComponent<CurrencyUIUpdate>(
        CurrencyUIUpdate::Refs{.currencyText = amountText, .panelTransform = counter});
    currency->countSeconds = 0.8f;
    out.counter = currency;

    // Coins that fly from the player's row into the counter, over everything.
    Node* flight = Stretched(*root, "Coin Flight");
    std::vector<engine::RectTransform*> flyingCoins;
    for (int i = 0; i < 10; ++i)
        flyingCoins.push_back(Rect(*Coin(*flight, "Flying Coin", 64.0f, {0.5f, 0.5f}, {})));

    auto* leaderboard = root->AddComponent<LeaderboardController>(
        LeaderboardController::Refs{.stageCompletePanelController = stagePanel,
                                    .leaderboardPanel = board,
                                    .unitsPlacesSpawnContainer = rows,
                                    .rowPrefab = kRowPrefab,
                                    .continueButtonTransform = cont,
                                    .continueButton = continueButton,
                                    .payoutBreakdown = payout,
                                    .currencyCounter = currency,
                                    .coinFlightTarget = Rect(*counterCoin),
                                    .flyingCoins = std::move(flyingCoins)});
    leaderboard->rowSpacing = kRowSpacing;
    out.leaderboard = leaderboard;
    return out;
}

}  // namespace velmora
