#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace velmora {

// Paper confetti raining over the results after a win. The pieces are made with the
// screen, hidden, in a layer whose local units are canvas units around its centre; each
// falls on its own path and spin. The paths come from the piece's index, never from the
// game's random stream, so a celebration cannot change a race.
class ResultsConfetti : public engine::Component {
  public:
    // Configured.
    std::vector<engine::RectTransform*> pieces;
    float areaWidth = 1080.0f;
    float areaHeight = 1920.0f;
    float fallSeconds = 2.6f;

    void Play();
    void Stop();
    // Pieces on screen now.
    int PiecesShown() const;

    void Awake() override;

  private:
    void Place(std::size_t index, float t);

    std::vector<engine::TweenHandle> tweens_;
    std::vector<float> progress_;
};

}  // namespace velmora
