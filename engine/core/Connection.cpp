#include "engine/core/Connection.h"

#include <algorithm>

namespace engine {

namespace {
struct Enrolled {
    const char* name;
    const void* source;
    ListenerCensus::CountFn count;
};
// Made by the first source's constructor, so it outlives every source made after it.
std::vector<Enrolled>& Roll() {
    static std::vector<Enrolled> roll;
    return roll;
}
}  // namespace

void ListenerCensus::Enrol(const char* name, const void* source, CountFn count) {
    Roll().push_back({name, source, count});
}

void ListenerCensus::Leave(const void* source) {
    auto& roll = Roll();
    roll.erase(std::remove_if(roll.begin(), roll.end(),
                              [source](const Enrolled& e) { return e.source == source; }),
               roll.end());
}

std::map<std::string, std::size_t> ListenerCensus::Counts() {
    std::map<std::string, std::size_t> counts;
    for (const Enrolled& e : Roll())
        counts[e.name] += e.count(e.source);
    return counts;
}

}  // namespace engine
