#pragma once

#include <string>

#include "engine/core/JsonReader.h"
#include "engine/tween/Easing.h"

namespace corvane {

// Timings of the three fade templates, from "Game Fade System/Settings". The defaults are
// what the templates use when no asset has been read (tests that build a template alone).
struct GameFadeSettings {
    struct Alpha {
        float fadeDurationAnim = 0.45f;
        engine::Ease fadeEase = engine::Ease::InOutSine;
    };
    struct Circle {
        float fadeDurationAnim = 0.3f;
        float circleTargetScale = 1.8f;
        engine::Ease backgroundEase = engine::Ease::OutQuad;
        engine::Ease circledEase = engine::Ease::InOutCubic;
    };
    struct Diagonal {
        float fadeDurationAnim = 0.5f;
        engine::Ease backgroundEase = engine::Ease::OutQuad;
        engine::Ease diagonalEase = engine::Ease::OutQuad;
    };

    Alpha alphaFade;
    Circle circleFade;
    Diagonal diagonalFade;

    // Throws engine::DataError naming the file and the dotted field.
    static GameFadeSettings Read(const engine::JsonReader& reader);
    // "OutQuad" -> Ease::OutQuad; throws for an unknown name.
    static engine::Ease ReadEase(const engine::JsonReader& reader, const std::string& key);
};

}  // namespace corvane
