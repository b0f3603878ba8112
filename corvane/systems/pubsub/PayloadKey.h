#pragma once

namespace corvane {

// Key of one payload type: the address of a per-type static.
using PayloadKey = const void*;
template <class T>
PayloadKey PayloadKeyOf() {
    static const char key = 0;
    return &key;
}

}  // namespace corvane
