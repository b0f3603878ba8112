/*
 * Keeps a sorted table from name to maker and cached clip: Register fills it, and Get runs the
 * maker on the first lookup and hands out the same shared clip afterwards.
 */
#include "engine/audio/AudioClips.h"

#include <map>

namespace engine {

namespace {

struct Entry {
    AudioClips::Maker maker;
    AudioClipPtr clip;
};

// Built on the first call, so makers may be registered during static initialisation.
std::map<std::string, Entry, std::less<>>& Table() {
    static std::map<std::string, Entry, std::less<>> table;
    return table;
}

}  // namespace

void AudioClips::Register(const std::string& name, Maker maker) {
    if (!maker) {
        if (auto it = Table().find(name); it != Table().end())
            Table().erase(it);
        return;
    }
    Entry& e = Table()[name];
    e.maker = std::move(maker);
    e.clip.reset();
}

bool AudioClips::Has(std::string_view name) {
    return Table().find(name) != Table().end();
}

AudioClipPtr AudioClips::Get(std::string_view name) {
    auto it = Table().find(name);
    if (it == Table().end())
        return nullptr;
    // A maker that returns null leaves the cache empty and is run again on the next Get.
    if (!it->second.clip)
        it->second.clip = it->second.maker();
    return it->second.clip;
}

std::vector<std::string> AudioClips::Names() {
    std::vector<std::string> out;
    for (const auto& [name, entry] : Table())
        out.push_back(name);
    return out;
}

}  // namespace engine
