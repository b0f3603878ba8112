#include "corvane/systems/fade/GameFadeSettings.h"

namespace corvane {

namespace {

constexpr float kMaxDuration = 10.0f;

float Duration(const engine::JsonReader& r) {
    const float d = r.Float("fadeDurationAnim");
    if (d <= 0.0f || d > kMaxDuration)
        r.Fail("fadeDurationAnim", "must be more than 0 and at most 10 seconds");
    return d;
}

}  // namespace

engine::Ease GameFadeSettings::ReadEase(const engine::JsonReader& reader, const std::string& key) {
    const std::string name = reader.String(key);
    for (int i = 0; i <= static_cast<int>(engine::Ease::InOutFlash); ++i) {
        const auto ease = static_cast<engine::Ease>(i);
        if (name == engine::Easing::Name(ease))
            return ease;
    }
    reader.Fail(key, "\"" + name + "\" is not an ease name (e.g. \"Linear\", \"OutQuad\")");
}

GameFadeSettings GameFadeSettings::Read(const engine::JsonReader& reader) {
    GameFadeSettings s;
    const auto alpha = reader.Object("alphaFade");
    s.alphaFade.fadeDurationAnim = Duration(alpha);
    s.alphaFade.fadeEase = ReadEase(alpha, "fadeEase");

    const auto circle = reader.Object("circleFade");
    s.circleFade.fadeDurationAnim = Duration(circle);
    s.circleFade.backgroundEase = ReadEase(circle, "backgroundEase");
    s.circleFade.circledEase = ReadEase(circle, "circledEase");
    // The circle closes to 0.1 of its size; its open scale has to be wider than that.
    s.circleFade.circleTargetScale = circle.FloatIn("circleTargetScale", 0.2f, 20.0f);

    const auto diagonal = reader.Object("diagonalFade");
    s.diagonalFade.fadeDurationAnim = Duration(diagonal);
    s.diagonalFade.backgroundEase = ReadEase(diagonal, "backgroundEase");
    s.diagonalFade.diagonalEase = ReadEase(diagonal, "diagonalEase");
    // The covering fade reports done when its squares are half way through their time;
    // the layout covers the screen from half their way on, so the ease must get there.
    if (engine::Easing::Evaluate(s.diagonalFade.diagonalEase, 0.5f) < 0.5f - 1e-4f)
        diagonal.Fail("diagonalEase",
                      "must be at least half way at half time (Linear, an Out or an InOut ease), "
                      "or the screen shows through when the fade reports it covered");
    return s;
}

}  // namespace corvane
