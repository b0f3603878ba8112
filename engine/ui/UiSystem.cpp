#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/render/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::vector<Canvas*> UiSystem::SortedCanvases() {
    std::vector<Canvas*> out(Registry<Canvas>::Items().begin(), Registry<Canvas>::Items().end());
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

std::vector<Graphic*> UiSystem::GraphicsInDrawOrder(const Canvas& canvas) {
    std::vector<Graphic*> out;
    canvas.GetNode().Visit(false, [&](const Node& n) {
        for (Graphic* g : n.GetComponents<Graphic>())
            if (g->Enabled())
                out.push_back(g);
        return true;
    });
    return out;
}

Graphic* UiSystem::Raycast(glm::vec2 pixels) {
    const auto canvases = SortedCanvases();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const auto graphics = GraphicsInDrawOrder(**c);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Graphic* gr = *g;
            if (!gr->raycastTarget || gr->color.a <= 0.0f)
                continue;
            const RectTransform* rt = gr->Rect();
            if (rt && rt->ContainsScreenPoint(pixels))
                return gr;
        }
    }
    return nullptr;
}

void UiSystem::BeginFrame() {
    for (const Touch& t : Input::Touches()) {
        if (t.phase == TouchPhase::Began) {
            presses_.erase(t.fingerId);
            Graphic* hit = Raycast(t.position);
            if (!hit)
                continue;
            PointerHandler* h = hit->GetNode().GetComponentInParent<PointerHandler>();
            auto* c = dynamic_cast<Component*>(h);
            if (!h || !c || !c->IsActiveAndEnabled())
                continue;
            presses_[t.fingerId] = {Ref<Component>(c), Ref<Graphic>(hit)};
            h->OnPointerDown(t.position);
            continue;
        }
        auto it = presses_.find(t.fingerId);
        if (it == presses_.end())
            continue;
        Component* c = it->second.handler.Get();
        auto* h = dynamic_cast<PointerHandler*>(c);
        if (!c || !h) {
            presses_.erase(it);
            continue;
        }
        if (t.phase == TouchPhase::Moved) {
            h->OnDrag(t.position);
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            const RectTransform* rt = c->GetNode().GetComponent<RectTransform>();
            if (!rt && it->second.graphic)
                rt = it->second.graphic->Rect();
            const bool inside = t.phase == TouchPhase::Ended && rt &&
                                rt->ContainsScreenPoint(t.position) && c->IsActiveAndEnabled();
            presses_.erase(it);
            h->OnPointerUp(t.position, inside);
            if (inside)
                h->OnPointerClick();
        }
    }
}

}  // namespace engine
