#pragma once

namespace velmora {

// How racers in front of the camera thin out so the player's racer stays readable.
struct RacerFade {
    // How much of a racer shows: its floating label and its body (1 opaque, 0 gone).
    struct Fade {
        float label = 1.0f;
        float body = 1.0f;
    };
    // What a racer should fade to: one at `distance` from the lens (world units) blows up
    // into a ghost and its label only covers the view, so the label goes well before the
    // body starts to fade; one in the way of the player fades both. A label the layout
    // found no room for is hidden whatever the body does.
    static constexpr float kLabelHideDistance = 8.0f;
    static constexpr float kBodyFadeDistance = 4.5f;
    static constexpr float kFadedBody = 0.22f;
    static constexpr float kLensBody = 0.08f;  // right at the lens
    static constexpr float kLensDistance = 2.0f;
    static Fade FadeTargets(float distance, bool inTheWay, bool labelRoom);
    // Labels go before bodies and come back after them: while the label still shows the
    // body holds where it is, and a label waits for its body to be whole again.
    static constexpr float kGoneAlpha = 0.05f;
    static constexpr float kWholeAlpha = 0.95f;
    static Fade Staged(Fade wanted, Fade now);
};

}  // namespace velmora
