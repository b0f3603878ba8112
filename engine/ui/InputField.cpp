#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void InputField::SetText(std::string text) {
    std::u32string cps = DecodeUtf8(text);
    // The limit counts code points, not bytes, so a cut never splits a UTF-8 sequence.
    if (characterLimit > 0 && static_cast<int>(cps.size()) > characterLimit)
        cps.resize(static_cast<std::size_t>(characterLimit));
    text_ = EncodeUtf8(cps);
    Refresh();
}

bool InputField::CaretOn() const {
    // On for the first half of each second from the focus, so it shows at once.
    return focused_ && showCaret && std::fmod(Time::UnscaledTime() - focusedAt_, 1.0) < 0.5;
}

void InputField::Refresh() {
    caretShown_ = CaretOn();
    if (Text* t = textComponent.Get())
        t->text = caretShown_ ? text_ + "|" : text_;
    if (Text* p = placeholder.Get())
        p->SetEnabled(text_.empty() && !focused_);
}

void InputField::Focus() {
    if (!interactable || focused_)
        return;
    focused_ = true;
    focusedThisFrame_ = true;
    focusedAt_ = Time::UnscaledTime();
    if (InputSystem* in = InputSystem::Current())
        in->SetTextInputWanted(true);
    Refresh();
}

void InputField::Unfocus() {
    if (!focused_)
        return;
    // Cleared before the callbacks, so a nested Unfocus returns at once and onEndEdit fires once
    // per edit.
    focused_ = false;
    if (InputSystem* in = InputSystem::Current())
        in->SetTextInputWanted(false);
    Refresh();
    onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
    Unfocus();
}

void InputField::Update() {
    if (!focused_)
        return;
    const bool justFocused = focusedThisFrame_;
    focusedThisFrame_ = false;
    // A touch that begins anywhere else takes the focus away (and ends the edit).
    if (!justFocused) {
        for (const Touch& t : Input::Touches()) {
            if (t.phase != TouchPhase::Began)
                continue;
            const auto* rt = GetNode().GetComponent<RectTransform>();
            if (!rt || !rt->ContainsScreenPoint(t.position)) {
                Unfocus();
                return;
            }
        }
    }
    std::u32string cps = DecodeUtf8(text_);
    bool changed = false;
    for (char32_t c : DecodeUtf8(Input::InputString())) {
        if (c < 32 || c == 127)
            continue;
        if (characterLimit > 0 && static_cast<int>(cps.size()) >= characterLimit)
            break;
        cps.push_back(c);
        changed = true;
    }
    if (Input::GetKeyDown(KeyCode::Backspace) && !cps.empty()) {
        cps.pop_back();
        changed = true;
    }
    if (changed) {
        text_ = EncodeUtf8(cps);
        Refresh();
        onValueChanged.Invoke(text_);
    } else if (CaretOn() != caretShown_) {
        Refresh();
    }
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
        onSubmit.Invoke(text_);
        Unfocus();
    }
}

}  // namespace engine
