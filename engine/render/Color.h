#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

namespace engine {

// Linear RGBA, each channel 0..1; alpha 1 is opaque.
using Color = glm::vec4;

// 0xRRGGBB, as designers write colours.
constexpr Color Rgb(std::uint32_t hex, float alpha = 1.0f) {
    return Color(static_cast<float>((hex >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(hex & 0xFF) / 255.0f, alpha);
}

}  // namespace engine
