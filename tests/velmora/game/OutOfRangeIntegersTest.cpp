// A whole number past the int range in any file the game reads is refused with the file and
// the field, never wrapped round into a small one (4294967297 would read as 1).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "corvane/core/CorvaneCore.h"
#include "corvane/systems/save/SaveManager.h"
#include "engine/app/App.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "velmora/game/Replay.h"
#include "velmora/levels/LevelFile.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Written as JSON text: each is past the int range, and the two largest are past int64's.
const char* const kOutOfRange[] = {"4294967297",  "4294967296",          "2147483648",
                                   "-2147483649", "9223372036854775808", "18446744073709551615"};

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A replay's checksum, as the game signs its files, so a test can put a number in one.
std::string Signed(nlohmann::json doc) {
    doc.erase("checksum");
    const std::string text = doc.dump();
    std::uint64_t h = 1469598103934665603ull;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    doc["checksum"] = hex;
    return doc.dump();
}

class OutOfRangeIntegersTest : public ::testing::Test {
  protected:
    OutOfRangeIntegersTest() {
        std::string pattern = (fs::temp_directory_path() / "velmora-ints-XXXXXX").string();
        dir = mkdtemp(pattern.data());
    }
    ~OutOfRangeIntegersTest() override {
        app.reset();
        corvane::CorvaneCore::ResetStaticState();
        fs::remove_all(dir);
    }

    // A fresh launch over a save that holds `text`.
    void LaunchOver(const std::string& text) {
        for (const auto& e : fs::directory_iterator(dir))
            fs::remove_all(e.path());
        std::ofstream(dir / "save.json", std::ios::binary) << text;
        app.reset();
        corvane::CorvaneCore::ResetStaticState();
        engine::AppConfig config;
        config.saveDir = dir;
        app = std::make_unique<engine::App>(config);
    }

    fs::path dir;
    std::unique_ptr<engine::App> app;
};

TEST_F(OutOfRangeIntegersTest, SavesKeepTheFileAsideUntouchedAndSaySo) {
    struct Case {
        const char* field;
        std::string (*save)(const std::string& n);
    };
    const Case cases[] = {
        {"version",
         [](const std::string& n) {
             return R"({"entries": {"CurrentStage": {"type": "int", "value": 7}}, )"
                    R"("format": "velmora-save", "version": )" +
                    n + "}";
         }},
        {"entry \"CurrentStage\"",
         [](const std::string& n) {
             return R"({"entries": {"CurrentStage": {"type": "int", "value": )" + n +
                    R"(}}, "format": "velmora-save", "version": 1})";
         }},
    };
    for (const Case& c : cases) {
        for (const char* n : kOutOfRange) {
            SCOPED_TRACE(std::string(c.field) + " = " + n);
            const std::string text = c.save(n);
            LaunchOver(text);
            engine::LogCapture log;
            EXPECT_EQ(corvane::SaveManager::Load("CurrentStage", 1), 1);
            EXPECT_EQ(log.CountContaining("cannot be read"), 1u);
            EXPECT_EQ(log.CountContaining((dir / "save.json").string()), 1u);
            EXPECT_EQ(log.CountContaining(c.field), 1u);
            // A later save must not overwrite what the newer game wrote.
            corvane::SaveManager::Save("CurrentStage", 2);
            int kept = 0;
            for (const auto& e : fs::directory_iterator(dir))
                kept += e.path().filename().string().find("corrupt") != std::string::npos &&
                        ReadText(e.path()) == text;
            EXPECT_EQ(kept, 1);
        }
    }
}

// The other files are refused with one message that names the file and the field.
TEST_F(OutOfRangeIntegersTest, ReplaysLevelsAndSettingsAreRefusedNamingTheField) {
    struct Case {
        const char* file;
        const char* field;
        // Reads the file with the number put in; throws DataError on refusal.
        std::function<void(const std::string& n, const fs::path& dir)> read;
    };
    const auto replay = [](const char* path) {
        return [path](const std::string& n, const fs::path& dir) {
            Replay r;
            r.appVersion = ReplayFile::GameVersion();
            r.assetsHash = "00112233aabbccdd";
            r.levelsPlayed = {1, 2};
            r.steps = {1.0f / 60.0f};
            const fs::path file = dir / "run.json";
            ReplayFile::Write(file, r);
            nlohmann::json doc = nlohmann::json::parse(ReadText(file));
            doc[nlohmann::json::json_pointer(path)] = nlohmann::json::parse(n);
            std::ofstream(file, std::ios::trunc) << Signed(doc);
            ReplayFile::Read(file, r.assetsHash);
        };
    };
    const Case cases[] = {
        {"run.json", "levels[1]", replay("/levels/1")},
        {"run.json", "options.level", replay("/options/level")},
        {"run.json", "options.levels", replay("/options/levels")},
        {"levels/bad.json", "amountEnemies",
         [](const std::string& n, const fs::path&) {
             nlohmann::json j = engine::Resources::ReadJsonFile(
                 engine::Resources::DefaultAssetsDir() / "levels/level1.json");
             j["amountEnemies"] = nlohmann::json::parse(n);
             LevelFile::Parse(j, "levels/bad.json");
         }},
        {"Settings.json", "rows[0]",
         [](const std::string& n, const fs::path&) {
             const nlohmann::json j = nlohmann::json::parse(R"({"rows": [)" + n + "]}");
             engine::JsonReader(j, "Settings.json").IntArray("rows");
         }},
        {"Settings.json", "count",
         [](const std::string& n, const fs::path&) {
             const nlohmann::json j = nlohmann::json::parse(R"({"count": )" + n + "}");
             engine::JsonReader(j, "Settings.json").Int("count");
         }},
    };
    for (const Case& c : cases) {
        for (const char* n : kOutOfRange) {
            SCOPED_TRACE(std::string(c.field) + " = " + n);
            try {
                c.read(n, dir);
                ADD_FAILURE() << "accepted";
            } catch (const engine::DataError& e) {
                const std::string m = e.what();
                EXPECT_NE(m.find(c.file), std::string::npos) << m;
                EXPECT_EQ(e.Field(), c.field) << m;
            }
        }
    }
}

}  // namespace
}  // namespace velmora
