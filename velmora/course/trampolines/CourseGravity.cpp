/*
 * Gives the course's trampolines one constant, negative, downward vertical gravity.
 */
#include "velmora/course/trampolines/CourseGravity.h"

namespace velmora {

float CourseGravity::Y() {
    return -9.81f;
}

}  // namespace velmora
