#pragma once

#include <string>

#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {

// An app with one canvas on a 540×960 screen (canvas scale 0.5 from 1080×1920).
struct UiScene {
    UiScene() {
        canvasNode = CreateNode("Canvas");
        canvas = canvasNode->AddComponent<Canvas>();
    }
    InputSystem& In() { return *app.GetSystem<InputSystem>(); }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            app.Tick(app.FrameStep());
    }
    // A child element anchored at one point, in canvas units.
    RectTransform* Element(const std::string& name, Node* parent, glm::vec2 anchor, glm::vec2 size,
                           glm::vec2 pos = glm::vec2(0.0f), glm::vec2 pivot = glm::vec2(0.5f)) {
        Node* n = CreateNode(name, parent ? parent : canvasNode);
        auto* rt = n->AddComponent<RectTransform>();
        rt->Place(anchor, size, pos, pivot);
        return rt;
    }

    App app;
    Node* canvasNode = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace engine::testing
