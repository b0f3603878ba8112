#pragma once

#include <string>
#include <utility>

#include "corvane/systems/fade/FadeType.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Required.h"

namespace engine {
class InputField;
}

namespace velmora {

// What the player's name is built with: the menu's field it is typed into.
struct PlayerNameRefs {
    engine::Required<engine::InputField*> nameInputField;
};

// The player's name: loaded from the save store, typed into the menu's field, saved, and
// told to the player's racer on every change and after every level's fade-in.
class PlayerNameUpdateManager : public engine::Component, public PlayerNameRefs {
  public:
    using Refs = PlayerNameRefs;
    explicit PlayerNameUpdateManager(Refs refs) : Refs(std::move(refs)) {}

    static constexpr const char* kDefaultName = "Player";
    static constexpr std::size_t kMaxNameLength = 16;  // code points

    static engine::Event<const std::string&> OnPlayerNameChanged;
    static const std::string& PlayerName() { return playerName; }

    // A typed name. Surrounding blanks and control characters are dropped and the name is
    // cut to kMaxNameLength; what is left empty keeps the previous name.
    void LoadNameFromInput(const std::string& input);
    // The cleaned form of a typed name (empty when nothing usable is left).
    static std::string CleanName(const std::string& input);

    void Awake() override;

  private:
    void FadeDone(corvane::FadeType fadeType);
    void ShowNameAsPlaceholder();

    static std::string playerName;
};

}  // namespace velmora
