#include "velmora/names/PlayerNameUpdateManager.h"

#include "corvane/systems/fade/FadeGameManager.h"
#include "corvane/systems/save/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "velmora/utilities/SaveKeys.h"

namespace velmora {

engine::Event<const std::string&> PlayerNameUpdateManager::OnPlayerNameChanged{
    "OnPlayerNameChanged"};
std::string PlayerNameUpdateManager::playerName = PlayerNameUpdateManager::kDefaultName;

std::string PlayerNameUpdateManager::CleanName(const std::string& input) {
    std::string kept;
    // Reading bytes as unsigned keeps UTF-8 letters, whose bytes are 0x80 and up; as signed values
    // they would fall below 0x20 and be dropped.
    for (unsigned char c : input)
        if (c >= 0x20 && c != 0x7f)
            kept.push_back(static_cast<char>(c));
    const auto first = kept.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    kept = kept.substr(first, kept.find_last_not_of(' ') - first + 1);
    // Cut by code points so a multi-byte letter is never split.
    std::size_t points = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a letter and are not counted, so once 16 points are
        // counted the next lead byte marks the cut.
        if ((static_cast<unsigned char>(kept[i]) & 0xC0) != 0x80) {
            if (points == kMaxNameLength) {
                kept.resize(i);
                break;
            }
            ++points;
        }
    }
    // The cut can expose a blank: fifteen letters, a space and a surname keep the space as point
    // 16, and it is trimmed here.
    const auto last = kept.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : kept.substr(0, last + 1);
}

void PlayerNameUpdateManager::Awake() {
    Own(corvane::FadeGameManager::OnFadeComplete().Connect(this,
                                                           &PlayerNameUpdateManager::FadeDone));
    playerName = corvane::SaveManager::Load(SaveKeys::PlayerName, std::string(kDefaultName));
    // The default is a hint, not text: typing starts a name instead of adding to "Player".
    // Older builds could save the default itself just by focusing the field.
    if (nameInputField)
        nameInputField->SetText(playerName == kDefaultName ? std::string() : playerName);
    ShowNameAsPlaceholder();
}

// An empty field races under the current name, so that is what it shows, dimmed.
void PlayerNameUpdateManager::ShowNameAsPlaceholder() {
    if (engine::Text* hint = nameInputField ? nameInputField->placeholder.Get() : nullptr)
        hint->SetText(playerName);
}

void PlayerNameUpdateManager::FadeDone(corvane::FadeType fadeType) {
    if (fadeType != corvane::FadeType::FadeOut)
        return;
    if (OnPlayerNameChanged.Count() > 0)
        OnPlayerNameChanged.Invoke(playerName);
}

void PlayerNameUpdateManager::LoadNameFromInput(const std::string& input) {
    const std::string name = CleanName(input);
    if (name.empty())
        return;
    if (name != input)
        engine::Log::Info("Player name stored as \"{}\"", name);
    playerName = name;
    ShowNameAsPlaceholder();
    if (OnPlayerNameChanged.Count() > 0)
        OnPlayerNameChanged.Invoke(playerName);
    corvane::SaveManager::Save(SaveKeys::PlayerName, playerName);
}

}  // namespace velmora
