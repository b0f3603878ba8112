#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Clips by name, each made by its maker on first use and kept for the run. The engine
// names none: the framework and the game register theirs.
class AudioClips {
  public:
    using Maker = std::function<AudioClipPtr()>;

    // Adds the maker under name, or replaces the one there: the next Get makes the new
    // clip, while clips already handed out play on as they are. An empty maker removes
    // the name.
    static void Register(const std::string& name, Maker maker);
    // Looked up without making a string, so playing a sound allocates nothing.
    static bool Has(std::string_view name);
    // nullptr for a name nobody registered.
    static AudioClipPtr Get(std::string_view name);
    // The registered names, in order.
    static std::vector<std::string> Names();
};

}  // namespace engine
