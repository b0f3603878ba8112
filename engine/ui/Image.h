#pragma once

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageFill { Simple, Horizontal, Vertical };

class Image : public Graphic {
  public:
    std::shared_ptr<Texture> texture;  // none: plain colour
    ImageFill fill = ImageFill::Simple;
    float fillAmount = 1.0f;  // share shown from the left / bottom when filled
};

}  // namespace engine
