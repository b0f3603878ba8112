#include "engine/core/AppIdentity.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

namespace {
AppIdentity& Installed() {
    static AppIdentity identity;
    return identity;
}
}  // namespace

std::filesystem::path AppIdentity::FontDir() const {
    if (!fontDirVariable.empty())
        if (const char* dir = std::getenv(fontDirVariable.c_str()); dir && *dir)
            return dir;
    return fontDir;
}

const AppIdentity& AppIdentity::Current() {
    return Installed();
}

void AppIdentity::Install(AppIdentity identity) {
    Installed() = std::move(identity);
    Log::SetName(Installed().logName);
}

}  // namespace engine
