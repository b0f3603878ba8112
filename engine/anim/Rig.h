#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Pose.h"

namespace engine {

// The named part nodes a set of clips poses; a Pose holds one offset per part, in this
// order. The animator finds each part by name anywhere below its own node, so the parts
// may be nested as the model likes; a missing part is simply left alone. The first part is
// the root: its rest height above the animator's node is the unit every positional offset
// is measured in, so the clips fit any model size.
// Keep colliders off the part nodes: the animator moves them every frame.
class Rig {
  public:
    explicit Rig(std::vector<std::string> parts) : parts_(std::move(parts)) {
        if (parts_.size() > Pose::kMaxParts)
            throw std::invalid_argument("a rig holds at most " + std::to_string(Pose::kMaxParts) +
                                        " parts");
    }

    const std::vector<std::string>& Parts() const { return parts_; }
    std::size_t Count() const { return parts_.size(); }

  private:
    std::vector<std::string> parts_;
};

}  // namespace engine
