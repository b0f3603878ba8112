/*
 * Checks how animator controllers are built from JSON, both the accepted shape and the errors for
 * bad assets. Minimal supplies a valid document; the parameterised test damages one spot of it per
 * case and expects a DataError that names the file and the field. The final test goes through a
 * real file on disk, because its fault arises while the number is being read, and it has to
 * restore the shared assets root afterwards.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "AnimTestModel.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Resources.h"

namespace {

using engine::AnimatorController;
using nlohmann::json;

// The clips are registered first because FromJson looks up clip names and rejects unknown ones.
// Callers get their own copy of the document and may alter it freely.
json Minimal() {
    animtest::RegisterTestClips();
    return json::parse(R"({
      "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Speed", "type": "float"},
                     {"name": "Kind", "type": "int"}, {"name": "On", "type": "bool"}],
      "states": [{"name": "A", "clip": "Still"}, {"name": "B", "clip": "Sway"}],
      "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "if"}]}]
    })");
}

TEST(AnimatorControllerTest, ReadsParametersStatesAndTransitions) {
    auto c = AnimatorController::FromJson(Minimal(), "test.json");
    ASSERT_EQ(c->Parameters().size(), 4u);
    EXPECT_EQ(c->Parameters()[0].hash, engine::Animator::StringToHash("Go"));
    EXPECT_EQ(c->States().size(), 2u);
    // The document names no default state, so the first one listed is taken.
    EXPECT_EQ(c->DefaultState(), 0);
    // Pointer equality: the controller takes over the very rig its clips were made with, not an
    // equal copy.
    EXPECT_EQ(c->PartRig(), animtest::TestRig().get());
    ASSERT_EQ(c->Transitions().size(), 1u);
    EXPECT_EQ(c->Transitions()[0].to, 1);
}

// Two JSON entries become three transitions: the list of sources gives one for A (0) and one for B
// (1), and the Any State entry moves ahead of them although it is written second.
TEST(AnimatorControllerTest, ListOfSourcesExpandsAndAnyStateComesFirst) {
    json j = Minimal();
    j["transitions"] = json::parse(R"([
      {"from": ["A", "B"], "to": "A", "conditions": [{"parameter": "On", "mode": "if"}]},
      {"from": "Any State", "to": "B", "conditions": [{"parameter": "Go", "mode": "if"}]}])");
    auto c = AnimatorController::FromJson(j, "test.json");
    ASSERT_EQ(c->Transitions().size(), 3u);
    EXPECT_EQ(c->Transitions()[0].from, AnimatorController::kAnyState);
    EXPECT_EQ(c->Transitions()[1].from, 0);
    EXPECT_EQ(c->Transitions()[2].from, 1);
}

// One way to break the minimal document. The value is JSON text of its own, so a string needs its
// inner quotes, and a case may swap in a whole object or array.
struct BadCase {
    const char* what;
    const char* pointer;  // JSON pointer to change
    const char* value;
    const char* field;  // expected in the message
};

class AnimatorControllerBadAsset : public ::testing::TestWithParam<BadCase> {};

TEST_P(AnimatorControllerBadAsset, NamesTheFieldAndFile) {
    const BadCase& c = GetParam();
    json j = Minimal();
    // Indexing a mutable document by pointer creates a missing member, which is how the cases for
    // defaultState and duration add fields that Minimal does not have.
    j[json::json_pointer(c.pointer)] = json::parse(c.value);
    try {
        AnimatorController::FromJson(j, "Animators/Bad.json");
        // Reached when nothing was thrown. An exception of another type is not caught here and
        // fails the test through the framework.
        FAIL() << "accepted: " << c.what;
    } catch (const engine::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("Animators/Bad.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
    }
}

// Cases lean on what Minimal declares: Speed is a float, Kind an int and Go a trigger. "Elsewhere"
// is a registered clip, but its rig differs from that of state A, so the two cannot share a
// controller. Emptying the conditions leaves a transition with no exit time either, hence nothing
// that could fire it.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorControllerBadAsset,
    ::testing::Values(
        BadCase{"unknown type", "/parameters/1/type", R"("double")", "type"},
        BadCase{"duplicate parameter", "/parameters/1/name", R"("Go")", "name"},
        BadCase{"unknown clip", "/states/1/clip", R"("Moonwalk")", "clip"},
        BadCase{"clip of other parts", "/states/1/clip", R"("Elsewhere")", "clip"},
        BadCase{"duplicate state", "/states/1/name", R"("A")", "name"},
        BadCase{"unknown target", "/transitions/0/to", R"("C")", "to"},
        BadCase{"unknown source", "/transitions/0/from", R"("C")", "from"},
        BadCase{"unknown parameter", "/transitions/0/conditions/0/parameter", R"("Stop")",
                "parameter"},
        BadCase{"bad mode", "/transitions/0/conditions/0/mode", R"("maybe")", "mode"},
        BadCase{"equals on a float", "/transitions/0/conditions/0",
                R"({"parameter": "Speed", "mode": "equals", "threshold": 1})", "mode"},
        BadCase{"ifNot on a trigger", "/transitions/0/conditions/0",
                R"({"parameter": "Go", "mode": "ifNot"})", "mode"},
        BadCase{"nothing to wait for", "/transitions/0/conditions", "[]", "conditions"},
        BadCase{"blend on an int", "/states/1",
                R"({"name": "B", "blend": {"parameter": "Kind", "motions": [
                     {"threshold": 0, "clip": "Still"}, {"threshold": 1, "clip": "Sway"}]}})",
                "parameter"},
        BadCase{"thresholds out of order", "/states/1",
                R"({"name": "B", "blend": {"parameter": "Speed", "motions": [
                     {"threshold": 1, "clip": "Still"}, {"threshold": 0, "clip": "Sway"}]}})",
                "motions"},
        BadCase{"unknown default", "/defaultState", R"("Z")", "defaultState"},
        BadCase{"negative duration", "/transitions/0/duration", "-1", "duration"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "ifNot on a trigger"
        // becomes "ifNot_on_a_trigger". Descriptions must stay distinct after this replacement, as
        // duplicate names are refused.
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(AnimatorControllerTest, NumberBeyondTheDoubleRangeNamesFileAndField) {
    // The process id keeps test processes running side by side out of each other's directory.
    const auto root =
        std::filesystem::temp_directory_path() / ("velmora-anim-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Resources" / "Animators");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Load opens it. 1e400 is valid JSON syntax but exceeds the largest double, about
    // 1.8e308.
    std::ofstream(root / "Resources" / "Animators" / "Huge.json")
        << R"({"parameters": [{"name": "Speed", "type": "float", "default": 1e400}]})";
    engine::Resources::SetAssetsRoot(root);
    try {
        AnimatorController::Load("Animators/Huge");
        // Non-fatal, unlike FAIL, which would return at once and skip the clean-up at the end of
        // the test.
        ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("Animators/Huge.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("parameters[0].default"), std::string::npos)
            << e.what();
    } catch (const std::exception& e) {
        // A bare parser exception ends up here and counts as a failure, because it would not tell
        // an asset's author which field to look at.
        ADD_FAILURE() << "not a data error: " << e.what();
    }
    // The assets root is shared by the whole process, so it is put back before the temporary
    // directory disappears.
    engine::Resources::SetAssetsRoot(VELMORA_DEFAULT_ASSETS_DIR);
    std::filesystem::remove_all(root);
}

}  // namespace
