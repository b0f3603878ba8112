// The animator controller reader: any bytes give a controller or one DataError.
#include <fstream>
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "engine/anim/AnimationClips.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Resources.h"

namespace {

void CollectClipNames(const nlohmann::json& j, std::set<std::string>& names) {
    if (j.is_object()) {
        for (const auto& item : j.items()) {
            if (item.key() == "clip" && item.value().is_string())
                names.insert(item.value().get<std::string>());
            CollectClipNames(item.value(), names);
        }
    } else if (j.is_array()) {
        for (const auto& e : j)
            CollectClipNames(e, names);
    }
}

}  // namespace

// Controllers name clips, which the game registers at launch; the shipped controllers'
// clips are made known here as still poses, so the seeds load and mutations reach past
// them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    engine::Resources::SetAssetsRoot(VELMORA_DEFAULT_ASSETS_DIR);
    std::set<std::string> names;
    const auto dir = engine::Resources::AssetsRoot() / "Resources" / "Animators";
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".json")
            CollectClipNames(engine::Resources::ReadJsonFile(entry.path()), names);
    for (const auto& name : names)
        engine::AnimationClips::Register(
            engine::AnimationClip(name, 1.0f, true, [](float, float, engine::Pose&) {}));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto file = fuzz::ScratchDir() / "Animators" / "Fuzz.json";
    fuzz::WriteFile(file, data, size);
    fuzz::Load([] {
        (void)engine::AnimatorController::FromJson(engine::Resources::ReadJsonFile(file),
                                                   file.string());
    });
    return 0;
}
