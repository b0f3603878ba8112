/*
 * Turns anchors, pivot, offset and size delta, with the node's scale and z rotation, into sizes,
 * matrices and corner points. Size and LocalToCanvas recurse through the nearest rect above until
 * they meet a canvas, whose own rect starts at zero. LocalRect and LocalToCanvas feed the corner
 * queries, and the hit test runs the same matrix backwards. Nothing is cached, so a change to a
 * parent shows in the next query.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
glm::mat3 Translate(glm::vec2 t) {
    glm::mat3 m(1.0f);
    // glm stores columns, so the third column holds the offset.
    m[2] = glm::vec3(t, 1.0f);
    return m;
}
glm::mat3 RotateScale(float degrees, glm::vec2 s) {
    const float r = glm::radians(degrees), c = std::cos(r), si = std::sin(r);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * s.x, si * s.x, 0);
    m[1] = glm::vec3(-si * s.y, c * s.y, 0);
    return m;
}
glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
    return glm::vec2(m * glm::vec3(p, 1.0f));
}

const RectTransform* ParentRect(const Node& n) {
    for (const Node* p = n.Parent(); p; p = p->Parent())
        if (auto* rt = p->GetComponent<RectTransform>())
            return rt;
    return nullptr;
}
}  // namespace

void RectTransform::Stretch(float margin) {
    anchorMin_ = glm::vec2(0.0f);
    anchorMax_ = glm::vec2(1.0f);
    pivot_ = glm::vec2(0.5f);
    anchoredPosition_ = glm::vec2(0.0f);
    // With anchors at 0 and 1 the size is the parent's plus this: 400 wide with margin 10 gives
    // 400 - 20 = 380.
    sizeDelta_ = glm::vec2(-2.0f * margin);
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position, glm::vec2 pivot) {
    anchorMin_ = anchorMax_ = anchor;
    sizeDelta_ = size;
    anchoredPosition_ = position;
    pivot_ = pivot;
}

glm::vec2 RectTransform::Size() const {
    if (const Canvas* c = GetNode().GetComponent<Canvas>())
        return c->CanvasSize();
    const RectTransform* parent = ParentRect(GetNode());
    const glm::vec2 parentSize = parent ? parent->Size() : glm::vec2(0.0f);
    return (anchorMax_ - anchorMin_) * parentSize + sizeDelta_;
}

UiRect RectTransform::LocalRect() const {
    if (GetNode().GetComponent<Canvas>())
        return {glm::vec2(0.0f), Size()};
    const glm::vec2 s = Size();
    // A 100 wide rect with pivot 0.25 runs from -25 to 75, so the pivot is at zero.
    return {-s * pivot_, s * (glm::vec2(1.0f) - pivot_)};
}

glm::mat3 RectTransform::LocalToCanvas() const {
    // A canvas is its own root: origin at the screen's bottom-left corner.
    if (GetNode().GetComponent<Canvas>())
        return glm::mat3(1.0f);
    const RectTransform* parent = ParentRect(GetNode());
    if (!parent)
        return glm::mat3(1.0f);
    const UiRect pr = parent->LocalRect();
    const glm::vec2 a0 = pr.min + pr.Size() * anchorMin_, a1 = pr.min + pr.Size() * anchorMax_;
    // Parent from 0 to 400, anchors 0.25 and 0.75, pivot 0.5, offset 10: 100 + 200 * 0.5 + 10 =
    // 210.
    const glm::vec2 pivotAt = a0 + (a1 - a0) * pivot_ + anchoredPosition_;
    const Node& n = GetNode();
    const glm::vec3 s = n.LocalScale();
    // Read from the right: scale and rotate about the pivot, move the pivot into place, then apply
    // the parents. Moving first would swing the rect around the parent's origin.
    return parent->LocalToCanvas() * Translate(pivotAt) *
           RotateScale(n.LocalEulerAngles().z, glm::vec2(s.x, s.y));
}

std::array<glm::vec2, 4> RectTransform::CanvasCorners() const {
    const glm::mat3 m = LocalToCanvas();
    const UiRect r = LocalRect();
    return {Apply(m, r.min), Apply(m, {r.min.x, r.max.y}), Apply(m, r.max),
            Apply(m, {r.max.x, r.min.y})};
}

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
    auto c = CanvasCorners();
    const Canvas* canvas = GetCanvas();
    const float k = canvas ? canvas->ScaleFactor() : 1.0f;
    for (auto& p : c)
        p *= k;
    return c;
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 pixels) const {
    const Canvas* canvas = GetCanvas();
    const glm::vec2 units = canvas ? canvas->ScreenToCanvas(pixels) : pixels;
    const glm::mat3 m = LocalToCanvas();
    // A zero scale leaves no inverse; the huge point falls outside a rect of ordinary size, so the
    // hit test fails.
    if (std::abs(glm::determinant(m)) < 1e-12f)
        return glm::vec2(1e30f);  // scaled to nothing
    return Apply(glm::inverse(m), units);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 pixels) const {
    return LocalRect().Contains(ScreenToLocal(pixels));
}

Canvas* RectTransform::GetCanvas() const {
    return GetNode().GetComponentInParent<Canvas>(true);
}

}  // namespace engine
