#include "velmora/ui/levelcomplete/ResultsConfetti.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace velmora {

namespace {

// A fixed share in [0, 1) for piece i and channel k.
float Share(std::size_t i, unsigned k) {
    std::uint32_t h = static_cast<std::uint32_t>(i) * 0x9E3779B1u + k * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

void ResultsConfetti::Awake() {
    for (engine::RectTransform* piece : pieces)
        if (piece)
            piece->GetNode().SetActive(false);
}

void ResultsConfetti::Place(std::size_t i, float t) {
    engine::RectTransform* piece = pieces[i];
    const float x0 = (Share(i, 1) - 0.5f) * areaWidth;
    const float sway = 30.0f + 70.0f * Share(i, 2);
    const float phase = Share(i, 3) * 6.2832f;
    const float top = areaHeight * 0.5f + 60.0f + 300.0f * Share(i, 4);
    const float y = top - t * (areaHeight + 500.0f);
    const float x = x0 + sway * std::sin(phase + t * 9.0f);
    piece->SetAnchoredPosition({x, y});
    const float spin = (Share(i, 5) - 0.5f) * 1400.0f;
    piece->GetNode().SetLocalEulerAngles({0.0f, 0.0f, phase * 57.3f + spin * t});
    // Paper turning over: it narrows and widens as it falls.
    piece->GetNode().SetLocalScale(
        {std::abs(std::cos(phase + t * 14.0f)) * 0.8f + 0.2f, 1.0f, 1.0f});
}

void ResultsConfetti::Play() {
    Stop();
    tweens_.resize(pieces.size());
    progress_.assign(pieces.size(), 0.0f);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!pieces[i])
            continue;
        pieces[i]->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        Place(i, 0.0f);
        pieces[i]->GetNode().SetActive(true);
        float* t = &progress_[i];
        const float duration = fallSeconds * (0.75f + 0.5f * Share(i, 6));
        tweens_[i] = engine::Tween::To([t] { return *t; }, [t](float v) { *t = v; }, 1.0f, duration)
                         .SetEase(engine::Ease::Linear)
                         .SetDelay(0.6f * Share(i, 7))
                         .SetTarget(this)
                         .OnUpdate([this, i, t] { Place(i, *t); })
                         .OnComplete([this, i] { pieces[i]->GetNode().SetActive(false); });
    }
}

void ResultsConfetti::Stop() {
    for (auto& t : tweens_)
        t.Kill();
    for (engine::RectTransform* piece : pieces)
        if (piece)
            piece->GetNode().SetActive(false);
}

int ResultsConfetti::PiecesShown() const {
    int n = 0;
    for (const engine::RectTransform* piece : pieces)
        if (piece && piece->GetNode().ActiveSelf())
            ++n;
    return n;
}

}  // namespace velmora
