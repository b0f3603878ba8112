#pragma once

#include <stdexcept>

namespace engine {

// The window or its GL context could not be made; the message says what to do.
class PlatformError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
