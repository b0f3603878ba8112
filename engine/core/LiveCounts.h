#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace engine {

// What is alive right now: live listeners on each named listener source (class-level
// notifications, the bus, the scene events; see ListenerCensus), and the nodes and
// components of the loaded and the persistent scene. A level loop that leaks shows here
// as counts that grow from level to level.
struct LiveCounts {
    std::map<std::string, std::size_t> listeners;
    std::size_t nodes = 0;
    std::size_t components = 0;

    std::size_t TotalListeners() const;
    static LiveCounts Now();
};

}  // namespace engine
