#pragma once

#include <algorithm>
#include <iterator>
#include <vector>

namespace engine {

// The live (enabled) components of one kind, in the order they were enabled. Components
// add themselves in OnEnable and leave in OnDisable, so the list never holds freed ones.
template <class T>
class Registry {
  public:
    static const std::vector<T*>& Items() { return items(); }
    static void Add(T* item) {
        auto& v = items();
        if (std::find(v.begin(), v.end(), item) == v.end())
            v.push_back(item);
    }
    // From the back: scenes tear down their newest objects first, so the match is near the
    // end and a whole scene leaves without a scan of the list per component.
    static void Remove(T* item) {
        auto& v = items();
        const auto it = std::find(v.rbegin(), v.rend(), item);
        if (it != v.rend())
            v.erase(std::next(it).base());
    }

    // A member of each T: every T that exists is counted and the list keeps room for all of
    // them, so enabling one mid-game (an effect switched on) never grows it.
    class Room {
      public:
        Room() {
            auto& v = items();
            if (v.capacity() < ++made())
                v.reserve(std::max(made(), 2 * v.capacity()));
        }
        Room(const Room&) : Room() {}
        Room& operator=(const Room&) { return *this; }
        ~Room() { --made(); }
    };

  private:
    static std::size_t& made() {
        static std::size_t n = 0;
        return n;
    }
    static std::vector<T*>& items() {
        static std::vector<T*> v;
        return v;
    }
};

}  // namespace engine
