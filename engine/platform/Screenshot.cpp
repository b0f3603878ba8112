#include "engine/platform/Screenshot.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <stb_image_write.h>

namespace engine {

bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string* error) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        if (error)
            *error = "no picture to write";
        return false;
    }
    stbi_flip_vertically_on_write(0);
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        if (error) {
            const auto parent = std::filesystem::path(path).parent_path();
            *error = (!parent.empty() && !std::filesystem::is_directory(parent))
                         ? "the folder " + parent.string() + " does not exist"
                         : std::string("cannot write the file");
        }
        return false;
    }
    return true;
}

}  // namespace engine
