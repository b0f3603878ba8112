#include "engine/platform/Device.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "engine/app/App.h"
#include "engine/core/Log.h"

extern char** environ;

namespace engine {

namespace {
struct State {
    std::optional<NetworkReachability> reachability;
    std::string lastUrl;
    std::function<void(const std::string&)> opener;
};
State& S() {
    static State s;
    return s;
}

void LaunchBrowser(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ) != 0)
        Log::Warn("cannot open {}: xdg-open is not available", url);
    posix_spawn_file_actions_destroy(&actions);
}
}  // namespace

int Device::SystemMemorySize() {
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0)
        return 0;
    return static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024));
}

NetworkReachability Device::InternetReachability() {
    if (S().reachability)
        return *S().reachability;
    // /proc/net/route lists a default route (destination 00000000) when a network is up.
    std::ifstream routes("/proc/net/route");
    std::string line;
    std::getline(routes, line);  // header
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string iface, destination;
        fields >> iface >> destination;
        if (destination == "00000000" && iface != "lo")
            return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}

void Device::OverrideInternetReachability(std::optional<NetworkReachability> value) {
    S().reachability = value;
}

bool Device::OpenUrl(const std::string& url) {
    static const std::regex kAllowed(
        R"(^(https?|market)://[A-Za-z0-9\-._~:/?#\[\]@!$&'()*+,;=%]+$)");
    if (!std::regex_match(url, kAllowed)) {
        Log::Warn("refused to open \"{}\": only http, https and market addresses are opened", url);
        return false;
    }
    S().lastUrl = url;
    if (S().opener) {
        S().opener(url);
    } else if (App::Current() && App::Current()->Config().headless) {
        Log::Info("headless run: not opening {}", url);
    } else {
        LaunchBrowser(url);
    }
    return true;
}

const std::string& Device::LastOpenedUrl() {
    return S().lastUrl;
}

void Device::SetUrlOpener(std::function<void(const std::string&)> opener) {
    S().opener = std::move(opener);
}

void Device::Reset() {
    S() = State{};
}

}  // namespace engine
