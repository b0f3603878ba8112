/*
 * Reports facts about the host machine and opens web pages for the game. Memory comes from
 * sysconf, and reachability from the kernel's route table unless an override is set. OpenUrl
 * checks the address against a pattern, records it, then hands it to the installed opener, to the
 * log in a headless run, or to xdg-open. The override, the last address and the opener share one
 * state, which Reset clears.
 */
#include "engine/platform/Device.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <regex>
#include <utility>

#include "engine/app/App.h"
#include "engine/core/Log.h"

extern char** environ;

namespace engine {

namespace {
struct State {
    // Empty means that the route table decides.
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
    // Output of the launched program goes to /dev/null, so it does not mix with the game's own.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Searches PATH for the program and returns without waiting for it to finish. The error is the
    // return value, not errno.
    if (posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ) != 0)
        Log::Warn("cannot open {}: xdg-open is not available", url);
    posix_spawn_file_actions_destroy(&actions);
}
}  // namespace

int Device::SystemMemorySize() {
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0)
        return 0;
    // Worked out in 64 bits because the byte count outgrows an int: 4194304 pages of 4096 bytes
    // are 17179869184 bytes, which gives 16384.
    return static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024));
}

NetworkReachability Device::InternetReachability() {
    if (S().reachability)
        return *S().reachability;
    // /proc/net/route lists a default route (destination 00000000) when a network is up.
    // Read with a fixed buffer: the banner asks at every level and mid-race.
    const int fd = ::open("/proc/net/route", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return NetworkReachability::NotReachable;
    char chunk[4096];
    char line[256];  // the two fields looked at come first; the rest of a long line is dropped
    std::size_t length = 0;
    bool header = true;
    bool reachable = false;
    // Finishes the line gathered so far, which may have begun in an earlier chunk. The first line
    // holds the column titles and is skipped; a later one counts when its destination is all zeros
    // and its interface is not loopback.
    const auto endLine = [&] {
        line[length] = '\0';
        length = 0;
        if (std::exchange(header, false))
            return;
        char iface[64] = {}, destination[64] = {};
        if (std::sscanf(line, "%63s %63s", iface, destination) == 2 &&
            std::strcmp(destination, "00000000") == 0 && std::strcmp(iface, "lo") != 0)
            reachable = true;
    };
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A read interrupted by a signal is repeated; it is not the end of the file.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n && !reachable; ++i) {
            // At most 255 characters of a line are kept, which leaves room for the terminator
            // endLine writes.
            if (chunk[i] == '\n')
                endLine();
            else if (length + 1 < sizeof line)
                line[length++] = chunk[i];
        }
        if (reachable)
            break;
    }
    // A last line that has no newline is still examined.
    if (!reachable && length > 0)
        endLine();
    ::close(fd);
    return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                     : NetworkReachability::NotReachable;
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
    // Recorded before the branches below, so LastOpenedUrl also works with a replaced opener or in
    // a headless run.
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
