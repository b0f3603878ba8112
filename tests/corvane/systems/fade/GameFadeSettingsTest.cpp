/*
 * Checks that fade settings are read from JSON into typed fields, that the shipped asset passes
 * the same reader, and that a bad value is refused with an error naming the file and the field.
 * Good supplies a valid document; the failure cases change one value in a fresh copy, so the error
 * can have just one cause.
 */
#include "corvane/systems/fade/GameFadeSettings.h"

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "corvane/support/FrameworkTest.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Resources.h"

namespace corvane {
namespace {

nlohmann::json Good() {
    return nlohmann::json::parse(R"({
      "alphaFade": {"fadeDurationAnim": 0.4, "fadeEase": "Linear"},
      "circleFade": {"fadeDurationAnim": 0.3, "circleTargetScale": 1.8,
                     "backgroundEase": "OutQuad", "circledEase": "InOutCubic"},
      "diagonalFade": {"fadeDurationAnim": 0.5, "backgroundEase": "OutQuad",
                       "diagonalEase": "InOutSine"}
    })");
}

TEST(GameFadeSettings, ReadsEveryTemplatesTimings) {
    const auto json = Good();
    const auto s = GameFadeSettings::Read(engine::JsonReader(json, "Settings.json"));
    EXPECT_FLOAT_EQ(s.alphaFade.fadeDurationAnim, 0.4f);
    EXPECT_EQ(s.alphaFade.fadeEase, engine::Ease::Linear);
    EXPECT_FLOAT_EQ(s.circleFade.circleTargetScale, 1.8f);
    EXPECT_EQ(s.circleFade.circledEase, engine::Ease::InOutCubic);
    EXPECT_EQ(s.diagonalFade.diagonalEase, engine::Ease::InOutSine);
}

TEST(GameFadeSettings, ShippedAssetLoads) {
    testing::TempDir dir;
    engine::AppConfig config;
    config.saveDir = dir.Path();
    // Locals are destroyed in reverse order, so the app is gone before its temporary save folder
    // is.
    engine::App app(config);
    EXPECT_NO_THROW(GameFadeSettings::Read(engine::Resources::Reader("Game Fade System/Settings")));
}

struct BadCase {
    const char* label;
    const char* pointer;  // JSON pointer of the value to change
    // A nullptr here becomes JSON null, so the missing block case keeps the key and gives it a
    // null value.
    nlohmann::json value;
    const char* field;  // what the message must name
};

TEST(GameFadeSettings, BadValuesNameTheFileAndTheField) {
    // The pointer uses slashes and the error a dotted path: /alphaFade/fadeDurationAnim must be
    // reported as alphaFade.fadeDurationAnim.
    const BadCase cases[] = {
        {"missing block", "/alphaFade", nullptr, "alphaFade"},
        {"zero duration", "/alphaFade/fadeDurationAnim", 0.0, "alphaFade.fadeDurationAnim"},
        {"text duration", "/circleFade/fadeDurationAnim", "fast", "circleFade.fadeDurationAnim"},
        {"unknown ease", "/circleFade/circledEase", "Wobbly", "circleFade.circledEase"},
        {"circle that never opens", "/circleFade/circleTargetScale", 0.05,
         "circleFade.circleTargetScale"},
        {"late diagonal ease", "/diagonalFade/diagonalEase", "InQuad", "diagonalFade.diagonalEase"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto json = Good();
        json[nlohmann::json::json_pointer(c.pointer)] = c.value;
        try {
            GameFadeSettings::Read(engine::JsonReader(json, "Game Fade System/Settings.json"));
            // Records a failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.File(), "Game Fade System/Settings.json");
            EXPECT_EQ(e.Field(), c.field) << e.what();
        }
    }
}

}  // namespace
}  // namespace corvane
