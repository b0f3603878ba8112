/*
 * Finds the graphic under a touch and drives one pointer handler through down, drag, up and click.
 * BeginFrame raycasts when a touch begins and stores the handler under the finger id; later phases
 * go to that stored handler without another raycast, even when the finger has left it. Raycast and
 * GraphicsInDrawOrder share the same tree walk, so hit order follows drawing order.
 */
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
    // Stable, so canvases of equal order keep the registry's order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

namespace {
// Every active, enabled graphic under node in drawing order, without building a list.
template <class F>
void ForEachGraphic(const Node& node, F&& f) {
    node.Visit(false, [&](const Node& n) {
        for (std::size_t i = 0; i < n.ComponentCount(); ++i) {
            Component* c = n.ComponentAt(i);
            if (auto* g = dynamic_cast<Graphic*>(c); g && !c->IsDestroying() && g->Enabled())
                f(*g);
        }
        return true;
    });
}
}  // namespace

std::vector<Graphic*> UiSystem::GraphicsInDrawOrder(const Canvas& canvas) {
    std::vector<Graphic*> out;
    ForEachGraphic(canvas.GetNode(), [&](Graphic& g) { out.push_back(&g); });
    return out;
}

Graphic* UiSystem::Raycast(glm::vec2 pixels) {
    // The topmost hit is the last one drawn: on the canvas drawn last (highest sort
    // order, the later enabled among equals), the last graphic in its drawing order.
    Graphic* best = nullptr;
    const Canvas* bestCanvas = nullptr;
    for (Canvas* canvas : Registry<Canvas>::Items()) {
        // Only a lower order is skipped; an equal one may replace the best, which lets the later
        // canvas win.
        if (bestCanvas && canvas->sortOrder < bestCanvas->sortOrder)
            continue;
        Graphic* top = nullptr;
        ForEachGraphic(canvas->GetNode(), [&](Graphic& g) {
            // A fully transparent graphic lets the touch through to what lies below.
            if (!g.raycastTarget || g.color.a <= 0.0f)
                return;
            const RectTransform* rt = g.Rect();
            // Overwritten at each hit, so the last one drawn remains.
            if (rt && rt->ContainsScreenPoint(pixels))
                top = &g;
        });
        if (top) {
            best = top;
            bestCanvas = canvas;
        }
    }
    return best;
}

UiSystem::UiSystem() {
    presses_.reserve(4);
}

UiSystem::Press* UiSystem::FindPress(int fingerId) {
    for (auto& [id, press] : presses_)
        if (id == fingerId)
            return &press;
    return nullptr;
}

void UiSystem::ErasePress(int fingerId) {
    for (std::size_t i = 0; i < presses_.size(); ++i) {
        if (presses_[i].first != fingerId)
            continue;
        // Fills the gap with the last entry; lookups go by id, so the order is free to change.
        presses_[i] = std::move(presses_.back());
        presses_.pop_back();
        return;
    }
}

void UiSystem::BeginFrame() {
    for (const Touch& t : Input::Touches()) {
        if (t.phase == TouchPhase::Began) {
            // Drops a press left over under a reused finger id, which FindPress would otherwise
            // return first.
            ErasePress(t.fingerId);
            Graphic* hit = Raycast(t.position);
            if (!hit)
                continue;
            PointerHandler* h = hit->GetNode().GetComponentInParent<PointerHandler>();
            // PointerHandler is not a Component, so a cross-cast is needed to hold the handler in
            // a Ref and ask whether it is enabled.
            auto* c = dynamic_cast<Component*>(h);
            if (!h || !c || !c->IsActiveAndEnabled())
                continue;
            presses_.emplace_back(t.fingerId, Press{Ref<Component>(c), Ref<Graphic>(hit)});
            h->OnPointerDown(t.position);
            continue;
        }
        Press* press = FindPress(t.fingerId);
        if (!press)
            continue;
        Component* c = press->handler.Get();
        auto* h = dynamic_cast<PointerHandler*>(c);
        if (!c || !h) {
            ErasePress(t.fingerId);
            continue;
        }
        if (t.phase == TouchPhase::Moved) {
            h->OnDrag(t.position);
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            const RectTransform* rt = c->GetNode().GetComponent<RectTransform>();
            // A handler on a node without a rect is tested against the graphic first hit.
            if (!rt && press->graphic)
                rt = press->graphic->Rect();
            // A canceled touch never counts as inside, so it ends with OnPointerUp but no click.
            const bool inside = t.phase == TouchPhase::Ended && rt &&
                                rt->ContainsScreenPoint(t.position) && c->IsActiveAndEnabled();
            // Must come after the last use of press, which points into the vector.
            ErasePress(t.fingerId);
            h->OnPointerUp(t.position, inside);
            if (inside)
                h->OnPointerClick();
        }
    }
}

}  // namespace engine
