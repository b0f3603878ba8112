#pragma once

#include <string>
#include <vector>

namespace velmora {

// The designers' list of bot names, a configuration asset.
class UnitsNamesContainer {
  public:
    static constexpr const char* kResourcePath = "UnitsNamesContainer";

    UnitsNamesContainer() = default;
    explicit UnitsNamesContainer(std::vector<std::string> names) : names_(std::move(names)) {}

    // Reads assets/Resources/<resourcePath>.json: { "names": [ "…", … ] }. A missing file,
    // an empty list or a blank name throws engine::DataError naming file and field.
    static UnitsNamesContainer Load(const std::string& resourcePath = kResourcePath);
    // The shipped container, loaded once.
    static const UnitsNamesContainer& Default();

    const std::vector<std::string>& GetUnitsNames() const { return names_; }

  private:
    std::vector<std::string> names_;
};

}  // namespace velmora
