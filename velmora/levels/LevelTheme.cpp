#include "velmora/levels/LevelTheme.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "engine/core/JsonReader.h"

namespace velmora {

namespace {

using engine::Color;
using engine::JsonReader;
using engine::Rgb;

// Colours are written "#RRGGBB", as in a paint program.
Color ColorOf(const JsonReader& r, const std::string& field, const nlohmann::json& v) {
    const std::string text = v.is_string() ? v.get<std::string>() : "";
    const bool ok =
        text.size() == 7 && text[0] == '#' && std::all_of(text.begin() + 1, text.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c));
        });
    if (!ok)
        r.Fail(field, "must be a colour written \"#RRGGBB\" (got " + v.dump() + ")");
    return Rgb(static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16)));
}

void ReadColor(const JsonReader& r, const std::string& key, Color& out) {
    if (r.Has(key))
        out = ColorOf(r, key, r.Raw().at(key));
}

void ReadFloat(const JsonReader& r, const std::string& key, float min, float max, float& out) {
    if (r.Has(key))
        out = r.FloatIn(key, min, max);
}

struct TimeOfDay {
    const char* name;
    float elevation, yaw;
    Color sun;
    float intensity;
    Color ambient;
};

// Light only: the sky and fog of a level are its own. Noon is the look of a level with no
// theme.
const TimeOfDay kTimes[] = {
    {"morning", 28.0f, 55.0f, Rgb(0xFFE4BF), 1.0f, Rgb(0x7186A6)},
    {"noon", 50.0f, -30.0f, Color(1.0f, 0.97f, 0.9f, 1.0f), 1.05f,
     engine::RenderSettings::Values{}.ambient},
    {"sunset", 14.0f, -35.0f, Rgb(0xFF9A4D), 1.15f, Rgb(0x7A5A70)},
    {"dusk", 8.0f, 40.0f, Rgb(0xD88AC0), 0.75f, Rgb(0x5A5288)},
    {"night", 45.0f, 20.0f, Rgb(0x9FB4FF), 0.5f, Rgb(0x39456E)},
};

void ReadWindows(const JsonReader& parent, ThemeWindows& w) {
    if (!parent.Has("windows"))
        return;
    const JsonReader r = parent.Object("windows");
    r.OnlyKeys({"wall", "lit", "dark", "litShare", "glow"});
    ReadColor(r, "wall", w.wall);
    ReadColor(r, "lit", w.lit);
    ReadColor(r, "dark", w.dark);
    ReadFloat(r, "litShare", 0.0f, 1.0f, w.litShare);
    ReadFloat(r, "glow", 0.0f, 2.0f, w.glow);
}

}  // namespace

const std::vector<std::string>& LevelTheme::TimesOfDay() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const TimeOfDay& t : kTimes)
            out.emplace_back(t.name);
        return out;
    }();
    return names;
}

bool LevelTheme::ApplyTimeOfDay(const std::string& name, LevelTheme& theme) {
    for (const TimeOfDay& t : kTimes) {
        if (name != t.name)
            continue;
        theme.timeOfDay = t.name;
        theme.sunElevation = t.elevation;
        theme.sunYaw = t.yaw;
        theme.sunColor = t.sun;
        theme.sunIntensity = t.intensity;
        theme.ambient = t.ambient;
        return true;
    }
    return false;
}

LevelTheme LevelTheme::Read(const JsonReader& r) {
    r.OnlyKeys({"timeOfDay", "sky", "fog", "sun", "ambient", "roofs", "city"});
    LevelTheme theme;
    if (r.Has("timeOfDay")) {
        const std::string name = r.String("timeOfDay");
        if (!ApplyTimeOfDay(name, theme)) {
            std::string list;
            for (const std::string& n : TimesOfDay())
                list += (list.empty() ? "\"" : ", \"") + n + "\"";
            r.Fail("timeOfDay", "must be one of " + list + " (got \"" + name + "\")");
        }
    }
    if (r.Has("sky")) {
        const JsonReader sky = r.Object("sky");
        sky.OnlyKeys({"top", "horizon", "bottom"});
        ReadColor(sky, "top", theme.skyTop);
        ReadColor(sky, "horizon", theme.skyHorizon);
        ReadColor(sky, "bottom", theme.skyBottom);
    }
    if (r.Has("fog")) {
        const JsonReader fog = r.Object("fog");
        fog.OnlyKeys({"color", "start", "end"});
        ReadColor(fog, "color", theme.fogColor);
        ReadFloat(fog, "start", 0.0f, 1000.0f, theme.fogStart);
        ReadFloat(fog, "end", 1.0f, 2000.0f, theme.fogEnd);
        if (theme.fogEnd <= theme.fogStart)
            fog.Fail(fog.Has("end") ? "end" : "start",
                     "puts the fog's end (" + std::to_string(theme.fogEnd) +
                         ") at or before its start (" + std::to_string(theme.fogStart) + ")");
    }
    if (r.Has("sun")) {
        const JsonReader sun = r.Object("sun");
        sun.OnlyKeys({"elevation", "yaw", "color", "intensity"});
        ReadFloat(sun, "elevation", 1.0f, 90.0f, theme.sunElevation);
        ReadFloat(sun, "yaw", -360.0f, 360.0f, theme.sunYaw);
        ReadColor(sun, "color", theme.sunColor);
        ReadFloat(sun, "intensity", 0.0f, 3.0f, theme.sunIntensity);
    }
    ReadColor(r, "ambient", theme.ambient);
    if (r.Has("roofs")) {
        const JsonReader roofs = r.Object("roofs");
        roofs.OnlyKeys({"roof", "start", "finish", "edge", "edgeGlow", "facade", "windows"});
        ThemeRoofs& t = theme.roofs;
        ReadColor(roofs, "roof", t.roof);
        ReadColor(roofs, "start", t.start);
        ReadColor(roofs, "finish", t.finish);
        ReadColor(roofs, "edge", t.edge);
        ReadFloat(roofs, "edgeGlow", 0.0f, 2.0f, t.edgeGlow);
        ReadColor(roofs, "facade", t.facade);
        ReadWindows(roofs, t.windows);
    }
    if (r.Has("city")) {
        const JsonReader city = r.Object("city");
        city.OnlyKeys({"tints", "density", "height", "heightVariety", "extraRows", "windows"});
        ThemeCity& c = theme.city;
        if (city.Has("tints")) {
            const auto& list = city.Raw().at("tints");
            if (!list.is_array() || list.empty() || list.size() > 8)
                city.Fail("tints", "must be a list of 1 to 8 colours written \"#RRGGBB\"");
            c.tints.clear();
            for (std::size_t i = 0; i < list.size(); ++i)
                c.tints.push_back(ColorOf(city, "tints[" + std::to_string(i) + "]", list[i]));
        }
        ReadFloat(city, "density", 0.0f, 1.0f, c.density);
        ReadFloat(city, "height", 0.2f, 3.0f, c.height);
        ReadFloat(city, "heightVariety", 0.0f, 1.0f, c.heightVariety);
        if (city.Has("extraRows"))
            c.extraRows = city.IntIn("extraRows", 0, 4);
        ReadWindows(city, c.windows);
    }
    return theme;
}

}  // namespace velmora
