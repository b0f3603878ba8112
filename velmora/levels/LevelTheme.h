#pragma once

#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/RenderSettings.h"
#include "velmora/prefabs/course/CourseArt.h"

namespace engine {
class JsonReader;
}

namespace velmora {

// Windows painted on building faces. With glow above 0 the lit ones shine in the dark.
struct ThemeWindows {
    engine::Color wall = engine::Rgb(0x8C9BAB);
    engine::Color lit = engine::Rgb(0xFFE7A3);
    engine::Color dark = engine::Rgb(0x2C3E50);
    float litShare = 0.3f;  // of all windows
    float glow = 0.0f;      // emission of the facade, scaled by its texture

    bool operator==(const ThemeWindows&) const = default;
};

// The course's buildings: roofs, their rims and the faces under them.
struct ThemeRoofs {
    engine::Color roof = CourseArt::kRoof;
    engine::Color start = CourseArt::kStartRoof;
    engine::Color finish = CourseArt::kFinishRoof;
    engine::Color edge = CourseArt::kRoofEdge;
    float edgeGlow = 0.0f;                       // rims glow in their own colour, for dark levels
    engine::Color facade = engine::Color(1.0f);  // tint over the windows texture
    ThemeWindows windows;
};

// The background buildings beside the course.
struct ThemeCity {
    std::vector<engine::Color> tints = {engine::Rgb(0x9AA8B8), engine::Rgb(0xB6A38F),
                                        engine::Rgb(0x8FA3B6), engine::Rgb(0xA8B59A)};
    float density = 1.0f;        // share of the building lots that hold a building
    float height = 1.0f;         // times the level's city height
    float heightVariety = 0.0f;  // 0: every building of a row alike before its random scale
    int extraRows = 0;           // drawn-only rows beyond the level's own
    ThemeWindows windows;
};

// How a level looks: sky, fog, light, roofs and city. Presentation only; the race never
// reads it. Every value defaults to the look a level without a theme has.
struct LevelTheme {
    engine::Color skyTop = engine::RenderSettings::Values{}.skyTop;
    engine::Color skyHorizon = engine::RenderSettings::Values{}.skyHorizon;
    engine::Color skyBottom = engine::RenderSettings::Values{}.skyBottom;
    engine::Color fogColor = engine::RenderSettings::Values{}.fogColor;
    float fogStart = 70.0f;
    float fogEnd = 260.0f;

    std::string timeOfDay = "noon";
    float sunElevation = 50.0f;  // degrees above the horizon the light comes down from
    float sunYaw = -30.0f;       // the way it shines, degrees from +z towards +x
    engine::Color sunColor = engine::Color(1.0f, 0.97f, 0.9f, 1.0f);
    float sunIntensity = 1.05f;
    engine::Color ambient = engine::RenderSettings::Values{}.ambient;

    ThemeRoofs roofs;
    ThemeCity city;

    // The light of a named time of day ("morning", "noon", "sunset", "dusk", "night");
    // false for an unknown name.
    static bool ApplyTimeOfDay(const std::string& name, LevelTheme& theme);
    static const std::vector<std::string>& TimesOfDay();

    // Reads a level's "theme" object over the defaults; a bad value stops with one
    // engine::DataError naming the file and the field.
    static LevelTheme Read(const engine::JsonReader& r);
};

}  // namespace velmora
