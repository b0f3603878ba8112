#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace engine {

namespace {
// Touches and InputString return references, so the empty answers need objects that outlive the
// call.
const std::vector<Touch> kNoTouches;
const std::string kNoText;
}  // namespace

int Input::TouchCount() {
    return static_cast<int>(Touches().size());
}

Touch Input::GetTouch(int index) {
    const auto& t = Touches();
    // An index out of range, negative included, gives a default Touch.
    if (index < 0 || index >= static_cast<int>(t.size()))
        return {};
    return t[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::Touches() {
    return InputSystem::Current() ? InputSystem::Current()->Touches() : kNoTouches;
}

bool Input::GetKeyDown(KeyCode key) {
    return InputSystem::Current() && InputSystem::Current()->GetKeyDown(key);
}
bool Input::GetKey(KeyCode key) {
    return InputSystem::Current() && InputSystem::Current()->GetKey(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return InputSystem::Current() && InputSystem::Current()->GetKeyUp(key);
}

const std::string& Input::InputString() {
    return InputSystem::Current() ? InputSystem::Current()->InputString() : kNoText;
}

int Input::ScreenWidth() {
    return InputSystem::Current() ? InputSystem::Current()->ScreenWidth()
                                  : AppIdentity::Current().windowSize.x;
}
int Input::ScreenHeight() {
    return InputSystem::Current() ? InputSystem::Current()->ScreenHeight()
                                  : AppIdentity::Current().windowSize.y;
}

}  // namespace engine
