#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// A scratch list kept for the whole run, one per Tag, with room made the first time it is
// asked for: a caller that asks at load and fills it mid-game allocates nothing until it
// outgrows that room.
template <class Tag, class T>
std::vector<T>& KeptList(std::size_t room) {
    static std::vector<T> list = [room] {
        std::vector<T> v;
        v.reserve(room);
        return v;
    }();
    return list;
}

}  // namespace engine
