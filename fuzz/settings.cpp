// Configuration assets through Resources and JsonReader: the physics settings (gravity,
// layer names, collision pairs), the bot-name container, and every typed read of the
// shared reader on every field. Each gives a value or one DataError naming file and field.
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Resources.h"
#include "engine/physics/PhysicsSettings.h"
#include "velmora/names/UnitsNamesContainer.h"

namespace {

// Tries every typed read on every field; nested objects and lists of objects recurse.
void ReadEverything(const engine::JsonReader& r, int depth) {
    for (const auto& item : r.Raw().items()) {
        const std::string& key = item.key();
        fuzz::Load([&] { (void)r.Float(key); });
        fuzz::Load([&] { (void)r.FloatIn(key, -1.0f, 1.0f); });
        fuzz::Load([&] { (void)r.Double(key); });
        fuzz::Load([&] { (void)r.Int(key); });
        fuzz::Load([&] { (void)r.IntIn(key, -5, 5); });
        fuzz::Load([&] { (void)r.Bool(key); });
        fuzz::Load([&] { (void)r.String(key); });
        fuzz::Load([&] { (void)r.Vec2(key); });
        fuzz::Load([&] { (void)r.Vec3(key); });
        fuzz::Load([&] { (void)r.Vec4(key); });
        fuzz::Load([&] { (void)r.FloatArray(key); });
        fuzz::Load([&] { (void)r.StringArray(key); });
        if (depth == 0)
            continue;
        fuzz::Load([&] { ReadEverything(r.Object(key), depth - 1); });
        fuzz::Load([&] {
            for (const auto& e : r.Array(key))
                ReadEverything(e, depth - 1);
        });
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    engine::Resources::SetAssetsRoot(fuzz::ScratchDir());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string physics = engine::PhysicsSettings::kResourcePath;
    static const std::string names = velmora::UnitsNamesContainer::kResourcePath;
    engine::Resources::ClearCache();
    fuzz::WriteFile(engine::Resources::FileFor(physics), data, size);
    fuzz::WriteFile(engine::Resources::FileFor(names), data, size);
    fuzz::Load([] { engine::PhysicsSettings::Load().ApplyLayers(); });
    fuzz::Load([] { (void)velmora::UnitsNamesContainer::Load(names); });
    fuzz::Load([] { ReadEverything(engine::Resources::Reader(physics), 3); });
    return 0;
}
