#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// A shared library opened on first use instead of at process start. The window, GL
// context and sound device libraries pull in dozens more (X11, Wayland, PulseAudio and
// their codecs); a headless run that never opens a window or a device loads none of them.
// The engine calls these libraries through import stubs that resolve each function here
// on its first call.
class LazyLibrary {
  public:
    // sonames are tried in order; the first that opens is kept.
    LazyLibrary(std::string what, std::vector<std::string> sonames);

    // Opens the library once; false and a message naming it when it cannot be had.
    bool Load(std::string& error);
    // Whether it is in the process, opened here or by anyone else (a test that links it);
    // never loads it.
    bool Loaded();
    // The function `name`, loading the library if need be. A stub only runs after the
    // code that owns the library has loaded it, so a missing one is a broken install:
    // it says which library and function, and aborts.
    void* Symbol(const char* name);

  private:
    std::string what_;
    std::vector<std::string> sonames_;
    std::once_flag once_;
    void* handle_ = nullptr;
    std::atomic<bool> loaded_{false};
    std::string error_;
};

// SDL 2 (window, GL context, events) and OpenAL (sound device).
LazyLibrary& SdlLibrary();
LazyLibrary& OpenAlLibrary();

}  // namespace engine
