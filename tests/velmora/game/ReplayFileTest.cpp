// The replay file: what a good one holds after a round trip, and the one clear refusal
// for each way a file can be wrong.
#include "velmora/game/Replay.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <nlohmann/json.hpp>
#include "support/Process.h"

#include "engine/core/JsonReader.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Kind = engine::InputSystem::ExternalEvent::Kind;

class ReplayFileTest : public ::testing::Test {
  protected:
    ReplayFileTest() {
        // mkdtemp writes the final name over the X's, so it needs a buffer it may change, which a
        // string literal is not. The result is copied into dir before the pattern goes away.
        std::string pattern = (fs::temp_directory_path() / "velmora-replay-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        file = dir / "run.json";
    }
    ~ReplayFileTest() override { fs::remove_all(dir); }

    static Replay Sample() {
        Replay r;
        r.appVersion = ReplayFile::GameVersion();
        r.assetsHash = "00112233aabbccdd";
        r.seed = 18446744073709551615ull;
        r.autoplay = true;
        r.levels = 2;
        r.levelsPlayed = {1, 4};
        r.autoplayStyle = AutoplayStyle::Careless;
        r.startSave = nlohmann::json::parse(R"({"entries": {
            "CV_CA": {"type": "float", "value": 192.5},
            "CurrentStage": {"type": "int", "value": 4},
            "PlayerName": {"type": "text", "value": "Zoë"}},
            "format": "velmora-save", "version": 1})");
        r.steps = {1.0f / 60.0f, 0.0213f, 0.0f, 0.3f};
        const auto ev = [](Kind kind, int finger, glm::vec2 p, engine::KeyCode key,
                           std::string text) {
            return engine::InputSystem::ExternalEvent{kind, finger, p, key, std::move(text)};
        };
        const auto none = engine::KeyCode::None;
        r.events = {{0, ev(Kind::Screen, 0, {450.0f, 800.0f}, none, "")},
                    {1, ev(Kind::Down, 0, {12.5f, 700.25f}, none, "")},
                    {2, ev(Kind::KeyDown, 0, {}, engine::KeyCode::Escape, "")},
                    {2, ev(Kind::Text, 0, {}, none, "é a")},
                    {3, ev(Kind::Cancel, 1, {}, none, "")}};
        return r;
    }
    std::string Text() const {
        std::ifstream in(file);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void SetText(const std::string& text) const { std::ofstream(file, std::ios::trunc) << text; }
    // The message of the refusal, empty when the file is read.
    std::string Refusal(const std::string& hash = "00112233aabbccdd") const {
        try {
            ReplayFile::Read(file, hash);
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos)
                << "the message names the file: " << e.what();
            return e.what();
        }
        return {};
    }

    fs::path dir;
    fs::path file;
};

TEST_F(ReplayFileTest, WhatIsWrittenIsReadBackExactly) {
    const Replay in = Sample();
    ReplayFile::Write(file, in);
    const Replay out = ReplayFile::Read(file, in.assetsHash);
    EXPECT_EQ(out.seed, in.seed);
    EXPECT_EQ(out.autoplay, true);
    EXPECT_EQ(out.autoplayStyle, AutoplayStyle::Careless);
    EXPECT_EQ(out.levels, 2);
    EXPECT_FALSE(out.level.has_value());
    EXPECT_EQ(out.levelsPlayed, in.levelsPlayed);
    EXPECT_EQ(out.startSave, in.startSave);
    EXPECT_EQ(out.steps, in.steps) << "every step to the bit";
    ASSERT_EQ(out.events.size(), in.events.size());
    for (std::size_t i = 0; i < in.events.size(); ++i) {
        EXPECT_EQ(out.events[i].frame, in.events[i].frame);
        EXPECT_EQ(out.events[i].event.kind, in.events[i].event.kind);
        EXPECT_EQ(out.events[i].event.finger, in.events[i].event.finger);
        EXPECT_EQ(out.events[i].event.position, in.events[i].event.position);
        EXPECT_EQ(out.events[i].event.key, in.events[i].event.key);
        EXPECT_EQ(out.events[i].event.text, in.events[i].event.text);
    }
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(ReplayFileTest, DamagedFilesAreRefusedAsDamaged) {
    // The damage is a plain function pointer, so the lambdas below can't capture anything and work
    // only on the text they are given.
    struct Case {
        const char* name;
        std::string (*damage)(std::string);
    };
    const Case cases[] = {
        {"one digit of an event's position",
         [](std::string t) {
             const auto at = t.find("700.25");
             // Turns 700.25 into 701.25, a position as believable as the first, so only the
             // checksum can tell.
             t[at + 2] = '1';
             return t;
         }},
        {"one event's frame",
         [](std::string t) {
             const auto at = t.find("\"frame\":3");
             // The digit comes after the eight characters of the key and colon. Frame 3 becomes 2,
             // which still follows the event before it in order, so no check of the order would
             // catch it.
             t[at + 8] = '2';
             return t;
         }},
        {"a level number",
         [](std::string t) {
             const auto at = t.find("[1,4]");
             t[at + 3] = '5';
             return t;
         }},
        {"cut short", [](std::string t) { return t.substr(0, t.size() / 2); }},
        {"empty", [](std::string) { return std::string(); }},
        {"the checksum itself",
         [](std::string t) {
             const auto at = t.find("\"checksum\":\"");
             // Changes the first character of the checksum, choosing between two letters so that
             // the new one is sure to differ.
             t[at + 12] = t[at + 12] == 'a' ? 'b' : 'a';
             return t;
         }},
        {"no checksum",
         [](std::string t) {
             // Parsing and dumping again keeps the JSON well formed, so what is refused is the
             // lack of a checksum and not broken syntax.
             auto doc = nlohmann::json::parse(t);
             doc.erase("checksum");
             return doc.dump();
         }},
    };
    for (const Case& c : cases) {
        // Writes a whole file again each time, so every kind of damage is tried alone.
        ReplayFile::Write(file, Sample());
        SetText(c.damage(Text()));
        const std::string why = Refusal();
        EXPECT_NE(why.find("damaged"), std::string::npos) << c.name << ": " << why;
    }
}

TEST_F(ReplayFileTest, AnotherVersionOrOtherAssetsAreRefusedSayingSo) {
    Replay old = Sample();
    old.appVersion = "0.0.1";
    ReplayFile::Write(file, old);
    std::string why = Refusal();
    EXPECT_NE(why.find("game_version"), std::string::npos) << why;
    EXPECT_NE(why.find("Velmora 0.0.1"), std::string::npos) << why;
    EXPECT_NE(why.find(ReplayFile::GameVersion()), std::string::npos) << why;

    ReplayFile::Write(file, Sample());
    why = Refusal("ffffffffffffffff");
    EXPECT_NE(why.find("other assets"), std::string::npos) << why;
    EXPECT_NE(why.find("\"assets\""), std::string::npos) << why;
}

TEST_F(ReplayFileTest, NotAReplayOrMissingOrBadFieldsNameWhatIsWrong) {
    EXPECT_NE(Refusal().find("cannot read"), std::string::npos) << "no file at all";

    SetText(R"({"levels": [1], "checksum": "0"})");
    EXPECT_NE(Refusal().find("not a Velmora replay"), std::string::npos) << Refusal();

    // Sound checksums over bad contents: the field is named.
    struct Case {
        const char* field;
        void (*spoil)(Replay&);
    };
    const Case cases[] = {
        {"events[2].frame", [](Replay& r) { r.events[2].frame = 0; }},
        {"events[4].frame", [](Replay& r) { r.events[4].frame = 99; }},
        {"steps", [](Replay& r) { r.steps[1] = -0.5f; }},
        {"events[2].key", [](Replay& r) { r.events[2].event.key = engine::KeyCode::None; }},
        {"events[0].x", [](Replay& r) { r.events[0].event.position.x = 0.0f; }},
        {"start_save",
         [](Replay& r) {
             r.startSave = nlohmann::json::array({1, 2});
         }},
    };
    for (const Case& c : cases) {
        Replay r = Sample();
        c.spoil(r);
        ReplayFile::Write(file, r);
        const std::string why = Refusal();
        EXPECT_NE(why.find(c.field), std::string::npos) << c.field << ": " << why;
    }
}

TEST_F(ReplayFileTest, TheAssetsHashFollowsNamesAndContents) {
    fs::create_directories(dir / "a" / "levels");
    std::ofstream(dir / "a" / "levels" / "x.json") << "{}";
    const std::string first = ReplayFile::AssetsHash(dir / "a");
    EXPECT_EQ(ReplayFile::AssetsHash(dir / "a"), first);
    // One added space leaves the JSON with the same meaning, but the hash is over the bytes and
    // must change.
    std::ofstream(dir / "a" / "levels" / "x.json") << "{ }";
    const std::string edited = ReplayFile::AssetsHash(dir / "a");
    EXPECT_NE(edited, first);
    // Moves the same bytes to another name, so only the name can account for the new hash.
    fs::rename(dir / "a" / "levels" / "x.json", dir / "a" / "levels" / "y.json");
    EXPECT_NE(ReplayFile::AssetsHash(dir / "a"), edited);
}

// Through the executable: a refused replay is one message and exit status 2.
TEST_F(ReplayFileTest, TheGameRefusesABadReplayWithExitTwo) {
    ReplayFile::Write(file, Sample());  // recorded with other assets than the real ones
    const std::string cmd = std::string(VELMORA_BINARY_DIR) + "/bin/velmora --headless --replay " +
                            file.string() + " --save-dir " + (dir / "save").string() + " 2>&1";
    const auto [status, out] = test_support::RunCommand(cmd);
    EXPECT_EQ(status, 2) << out;
    EXPECT_NE(out.find("other assets"), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << "one line: " << out;
}

}  // namespace
}  // namespace velmora
