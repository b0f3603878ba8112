#pragma once

#include <algorithm>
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
    static void Remove(T* item) { std::erase(items(), item); }

  private:
    static std::vector<T*>& items() {
        static std::vector<T*> v;
        return v;
    }
};

}  // namespace engine
