#include "corvane/ui/UIScreen.h"

#include "engine/core/Node.h"

namespace corvane {

void UIScreen::Awake() {
    elementAnimationsStatesArray.clear();
    for (auto* element : GetNode().GetComponentsInChildren<IUIElementAnimationsState>(true))
        if (auto* component = dynamic_cast<engine::Component*>(element))
            elementAnimationsStatesArray.push_back({component, element});
}

void UIScreen::OpenScreen() {
    for (const Element& e : elementAnimationsStatesArray)
        if (e.owner)
            e.animations->ShowElement();
}

void UIScreen::HideScreen() {
    for (const Element& e : elementAnimationsStatesArray)
        if (e.owner)
            e.animations->HideElement();
}

}  // namespace corvane
