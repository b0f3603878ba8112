/*
 * Owns the registered clips in one map by name, built on first use so registration order does not
 * matter. Find returns a pointer that stays valid as more clips are added.
 */
#include "engine/anim/AnimationClips.h"

#include <map>

namespace engine {

namespace {
std::map<std::string, std::unique_ptr<AnimationClip>>& Table() {
    static std::map<std::string, std::unique_ptr<AnimationClip>> table;
    return table;
}
}  // namespace

const AnimationClip* AnimationClips::Find(const std::string& name) {
    auto& t = Table();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second.get();
}

bool AnimationClips::Register(AnimationClip clip) {
    // Copied before the clip is moved from, as emplace needs both.
    std::string name = clip.Name();
    return Table()
        .emplace(std::move(name), std::make_unique<AnimationClip>(std::move(clip)))
        .second;
}

std::vector<std::string> AnimationClips::Names() {
    std::vector<std::string> out;
    for (const auto& [name, clip] : Table())
        out.push_back(name);
    return out;
}

}  // namespace engine
