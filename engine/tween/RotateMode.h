#pragma once

namespace engine {

// How a rotation tween travels to its end orientation.
enum class RotateMode {
    Fast,           // the shortest way between the two orientations
    FastBeyond360,  // along the Euler angles, so 360 or more degrees make full turns
};

}  // namespace engine
