#pragma once

#include <string>

namespace corvane {

// The shortest decimal text that reads back as the same float, always in fixed notation:
// 0.35f gives "0.35" (not 0.3499999...), 25e9f gives "25000000000". The same on every
// build, whatever its C++ library offers.
std::string ShortestFixed(float value);

}  // namespace corvane
