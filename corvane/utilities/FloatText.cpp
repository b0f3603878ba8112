#include "corvane/utilities/FloatText.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace corvane {

std::string ShortestFixed(float value) {
    if (!std::isfinite(value))
        return fmt::format("{}", value);
    // fmt's shortest form, which switches to an exponent for very large or small values.
    const std::string shortest = fmt::format("{}", value);
    const auto e = shortest.find('e');
    if (e == std::string::npos)
        return shortest;
    std::string mantissa = shortest.substr(0, e);
    const int exponent = std::atoi(shortest.c_str() + e + 1);
    std::string sign;
    if (!mantissa.empty() && mantissa[0] == '-') {
        sign = "-";
        mantissa.erase(0, 1);
    }
    const auto dot = mantissa.find('.');
    const int whole = static_cast<int>(dot == std::string::npos ? mantissa.size() : dot);
    if (dot != std::string::npos)
        mantissa.erase(dot, 1);
    const int point = whole + exponent;  // digits before the decimal point
    const int digits = static_cast<int>(mantissa.size());
    if (point <= 0)
        return sign + "0." + std::string(static_cast<std::size_t>(-point), '0') + mantissa;
    if (point >= digits)
        return sign + mantissa + std::string(static_cast<std::size_t>(point - digits), '0');
    return sign + mantissa.substr(0, static_cast<std::size_t>(point)) + "." +
           mantissa.substr(static_cast<std::size_t>(point));
}

}  // namespace corvane
