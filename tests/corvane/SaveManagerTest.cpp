#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "corvane/systems/save/SaveManager.h"
#include "engine/core/Log.h"
#include "support/FrameworkTest.h"

namespace corvane {
namespace {

class SaveManagerTest : public testing::FrameworkTest {
  protected:
    std::filesystem::path File() const { return dir.Path() / "save.json"; }
    // Replaces the file with exactly these bytes; binary mode keeps line ends untouched. The
    // unnamed stream closes with the statement, so the text is on disk on return.
    void WriteRaw(const std::string& text) {
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << text;
    }
    std::string ReadText() const {
        std::ifstream in(File(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Counts everything in the save directory, folders included. A result of 1 after a save means
    // that nothing was left beside save.json.
    int FilesInDir() const {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
            (void)e;
            ++n;
        }
        return n;
    }
    void SaveAllTypes() {
        SaveManager::Save("flag", true);
        // The lowest int, written as a subtraction because 2147483648 alone does not fit an int.
        SaveManager::Save("count", -2147483647 - 1);
        SaveManager::Save("amount", 1234.5678f);
        // Has more digits than a double can hold. Since the same literal is compared later, the
        // stored text must bring back the very same double.
        SaveManager::Save("time", 1797966024.612221123);
        SaveManager::Save("name", std::string("Zoë \"the\" racer"));
    }
    // Compares numbers for exact equality. Each default differs from the saved value, so a lost
    // key cannot pass as a loaded one.
    void ExpectAllTypes() {
        EXPECT_EQ(SaveManager::Load("flag", false), true);
        EXPECT_EQ(SaveManager::Load("count", 0), -2147483647 - 1);
        EXPECT_EQ(SaveManager::Load("amount", 0.0f), 1234.5678f);
        EXPECT_EQ(SaveManager::Load("time", 0.0), 1797966024.612221123);
        EXPECT_EQ(SaveManager::Load("name", "x"), "Zoë \"the\" racer");
    }
};

TEST_F(SaveManagerTest, FreshInstallReadsDefaultsAndReadingCreatesNothing) {
    // One read for each value type; the default's C++ type selects which one is asked for.
    EXPECT_EQ(SaveManager::Load("CurrentLevelIndex", 1), 1);
    EXPECT_EQ(SaveManager::Load("CV_V", true), true);
    EXPECT_EQ(SaveManager::Load("CV_CA", 0.0f), 0.0f);
    EXPECT_EQ(SaveManager::Load("CV_LTO", 42.0), 42.0);
    EXPECT_EQ(SaveManager::Load("PlayerName", "Player"), "Player");
    EXPECT_FALSE(SaveManager::Exists("CV_IFL"));
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(SaveManagerTest, AllFiveTypesComeBackUnchangedAfterARestart) {
    SaveAllTypes();
    // Checked once from memory and, after Restart, once from the file.
    ExpectAllTypes();
    Restart();
    ExpectAllTypes();
    EXPECT_EQ(FilesInDir(), 1);  // no temporary file left behind
}

TEST_F(SaveManagerTest, SaveReplacesAndDeleteRemovesOneKey) {
    SaveManager::Save("k", 1);
    SaveManager::Save("k", 2);
    SaveManager::Save("other", 5);
    SaveManager::Delete("k");
    // Deleting a key that does not exist must leave the store as it is.
    SaveManager::Delete("missing");
    Restart();
    EXPECT_FALSE(SaveManager::Exists("k"));
    EXPECT_EQ(SaveManager::Load("k", 9), 9);
    EXPECT_EQ(SaveManager::Load("other", 0), 5);
}

TEST_F(SaveManagerTest, NonFiniteNumbersSurviveWithoutSpoilingTheFile) {
    // JSON has no way to write NaN or infinity as numbers. The ordinary value saved last shows
    // that the file as a whole can still be read.
    SaveManager::Save("nan", std::numeric_limits<float>::quiet_NaN());
    SaveManager::Save("inf", std::numeric_limits<double>::infinity());
    SaveManager::Save("ninf", -std::numeric_limits<float>::infinity());
    SaveManager::Save("kept", 5);
    Restart();
    // NaN is not equal even to itself, so this needs isnan and not a comparison.
    EXPECT_TRUE(std::isnan(SaveManager::Load("nan", 0.0f)));
    EXPECT_EQ(SaveManager::Load("inf", 0.0), std::numeric_limits<double>::infinity());
    EXPECT_EQ(SaveManager::Load("ninf", 0.0f), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(SaveManager::Load("kept", 0), 5);
}

TEST_F(SaveManagerTest, HalfWrittenTemporaryFileFromACrashIsIgnored) {
    SaveManager::Save("CV_CA", 12.0f);
    // Leaves the kind of file that a stop in the middle of a write would produce. The real save
    // beside it is complete and must win.
    std::ofstream(dir.Path() / "save.json.tmp") << "{\"format\": \"velm";
    Restart();
    EXPECT_EQ(SaveManager::Load("CV_CA", 0.0f), 12.0f);
    // The next save has to cope with the stale temporary file and also get rid of it, which the
    // final count of 1 confirms.
    SaveManager::Save("CV_CA", 13.0f);
    Restart();
    EXPECT_EQ(SaveManager::Load("CV_CA", 0.0f), 13.0f);
    EXPECT_EQ(FilesInDir(), 1);
}

TEST_F(SaveManagerTest, KeysAreCaseSensitive) {
    SaveManager::Save("SkinSelected3", true);
    EXPECT_FALSE(SaveManager::Exists("skinselected3"));
}

TEST_F(SaveManagerTest, DeleteAllRemovesTheFileAndEveryKeyReadsItsDefault) {
    SaveAllTypes();
    SaveManager::DeleteAll();
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_EQ(SaveManager::Load("count", 7), 7);
    // After the restart the keys must still be missing, so the deletion holds on disk as well as
    // in memory.
    Restart();
    EXPECT_EQ(SaveManager::Load("name", "default"), "default");
    EXPECT_FALSE(SaveManager::Exists("flag"));
}

TEST_F(SaveManagerTest, ReadingWithAnotherTypeGivesTheDefault) {
    SaveManager::Save("k", 3);
    // The key holds an int, so asking for a float returns the given 1.5 and not a converted 3. The
    // stored int stays readable.
    EXPECT_EQ(SaveManager::Load("k", 1.5f), 1.5f);
    EXPECT_EQ(SaveManager::Load("k", 0), 3);
}

TEST_F(SaveManagerTest, UnreadableFilesAreKeptAsideLoggedOnceAndDefaultsApply) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"truncated", "{\"format\": \"corvane-save\", \"version\": 1, \"entries\": {\"CV_CA\": {"},
        {"not json", "\x01\x02garbage"},
        {"other document", "[1, 2, 3]"},
        {"wrong value type",
         R"({"format": "corvane-save", "version": 1, "entries": {"CV_CA": {"type": "float", "value": "lots"}}})"},
        {"future version", R"({"format": "corvane-save", "version": 99, "entries": {}})"},
    };
    for (const auto& [label, text] : cases) {
        SCOPED_TRACE(label);
        for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
            std::filesystem::remove(e.path());
        WriteRaw(text);
        Restart();
        engine::LogCapture log;
        EXPECT_EQ(SaveManager::Load("CV_CA", 0.0f), 0.0f);
        EXPECT_EQ(SaveManager::Load("CV_CA", 0.0f), 0.0f);
        EXPECT_EQ(log.CountContaining("cannot be read"), 1u);
        EXPECT_FALSE(std::filesystem::exists(File()));
        // The old bytes are still there under a new name.
        int kept = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
            std::ifstream in(e.path(), std::ios::binary);
            std::string content((std::istreambuf_iterator<char>(in)), {});
            if (e.path().filename().string().find("corrupt") != std::string::npos &&
                content == text)
                ++kept;
        }
        EXPECT_EQ(kept, 1);
        // And saving starts a good file again.
        SaveManager::Save("CV_CA", 3.0f);
        Restart();
        EXPECT_EQ(SaveManager::Load("CV_CA", 0.0f), 3.0f);
    }
}

// The game names the format; its files must carry that name and no other, and a file that
// does not is told apart by the game's own wording.
TEST_F(SaveManagerTest, TheConfiguredFormatNameIsWrittenAndRequired) {
    const std::string previous = SaveManager::FormatName();
    SaveManager::SetFormatName("racer-save", "racer save");
    SaveManager::Save("k", 4);
    EXPECT_EQ(nlohmann::json::parse(std::ifstream(File())).value("format", ""), "racer-save");
    Restart();
    EXPECT_EQ(SaveManager::Load("k", 0), 4) << "a file of the configured format loads";

    WriteRaw(
        R"({"format": "corvane-save", "version": 1, "entries": {"k": {"type": "int", "value": 2}}})");
    Restart();
    engine::LogCapture log;
    EXPECT_EQ(SaveManager::Load("k", 0), 0) << "another format's file is not read";
    EXPECT_EQ(log.CountContaining("it is not a racer save file"), 1u);
    SaveManager::SetFormatName(previous, "corvane save");
}

TEST_F(SaveManagerTest, SecondCorruptFileDoesNotOverwriteTheFirstKeptOne) {
    WriteRaw("{bad");
    // The answer does not matter; the call makes the store read the file and set it aside.
    SaveManager::Exists("x");
    WriteRaw("{worse");
    // The store has already read its file, so it needs a restart before it looks at the second
    // one.
    Restart();
    SaveManager::Exists("x");
    int kept = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        if (e.path().filename().string().find("corrupt") != std::string::npos)
            ++kept;
    EXPECT_EQ(kept, 2);
}

TEST_F(SaveManagerTest, WithoutASaveDirectoryTheStoreLivesInMemory) {
    app.reset();
    CorvaneCore::ResetStaticState();
    // Built without a configuration, so there is no save directory: values stay in memory and the
    // file path is empty.
    app = std::make_unique<engine::App>();
    SaveManager::Save("k", 4);
    EXPECT_EQ(SaveManager::Load("k", 0), 4);
    EXPECT_TRUE(SaveManager::FilePath().empty());
}

TEST_F(SaveManagerTest, UnwritableDirectoryIsLoggedAndTheValueKeptForThisRun) {
    // An ordinary file stands where a parent folder is needed, so creating the folder fails
    // whatever rights the user running the test has.
    const auto blocked = dir.Path() / "blocked";
    std::ofstream(blocked) << "a file where the folder should be";
    app.reset();
    CorvaneCore::ResetStaticState();
    engine::AppConfig config;
    config.saveDir = blocked / "velmora";
    app = std::make_unique<engine::App>(config);
    engine::LogCapture log;
    SaveManager::Save("k", 4);
    // Fails like the first save but must not log again, hence one line for two saves.
    SaveManager::Save("k2", 5);
    EXPECT_EQ(log.CountContaining("Cannot write the save file"), 1u);
    EXPECT_EQ(SaveManager::Load("k", 0), 4);
}

TEST_F(SaveManagerTest, SaveFileThatIsAFolderIsSetAsideSayingSo) {
    // Puts a folder with something in it under the name of the save file.
    std::filesystem::create_directories(File());
    std::ofstream(File() / "note.txt") << "kept";
    Restart();
    engine::LogCapture log;
    EXPECT_EQ(SaveManager::Load("CV_CA", 7.0f), 7.0f);
    EXPECT_EQ(log.CountContaining("is a folder"), 1u);
    // Treating the folder as an empty file would lead to this parser message, which would mislead
    // whoever reads the log.
    EXPECT_EQ(log.CountContaining("unexpected end of input"), 0u);
    // The folder and what it held are still there under a new name.
    int kept = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        if (e.path().filename().string().find("corrupt") != std::string::npos &&
            std::filesystem::exists(e.path() / "note.txt"))
            ++kept;
    EXPECT_EQ(kept, 1);
    SaveManager::Save("CV_CA", 3.0f);
    Restart();
    EXPECT_EQ(SaveManager::Load("CV_CA", 0.0f), 3.0f);
}

TEST_F(SaveManagerTest, SymlinkedSaveFileIsWrittenThroughToItsTarget) {
    const auto elsewhere = dir.Path() / "synced";
    std::filesystem::create_directories(elsewhere);
    const auto target = elsewhere / "velmora-save.json";
    // The link text is stored as given. A relative one is resolved from the folder of the link, so
    // "synced/velmora-save.json" ends at the same target as the absolute one.
    struct Case {
        const char* label;
        std::filesystem::path link;
    };
    // An absolute link, and a relative one to a target that does not exist yet.
    for (const Case& c :
         {Case{"absolute", target}, Case{"relative dangling", "synced/velmora-save.json"}}) {
        SCOPED_TRACE(c.label);
        // Removes the link itself and not what it points to. On a missing path remove just returns
        // false, so the first round needs no special case.
        std::filesystem::remove(File());
        std::filesystem::remove(target);
        std::filesystem::create_symlink(c.link, File());
        Restart();
        // Saved twice because the first write creates the target and the second replaces an
        // existing one; the link has to survive both.
        SaveManager::Save("CurrentStage", 4);
        SaveManager::Save("CurrentStage", 5);
        EXPECT_TRUE(std::filesystem::is_symlink(File())) << "the link was replaced";
        ASSERT_TRUE(std::filesystem::is_regular_file(target));
        // Adds 1 for each entry in the target's folder other than the target.
        int leftovers = 0;
        for (const auto& e : std::filesystem::directory_iterator(elsewhere))
            leftovers += e.path() != target;
        EXPECT_EQ(leftovers, 0) << "no temporary file left beside the target";
        Restart();
        EXPECT_EQ(SaveManager::Load("CurrentStage", 0), 5);
    }
}

TEST_F(SaveManagerTest, SaveThatIsASymlinkLoopIsSetAsideSayingSo) {
    struct Case {
        const char* label;
        std::vector<std::pair<const char*, const char*>> links;  // name -> target
    };
    const Case cases[] = {
        {"to itself", {{"save.json", "save.json"}}},
        {"through another link", {{"save.json", "other.json"}, {"other.json", "save.json"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
            std::filesystem::remove(e.path());
        for (const auto& [name, target] : c.links)
            std::filesystem::create_symlink(target, dir.Path() / name);
        Restart();
        engine::LogCapture log;
        EXPECT_EQ(SaveManager::Load("CurrentStage", 1), 1);
        EXPECT_EQ(log.CountContaining("cannot be read"), 1u);
        EXPECT_EQ(log.CountContaining("loop"), 1u);
        // The link is kept as it was, under a new name, and saving makes a plain file.
        int kept = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
            kept += e.path().filename().string().find("corrupt") != std::string::npos &&
                    std::filesystem::is_symlink(e.symlink_status()) &&
                    std::filesystem::read_symlink(e.path()) == c.links.front().second;
        EXPECT_EQ(kept, 1);
        SaveManager::Save("CurrentStage", 4);
        EXPECT_FALSE(std::filesystem::is_symlink(File()));
        Restart();
        EXPECT_EQ(SaveManager::Load("CurrentStage", 1), 4);
    }
}

TEST_F(SaveManagerTest, TextThatIsNotUtf8IsMadeValidAndStopsNoOtherSave) {
    // C3 announces a second byte but a space follows, FF and FE never occur in UTF-8, and E2 82 is
    // a three-byte character cut short. Each of the first three becomes one replacement character,
    // and the cut pair becomes a single one.
    const std::string bad = "Zo\xC3 \xFF\xFEracer\xE2\x82";
    const std::string mended = "Zo\uFFFD \uFFFD\uFFFDracer\uFFFD";
    SaveManager::Save("PlayerName", bad);
    // Keys are mended like values, here into two replacement characters. Lookups apply the same
    // rule, so both the raw and the mended spelling find the entry.
    SaveManager::Save("SkinBought_\xC0\xAF", true);
    SaveManager::Save("CurrentStage", 9);
    // Already mended before the restart, so memory and file agree from the moment of saving.
    EXPECT_EQ(SaveManager::Load("PlayerName", "x"), mended);
    Restart();
    EXPECT_EQ(SaveManager::Load("PlayerName", "x"), mended);
    EXPECT_EQ(SaveManager::Load("CurrentStage", 0), 9) << "later saves reached the file";
    EXPECT_TRUE(SaveManager::Exists("SkinBought_\uFFFD\uFFFD"));
    EXPECT_TRUE(SaveManager::Exists("SkinBought_\xC0\xAF")) << "the same rule finds the key";
}

// The file as the writer built on nlohmann's tree wrote it; the hand-written one must give
// the same bytes.
std::string TreeWriterText(const std::map<std::string, SaveManager::Value>& values) {
    nlohmann::json entries = nlohmann::json::object();
    for (const auto& [key, value] : values)
        entries[key] = std::visit(
            [](const auto& x) -> nlohmann::json {
                using X = std::decay_t<decltype(x)>;
                const char* type = std::is_same_v<X, bool>           ? "bool"
                                   : std::is_same_v<X, std::int32_t> ? "int"
                                   : std::is_same_v<X, float>        ? "float"
                                   : std::is_same_v<X, double>       ? "double"
                                                                     : "text";
                if constexpr (std::is_floating_point_v<X>) {
                    if (!std::isfinite(x))
                        return {{"type", type},
                                {"value", std::isnan(x) ? "nan"
                                          : x > 0       ? "inf"
                                                        : "-inf"}};
                }
                return {{"type", type}, {"value", x}};
            },
            value);
    return nlohmann::json{{"format", "corvane-save"}, {"version", 1}, {"entries", entries}}.dump(
               2) +
           "\n";
}

TEST_F(SaveManagerTest, FileBytesMatchTheTreeWriterOnARichSave) {
    using V = SaveManager::Value;
    // Covers the awkward ends of each type: both int limits, negative zero, the smallest float
    // above zero, non-finite numbers, very large and small doubles, control characters, quotes in
    // a key and an empty key. One different digit or escape fails the comparison.
    const std::map<std::string, V> values = {
        {"flag", V(true)},
        {"off", V(false)},
        {"min", V(std::int32_t{-2147483647 - 1})},
        {"max", V(std::int32_t{2147483647})},
        {"zero", V(std::int32_t{0})},
        {"f.tenth", V(0.1f)},
        {"f.whole", V(3.0f)},
        {"f.big", V(3.4e38f)},
        {"f.tiny", V(1.4e-45f)},
        {"f.negzero", V(-0.0f)},
        {"f.nan", V(std::numeric_limits<float>::quiet_NaN())},
        {"d.small", V(0.000123)},
        {"d.smaller", V(1.5e-5)},
        {"d.time", V(1797966024.612221123)},
        {"d.e15", V(1e15)},
        {"d.e16", V(1e16)},
        {"d.e22", V(-1.25e22)},
        {"d.max", V(std::numeric_limits<double>::max())},
        {"d.inf", V(std::numeric_limits<double>::infinity())},
        {"d.ninf", V(-std::numeric_limits<double>::infinity())},
        {"empty", V(std::string())},
        {"name", V(std::string("Zoë \"the\" racer \\ / 🏀 \x7f"))},
        {"controls", V(std::string("\b\t\n\f\r\x01\x1f end"))},
        {"key \"quoted\"\t\x02", V(std::int32_t{7})},
        {"", V(std::string("empty key"))},
    };
    // DeleteAll leaves no file to compare. Saving one key and deleting it again forces a file that
    // holds an empty store.
    SaveManager::DeleteAll();
    SaveManager::Save("only", 1);
    SaveManager::Delete("only");
    EXPECT_EQ(ReadText(), TreeWriterText({})) << "an empty store";
    // The key is captured under a new name because C++17 does not let a lambda capture a
    // structured binding directly.
    for (const auto& [key, value] : values)
        std::visit([&key = key](const auto& x) { SaveManager::Save(key, x); }, value);
    EXPECT_EQ(ReadText(), TreeWriterText(values));
    // Replacing values in place keeps the bytes in step too.
    auto changed = values;
    // One value gets longer in the file, true to false, and the other shorter, so the text after
    // each of them has to shift correctly.
    changed["flag"] = V(false);
    changed["name"] = V(std::string("short"));
    SaveManager::Save("flag", false);
    SaveManager::Save("name", std::string("short"));
    EXPECT_EQ(ReadText(), TreeWriterText(changed));
}

TEST_F(SaveManagerTest, SaveFolderThatDoesNotExistYetIsMadeOnTheFirstWrite) {
    app.reset();
    CorvaneCore::ResetStaticState();
    engine::AppConfig config;
    // Two levels are missing, so creating just the last folder would not be enough.
    config.saveDir = dir.Path() / "not" / "yet";
    app = std::make_unique<engine::App>(config);
    SaveManager::Save("k", 4);
    EXPECT_TRUE(std::filesystem::is_regular_file(config.saveDir / "save.json"));
    // A new app on the same folder shows that the value was written and not merely remembered.
    app.reset();
    CorvaneCore::ResetStaticState();
    app = std::make_unique<engine::App>(config);
    EXPECT_EQ(SaveManager::Load("k", 0), 4);
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

TEST(SaveManagerAcrossApps, EachNewAppStartsFromWhatTheFileHoldsNow) {
    testing::TempDir dir;
    engine::AppConfig config;
    config.saveDir = dir.Path();
    {
        engine::App first(config);
        SaveManager::Save("k", 1);
    }
    std::ofstream(dir.Path() / "save.json", std::ios::trunc)
        << R"({"format": "corvane-save", "version": 1, "entries": {"k": {"type": "int", "value": 2}}})";
    {
        engine::App second(config);  // no reset in between
        EXPECT_EQ(SaveManager::Load("k", 0), 2);
    }
    {
        engine::App memoryOnly;
        EXPECT_FALSE(SaveManager::Exists("k"));
        SaveManager::Save("m", 1);
    }
    engine::App nextMemoryOnly;
    EXPECT_FALSE(SaveManager::Exists("m"));
    SaveManager::Reset();
}

}  // namespace
}  // namespace corvane
