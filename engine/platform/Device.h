#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };
enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

// What the game may ask of the machine it runs on. The display side (frame rate, vertical
// sync, quality, screen sleep) lives in DisplaySettings.
class Device {
  public:
    static RuntimePlatform Platform() { return RuntimePlatform::LinuxPlayer; }
    static int SystemMemorySize();  // megabytes
    // A default network route counts as reachable; nothing is sent to find out.
    static NetworkReachability InternetReachability();
    static void OverrideInternetReachability(std::optional<NetworkReachability> value);

    // Opens a web or store page in the desktop's browser. Only http, https and market
    // addresses are accepted, and the address is passed as one argument, never through a
    // shell. Headless runs open nothing. Returns false for a refused address.
    static bool OpenUrl(const std::string& url);
    static const std::string& LastOpenedUrl();
    // Tests replace the launcher; null restores the browser.
    static void SetUrlOpener(std::function<void(const std::string&)> opener);

    static void Reset();
};

}  // namespace engine
