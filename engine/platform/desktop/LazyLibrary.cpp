#include "engine/platform/desktop/LazyLibrary.h"

#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>

#include "engine/core/AppIdentity.h"

namespace engine {

LazyLibrary::LazyLibrary(std::string what, std::vector<std::string> sonames)
    : what_(std::move(what)), sonames_(std::move(sonames)) {}

bool LazyLibrary::Load(std::string& error) {
    std::call_once(once_, [this] {
        for (const std::string& soname : sonames_) {
            handle_ = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle_) {
                loaded_ = true;
                return;
            }
            const char* why = dlerror();
            if (!error_.empty())
                error_ += "; ";
            error_ += why ? why : soname + " cannot be opened";
        }
        error_ = "the " + what_ + " library cannot be loaded: " + error_;
    });
    if (!handle_)
        error = error_;
    return handle_ != nullptr;
}

bool LazyLibrary::Loaded() {
    if (loaded_)
        return true;
    for (const std::string& soname : sonames_) {
        if (void* resident = dlopen(soname.c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
            dlclose(resident);
            std::string error;
            return Load(error);  // already there: this only takes a handle on it
        }
    }
    return false;
}

void* LazyLibrary::Symbol(const char* name) {
    std::string error;
    if (!Load(error)) {
        std::fprintf(stderr, "%s: %s (needed for %s)\n", AppIdentity::Current().binary.c_str(),
                     error.c_str(), name);
        std::abort();
    }
    void* p = dlsym(handle_, name);
    if (!p) {
        std::fprintf(stderr, "%s: the %s library %s has no function %s\n",
                     AppIdentity::Current().binary.c_str(), what_.c_str(), sonames_.front().c_str(),
                     name);
        std::abort();
    }
    return p;
}

}  // namespace engine
