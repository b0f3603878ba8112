#include "velmora/prefabs/MainMenuScreenPrefab.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiBuild.h"
#include "velmora/names/PlayerNameUpdateManager.h"
#include "velmora/ui/countdown/UITimerCountController.h"
#include "velmora/ui/mainmenu/CurrencyUIUpdate.h"
#include "velmora/ui/mainmenu/MainMenuBotPanel.h"
#include "velmora/ui/mainmenu/StageInfoPanel.h"

namespace velmora {

using engine::Node;
using engine::Rgb;
using engine::TextAlignment;
using namespace engine::uibuild;

namespace {

const engine::Color kWhite = Rgb(0xFFFFFF);
const engine::Color kGold = Rgb(0xFFC83D);
const engine::Color kDark = Rgb(0x121A33, 0.6f);

// A round switch with an icon and a red slash shown while the feature is off.
engine::Button* Toggle(Node& parent, const char* name, glm::vec2 position, Node*& icon,
                       Node*& offIcon) {
    Node* n = Element(parent, name, {0.0f, 1.0f}, {124.0f, 124.0f}, position);
    Fill(*n, kDark, Disc(), true);
    auto* button = n->AddComponent<engine::Button>();
    // Left empty for the caller to draw into, which lets both switches share this function. It is
    // made before the slash, so the slash lies over the drawing.
    icon = Element(*n, "Icon", {0.5f, 0.5f}, {90.0f, 90.0f});
    offIcon = Element(*n, "Off", {0.5f, 0.5f}, {112.0f, 14.0f});
    Fill(*offIcon, Rgb(0xFF4D5E));
    offIcon->SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
    // Starts in the "on" look; the slash pointer goes out through offIcon so that its owner can
    // show it later.
    offIcon->SetActive(false);
    return button;
}

// A phone outline between two buzz marks.
void VibrationIcon(Node& icon) {
    Node* body = Element(icon, "Phone", {0.5f, 0.5f}, {40.0f, 66.0f});
    Fill(*body, kWhite, engine::Texture::RoundedRect(40, 66, 9));
    Node* screen = Element(*body, "Screen", {0.5f, 0.5f}, {28.0f, 46.0f});
    Fill(*screen, Rgb(0x28324F));
    // The marks mirror each other about the phone. Each is 8 wide and centred 36 out, so its inner
    // edge is at 32, 12 units from the phone's side at 20.
    for (float x : {-36.0f, 36.0f}) {
        Node* mark = Element(icon, "Buzz", {0.5f, 0.5f}, {8.0f, 34.0f}, {x, 0.0f});
        Fill(*mark, kWhite);
    }
}

// A speaker: box, cone and a sound wave.
void SoundIcon(Node& icon) {
    Node* box = Element(icon, "Box", {0.5f, 0.5f}, {18.0f, 26.0f}, {-24.0f, 0.0f});
    Fill(*box, kWhite);
    Node* cone = Element(icon, "Cone", {0.5f, 0.5f}, {16.0f, 52.0f}, {-8.0f, 0.0f});
    Fill(*cone, kWhite);
    // The sound wave is a closing bracket drawn as text, nudged up by 4, so it needs no texture of
    // its own.
    Node* wave = Element(icon, "Wave", {0.5f, 0.5f}, {50.0f, 80.0f}, {22.0f, 4.0f});
    Label(*wave, ")", 70.0f, kWhite);
}

}  // namespace

MainMenuScreen MainMenuScreenPrefab::Build(Node& parent) {
    if (!parent.GetComponentInParent<engine::Canvas>(true))
        parent.AddComponent<engine::Canvas>();
    if (!parent.GetComponent<engine::RectTransform>())
        Rect(parent)->Stretch();

    // Every component is configured before any of them wakes.
    engine::SceneManager::BuildScope scope(engine::SceneManager::Get());
    MainMenuScreen out;
    Node* root = Stretched(parent, "Main Menu Screen");
    out.root = root;

    // Switches, top left.
    Node* vibrationIcon = nullptr;
    Node* soundIcon = nullptr;
    out.vibrationButton =
        Toggle(*root, "Vibration", {100.0f, -110.0f}, vibrationIcon, out.vibrationOffIcon);
    VibrationIcon(*vibrationIcon);
    out.soundButton = Toggle(*root, "Sound", {246.0f, -110.0f}, soundIcon, out.soundOffIcon);
    SoundIcon(*soundIcon);

    // Coin counter, top right.
    Node* counter = Element(*root, "Currency", {1.0f, 1.0f}, {330.0f, 112.0f}, {-195.0f, -110.0f});
    Fill(*counter, kDark, engine::Texture::RoundedRect(165, 56, 28));
    Node* coin = Element(*counter, "Coin", {0.0f, 0.5f}, {84.0f, 84.0f}, {56.0f, 0.0f});
    Fill(*coin, Rgb(0xB8860B), Disc());
    Node* coinFace = Element(*coin, "Face", {0.5f, 0.5f}, {62.0f, 62.0f});
    Fill(*coinFace, kGold, Disc());
    Node* amount =
        Element(*counter, "Amount", {1.0f, 0.5f}, {210.0f, 100.0f}, {-24.0f, 0.0f}, {1.0f, 0.5f});
    auto* amountText = Label(*amount, "0", 68.0f, kWhite, TextAlignment::MiddleRight, 5.0f);
    out.currency = counter->AddComponent<CurrencyUIUpdate>(
        CurrencyUIUpdate::Refs{.currencyText = amountText, .panelTransform = counter});

    // Stage label under the top bar.
    Node* stage = Element(*root, "Stage", {0.5f, 1.0f}, {760.0f, 150.0f}, {0.0f, -290.0f});
    auto* stageText = Label(*stage, "Stage 1", 116.0f, kWhite, TextAlignment::MiddleCenter, 9.0f);
    out.stageInfo =
        stage->AddComponent<StageInfoPanel>(StageInfoPanel::Refs{.stageText = stageText});

    // Countdown number and start caption, big in the middle.
    Node* number = Element(*root, "Timer Count", {0.5f, 0.5f}, {560.0f, 520.0f}, {0.0f, 160.0f});
    auto* numberText = Label(*number, "3", 420.0f, kWhite, TextAlignment::MiddleCenter, 16.0f);
    Node* caption = Element(*root, "Start Text", {0.5f, 0.5f}, {900.0f, 380.0f}, {0.0f, 160.0f});
    auto* captionText = Label(*caption, "GO!", 320.0f, kGold, TextAlignment::MiddleCenter, 14.0f);

    // Bottom panel: the name field over the start button, clear of the ad banner's strip
    // at the very bottom. It slides down out of view while the shop is open.
    Node* bot =
        Element(*root, "Bot Panel", {0.5f, 0.0f}, {1080.0f, 780.0f}, {0.0f, 0.0f}, {0.5f, 0.0f});
    Node* nameCaption =
        Element(*bot, "Name Caption", {0.5f, 0.0f}, {640.0f, 60.0f}, {0.0f, 720.0f});
    Label(*nameCaption, "YOUR NAME", 40.0f, Rgb(0xE8EEFF), TextAlignment::MiddleCenter, 4.0f);
    Node* field = Element(*bot, "Name Field", {0.5f, 0.0f}, {640.0f, 116.0f}, {0.0f, 620.0f});
    Fill(*field, Rgb(0xFFFFFF, 0.92f), engine::Texture::RoundedRect(160, 29, 12), true);
    Node* fieldText = Stretched(*field, "Text", 24.0f);
    auto* typed = Label(*fieldText, "", 58.0f, Rgb(0x1B2440), TextAlignment::MiddleCenter);
    Node* fieldHint = Stretched(*field, "Placeholder", 24.0f);
    auto* placeholder = Label(*fieldHint, PlayerNameUpdateManager::kDefaultName, 58.0f,
                              Rgb(0x1B2440, 0.45f), TextAlignment::MiddleCenter);
    auto* input = field->AddComponent<engine::InputField>();
    input->textComponent = typed;
    input->placeholder = placeholder;
    input->characterLimit = static_cast<int>(PlayerNameUpdateManager::kMaxNameLength);
    out.playerNameInputField = input;

    Node* start = Element(*bot, "Start Button", {0.5f, 0.0f}, {640.0f, 230.0f}, {0.0f, 380.0f});
    Node* shadow = Element(*start, "Shadow", {0.5f, 0.5f}, {640.0f, 230.0f}, {0.0f, -14.0f});
    Fill(*shadow, Rgb(0x1F7A45), engine::Texture::RoundedRect(160, 58, 26));
    Node* face = Stretched(*start, "Face");
    Fill(*face, Rgb(0x34D27A), engine::Texture::RoundedRect(160, 58, 26), true);
    Node* startLabel = Stretched(*start, "Label");
    Label(*startLabel, "START", 120.0f, kWhite, TextAlignment::MiddleCenter, 9.0f);
    auto* startButton = start->AddComponent<engine::Button>();
    out.startButton = startButton;

    auto* botPanel = bot->AddComponent<MainMenuBotPanel>(
        MainMenuBotPanel::Refs{.startButton = startButton, .playerNameInputField = input});
    out.botPanel = botPanel;

    out.shop = ShopPrefab::Build(*root, botPanel);

    out.timerCountController = root->AddComponent<UITimerCountController>(
        UITimerCountController::Refs{.startTextTransform = caption,
                                     .startText = captionText,
                                     .timerCountTransform = number,
                                     .timerText = numberText,
                                     .buttonTransform = start,
                                     .clickButton = startButton});
    return out;
}

}  // namespace velmora
