/*
 * Looks the RectTransform up on each call, and Awake adds one only if none exists.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::Rect() const {
    return GetNode().GetComponent<RectTransform>();
}

void Graphic::Awake() {
    if (!Rect())
        GetNode().AddComponent<RectTransform>();
}

}  // namespace engine
