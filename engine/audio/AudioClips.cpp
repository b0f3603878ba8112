#include "engine/audio/AudioClips.h"

#include <map>

namespace engine {

namespace {

struct Entry {
    AudioClips::Maker maker;
    AudioClipPtr clip;
};

std::map<std::string, Entry>& Table() {
    static std::map<std::string, Entry> table;
    return table;
}

}  // namespace

void AudioClips::Register(const std::string& name, Maker maker) {
    if (!maker) {
        Table().erase(name);
        return;
    }
    Entry& e = Table()[name];
    e.maker = std::move(maker);
    e.clip.reset();
}

bool AudioClips::Has(const std::string& name) {
    return Table().count(name) > 0;
}

AudioClipPtr AudioClips::Get(const std::string& name) {
    auto it = Table().find(name);
    if (it == Table().end())
        return nullptr;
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
