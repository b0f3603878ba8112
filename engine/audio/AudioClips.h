#pragma once

#include <functional>
#include <string>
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
    static bool Has(const std::string& name);
    // nullptr for a name nobody registered.
    static AudioClipPtr Get(const std::string& name);
    // The registered names, in order.
    static std::vector<std::string> Names();
};

}  // namespace engine
