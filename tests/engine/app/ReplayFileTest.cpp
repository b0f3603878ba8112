// The engine's replay file under another app's format: the app's name, version and fields
// are its own, and a replay of another format or build is refused naming the app.
#include "engine/app/ReplayFile.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Kind = InputSystem::ExternalEvent::Kind;

class EngineReplayFileTest : public ::testing::Test {
  protected:
    EngineReplayFileTest() {
        std::string pattern = (fs::temp_directory_path() / "engine-replay-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        file = dir / "run.json";
    }
    ~EngineReplayFileTest() override { fs::remove_all(dir); }

    static ReplayFormat Testbed() { return {"testbed-replay", 3, "Testbed", "2.0"}; }
    static ReplayRecord Sample() {
        ReplayRecord r;
        r.appVersion = "2.0";
        r.assetsHash = "feedface";
        r.seed = 42;
        r.startSave = nlohmann::json{{"k", 1}};
        r.steps = {0.5f, 0.25f};
        r.events = {{0, {Kind::Down, 0, {3.0f, 4.0f}, KeyCode::None, ""}},
                    {2, {Kind::KeyUp, 0, {}, KeyCode::Escape, ""}}};
        return r;
    }
    nlohmann::json Doc() const { return nlohmann::json::parse(std::ifstream(file)); }
    std::string Refusal(const ReplayFormat& format, const std::string& assets = "feedface") const {
        try {
            ReplayFile::Read(file, format, assets);
        } catch (const DataError& e) {
            return e.what();
        }
        return "(read)";
    }

    fs::path dir;
    fs::path file;
};

TEST_F(EngineReplayFileTest, TheAppsFormatAndFieldsGoInAndComeBack) {
    ReplayFile::Write(file, Testbed(), Sample(), {{"course", "loop"}, {"laps", 3}});
    const nlohmann::json doc = Doc();
    EXPECT_EQ(doc["format"], "testbed-replay");
    EXPECT_EQ(doc["format_version"], 3);
    EXPECT_EQ(doc["course"], "loop");

    std::string course;
    const ReplayRecord back = ReplayFile::Read(file, Testbed(), "feedface",
                                               [&](const nlohmann::json& d, const JsonReader& r) {
                                                   course = r.String("course");
                                                   EXPECT_EQ(d["laps"], 3);
                                               });
    EXPECT_EQ(course, "loop");
    EXPECT_EQ(back.seed, 42u);
    EXPECT_EQ(back.startSave, Sample().startSave);
    EXPECT_EQ(back.steps, Sample().steps);
    ASSERT_EQ(back.events.size(), 2u);
    EXPECT_EQ(back.events[1].frame, 2);
    EXPECT_EQ(back.events[1].event.key, KeyCode::Escape);
    EXPECT_EQ(back.events[0].event.position, glm::vec2(3.0f, 4.0f));
}

TEST_F(EngineReplayFileTest, AnotherFormatOrBuildIsRefusedNamingTheApp) {
    ReplayFile::Write(file, Testbed(), Sample());
    struct Case {
        const char* label;
        ReplayFormat format;
        std::string says;
    };
    for (const Case& c : {
             Case{"another app's",
                  {"other-replay", 3, "Other", "2.0"},
                  "this is not a Other replay"},
             Case{"another format version",
                  {"testbed-replay", 4, "Testbed", "2.0"},
                  "replay format 3 is not this game's (4)"},
             Case{"another build",
                  {"testbed-replay", 3, "Testbed", "2.1"},
                  "the replay was made by Testbed 2.0 and plays back only there; this is "
                  "Testbed 2.1"},
         }) {
        SCOPED_TRACE(c.label);
        const std::string refusal = Refusal(c.format);
        EXPECT_NE(refusal.find(c.says), std::string::npos) << refusal;
        EXPECT_NE(refusal.find(file.string()), std::string::npos) << refusal;
    }
    EXPECT_NE(Refusal(Testbed(), "other").find("recorded with other assets"), std::string::npos);
}

TEST_F(EngineReplayFileTest, TheAppsOwnFieldErrorsNameTheFileAndField) {
    ReplayFile::Write(file, Testbed(), Sample(), {{"laps", "many"}});
    try {
        ReplayFile::Read(file, Testbed(), "feedface",
                         [](const nlohmann::json&, const JsonReader& r) { (void)r.Int("laps"); });
        ADD_FAILURE() << "a bad app field was read";
    } catch (const DataError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(file.string()), std::string::npos) << what;
        EXPECT_NE(what.find("laps"), std::string::npos) << what;
    }
}

TEST_F(EngineReplayFileTest, AChangedByteIsCaughtByTheChecksum) {
    ReplayFile::Write(file, Testbed(), Sample());
    nlohmann::json doc = Doc();
    doc["seed"] = 43;
    std::ofstream(file, std::ios::trunc) << doc.dump();
    EXPECT_NE(Refusal(Testbed()).find("checksum does not match"), std::string::npos);
}

}  // namespace
}  // namespace engine
