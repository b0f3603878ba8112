/*
 * Collects the animated elements at and below the screen's node, then forwards opening and hiding
 * to each in the order found. An element added after the last CollectElements is not called until
 * the next one.
 */
#include "corvane/ui/UIScreen.h"

#include "engine/core/Node.h"

namespace corvane {

void UIScreen::Awake() {
    CollectElements();
}

void UIScreen::CollectElements() {
    elementAnimationsStatesArray.clear();
    GetNode().Visit(true, [this](const engine::Node& n) {
        for (std::size_t i = 0; i < n.ComponentCount(); ++i) {
            engine::Component* c = n.ComponentAt(i);
            if (c->IsDestroying())
                continue;
            // The interface is unrelated to Component, so a run-time cast finds it. The component
            // is stored beside it because the raw interface pointer cannot tell whether its object
            // still lives.
            if (auto* element = dynamic_cast<IUIElementAnimationsState*>(c))
                elementAnimationsStatesArray.push_back({c, element});
        }
        return true;
    });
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
