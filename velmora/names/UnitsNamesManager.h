#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace velmora {

class UnitsNamesContainer;

// Hands out bot names for one level scene: the container's list, shuffled anew when the
// scene is created, each name once.
class UnitsNamesManager : public engine::Component {
  public:
    // Configured; the shipped container when left empty.
    const UnitsNamesContainer* unitsNamesContainer = nullptr;

    void Awake() override;

    // The next bot name. Past the end of the list the names come round again rather
    // than reading past it; with no list at all the name is empty.
    static std::string GetUnitName();

    // Class-level state, for tests.
    static const std::vector<std::string>& Names() { return names; }
    static int CurrentNameIndex() { return currentNameIndex; }

  private:
    static std::vector<std::string> names;
    static int currentNameIndex;
};

}  // namespace velmora
