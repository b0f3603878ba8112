/*
 * Writes small JSON files into a temporary assets folder and loads them through Resources,
 * checking the caching, the folder listing and the text of the errors. The assets root is shared
 * by the whole process: SetUp points it at the test's own folder and TearDown puts the default
 * back. Bad data has to surface as a DataError whose message holds both the file and the path of
 * the field.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep runs that go on at the same time out of each
        // other's folders.
        root = fs::temp_directory_path() /
               ("velmora-res-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "Resources" / "Shop");
        Resources::SetAssetsRoot(root);
    }
    void TearDown() override {
        // The root is reset before the folder goes, so later tests never look for assets in a
        // deleted directory.
        Resources::SetAssetsRoot(VELMORA_DEFAULT_ASSETS_DIR);
        fs::remove_all(root);
    }
    void Write(const std::string& rel, const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before a load reads it.
        std::ofstream(root / "Resources" / rel) << text;
    }
    // The message a failing load gives, or "" when it loads.
    template <class F>
    std::string MessageOf(F&& f) {
        // Only a DataError becomes text. Other exceptions pass through and fail the test, so a raw
        // parser error cannot pass for a proper message.
        try {
            f();
        } catch (const DataError& e) {
            return e.what();
        }
        return "";
    }
    fs::path root;
};

TEST_F(ResourcesTest, LoadsAndCaches) {
    Write("Game Currency System/Settings.json", "");  // folder missing: write fails silently
    fs::create_directories(root / "Resources" / "Game Currency System");
    Write("Game Currency System/Settings.json", R"({"startAmount": 100, "name": "coins"})");
    const auto& j = Resources::Load("Game Currency System/Settings");
    EXPECT_EQ(j["startAmount"], 100);
    // Equal addresses prove that the second call returned the cached document and did not parse
    // the file again.
    EXPECT_EQ(&j, &Resources::Load("Game Currency System/Settings"));
    EXPECT_EQ(Resources::Reader("Game Currency System/Settings").Int("startAmount"), 100);
}

TEST_F(ResourcesTest, ErrorsNameTheFileAndTheField) {
    // One file serves most cases, each reading a different bad field. 1e39 is a valid double but
    // above the float limit of about 3.4e38, so it parses and fails only when read as a float;
    // "huge" is 2^64 - 1, too large for the integer read.
    Write("Shop/a.json", R"({"price": "ten", "items": [{"id": 1}, {"id": "x"}], "pos": [1, 2],
                             "huge": 18446744073709551615, "far": 1e39, "speeds": [1, 1e39]})");
    Write("Shop/broken.json", R"({"price": )");
    struct Case {
        // Held as a callable so that the load runs inside MessageOf, where its exception is
        // caught, and not while the table is built.
        std::function<void()> load;
        std::string file;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {[] { Resources::Load("Shop/none"); }, "Shop/none.json",
         "is missing (resource \"Shop/none\")"},
        {[] { Resources::Load("Shop/broken"); }, "Shop/broken.json", "is not valid JSON"},
        {[] { Resources::Reader("Shop/a").Int("price"); }, "Shop/a.json",
         "field \"price\": must be a whole number"},
        {[] { Resources::Reader("Shop/a").Float("cost"); }, "Shop/a.json",
         "field \"cost\": is missing"},
        {[] { Resources::Reader("Shop/a").Array("items")[1].Int("id"); }, "Shop/a.json",
         "field \"items[1].id\": must be a whole number"},
        {[] { Resources::Reader("Shop/a").Vec3("pos"); }, "Shop/a.json",
         "field \"pos\": must be a list of 3 numbers"},
        {[] { Resources::Reader("Shop/a").Int("huge"); }, "Shop/a.json",
         "field \"huge\": is out of range"},
        {[] { Resources::Reader("Shop/a").Float("far"); }, "Shop/a.json",
         "field \"far\": is out of range"},
        {[] { Resources::Reader("Shop/a").FloatArray("speeds"); }, "Shop/a.json",
         "field \"speeds\": must hold finite numbers"},
    };
    for (const auto& c : cases) {
        const std::string message = MessageOf(c.load);
        // A load that wrongly succeeds gives a message without the file name, so it fails here
        // too.
        EXPECT_NE(message.find(c.file), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}

// The parser itself refuses these; the message must still be the one clear data error.
TEST_F(ResourcesTest, NumbersBeyondTheDoubleRangeNameTheFileAndTheField) {
    // A double ends near 1.8e308, so 1e400 cannot be stored. The expected path follows the
    // nesting: the second entry of "items" is index 1, which gives items[1].id, and a list at the
    // top gives just [1].
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"far": 1e400})", "field \"far\""},
        {R"({"items": [{"id": 1}, {"id": -1e400}]})", "field \"items[1].id\""},
        {R"({"pos": [1, 2, 1e999], "after": 1})", "field \"pos[2]\""},
        {R"({"grid": [[1, 2], [3, 4e500]]})", "field \"grid[1][1]\""},
        {R"({"a": {"b": {"c": 123e45678}}})", "field \"a.b.c\""},
        {R"([7, 1e400])", "field \"[1]\""},
    };
    for (const auto& [text, field] : cases) {
        SCOPED_TRACE(text);
        Write("Shop/big.json", text);
        // The cases share one file name, so a document cached under it must not answer for the new
        // text.
        Resources::ClearCache();
        std::string message;
        try {
            Resources::Load("Shop/big");
            // Reached only when Load returns without throwing.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            message = e.what();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not a data error: " << e.what();
        }
        EXPECT_NE(message.find("Shop/big.json"), std::string::npos) << message;
        EXPECT_NE(message.find(field), std::string::npos) << message;
        EXPECT_NE(message.find("number"), std::string::npos) << message;
    }
}

TEST_F(ResourcesTest, LoadAllListsAFolderInNameOrder) {
    // Written in reverse, so that the order of creation cannot pass for name order. The names come
    // back without their extension, the .txt file is left out, and an absent folder gives an empty
    // list, not an error.
    Write("Shop/b.json", "{}");
    Write("Shop/a.json", "{}");
    Write("Shop/notes.txt", "x");
    EXPECT_EQ(Resources::LoadAll("Shop"), (std::vector<std::string>{"Shop/a", "Shop/b"}));
    EXPECT_TRUE(Resources::LoadAll("Nothing").empty());
}

}  // namespace
