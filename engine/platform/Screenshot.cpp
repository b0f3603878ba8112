#include "engine/platform/Screenshot.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>

#include <SDL.h>
#include <stb_image_write.h>
#include "engine/platform/Gl.h"

#include "engine/platform/Platform.h"

namespace engine {

bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string* error) {
    // Four bytes per pixel, multiplied as size_t so that a large picture does not overflow int. A
    // longer buffer is accepted and its tail ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        if (error)
            *error = "no picture to write";
        return false;
    }
    // The flip setting is global to stb_image_write, so it is set before each write and not
    // assumed.
    stbi_flip_vertically_on_write(0);
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        if (error) {
            // The writer reports only that it failed, so a missing folder is looked for afterwards
            // to give a more useful reason.
            const auto parent = std::filesystem::path(path).parent_path();
            *error = (!parent.empty() && !std::filesystem::is_directory(parent))
                         ? "the folder " + parent.string() + " does not exist"
                         : std::string("cannot write the file");
        }
        return false;
    }
    return true;
}

bool ReadScreen(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    // No window was ever opened when SDL is not even loaded.
    if (!platform::WindowLibraryLoaded() || !SDL_WasInit(SDL_INIT_VIDEO) ||
        !SDL_GL_GetCurrentContext())
        return false;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    width = viewport[2];
    height = viewport[3];
    if (width <= 0 || height <= 0)
        return false;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
    return true;
}

std::string ScreenshotFile(const std::string& path, double at, bool several) {
    if (!several)
        return path;
    const std::filesystem::path p(path);
    // Default stream formatting drops trailing zeros, so 2.0 gives "shot-2.png".
    std::ostringstream time;
    time << at;
    return (p.parent_path() / (p.stem().string() + "-" + time.str() + p.extension().string()))
        .string();
}

}  // namespace engine
