#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Text;

// A one-line text entry. A touch on it focuses it and starts text input; typed text is
// appended up to characterLimit code points (0: no limit), Backspace deletes. Enter
// submits and ends editing; so does a touch anywhere else (losing focus). While focused a
// caret blinks after the text, so an empty field still shows it is taking the keys.
class InputField : public Component, public PointerHandler {
  public:
    Ref<Text> textComponent;  // shows the text
    Ref<Text> placeholder;    // shown while empty
    int characterLimit = 0;
    bool interactable = true;
    bool showCaret = true;  // a blinking "|" after the text while focused
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onSubmit;   // Enter
    Event<const std::string&> onEndEdit;  // Enter or focus lost

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);  // cut to the limit; no events
    bool IsFocused() const { return focused_; }
    void Focus();
    void Unfocus();  // ends editing (onEndEdit) if focused

    void OnPointerClick() override { Focus(); }
    void Update() override;
    void OnDisable() override;

  private:
    void Refresh();
    bool CaretOn() const;
    std::string text_;
    bool focused_ = false;
    bool caretShown_ = false;
    double focusedAt_ = 0.0;
    bool focusedThisFrame_ = false;
};

}  // namespace engine
