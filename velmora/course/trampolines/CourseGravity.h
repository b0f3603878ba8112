#pragma once

namespace velmora {

// Where the course reads the physics world's vertical gravity.
class CourseGravity {
  public:
    static float Y();
};

}  // namespace velmora
