#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

namespace engine {

// A bad data file: the message names the file and the field.
class DataError : public std::runtime_error {
  public:
    // The field may be empty when the problem concerns the top-level value.
    DataError(const std::string& file, const std::string& field, const std::string& problem);
    const std::string& File() const { return file_; }
    const std::string& Field() const { return field_; }

  private:
    std::string file_;
    std::string field_;
};

// A whole number within the int (or int64) range, or nothing: get<int> would wrap a larger
// one, so 4294967297 would read as 1. Every integer read from a file goes through these.
std::optional<std::int64_t> Int64Value(const nlohmann::json& v);
std::optional<int> IntValue(const nlohmann::json& v);

// Typed reads from a JSON object that report the file and the dotted field path.
class JsonReader {
  public:
    // Throws DataError if json is not an object. An empty path marks the top level.
    JsonReader(const nlohmann::json& json, std::string file, std::string path = "");

    bool Has(const std::string& key) const;
    const nlohmann::json& Raw() const { return json_; }
    const std::string& File() const { return file_; }
    std::string PathOf(const std::string& key) const;

    float Float(const std::string& key) const;
    float Float(const std::string& key, float fallback) const;
    // Numbers that must lie in [min, max].
    float FloatIn(const std::string& key, float min, float max) const;
    double Double(const std::string& key) const;
    int Int(const std::string& key) const;
    int Int(const std::string& key, int fallback) const;
    int IntIn(const std::string& key, int min, int max) const;
    bool Bool(const std::string& key) const;
    bool Bool(const std::string& key, bool fallback) const;
    std::string String(const std::string& key) const;
    std::string String(const std::string& key, const std::string& fallback) const;
    glm::vec2 Vec2(const std::string& key) const;
    glm::vec3 Vec3(const std::string& key) const;
    glm::vec3 Vec3(const std::string& key, const glm::vec3& fallback) const;
    glm::vec4 Vec4(const std::string& key) const;
    JsonReader Object(const std::string& key) const;
    std::vector<JsonReader> Array(const std::string& key) const;  // of objects
    std::vector<float> FloatArray(const std::string& key) const;
    // A list of whole numbers; a bad one is named by its place, as "key[2]".
    std::vector<int> IntArray(const std::string& key) const;
    std::vector<std::string> StringArray(const std::string& key) const;

    [[noreturn]] void Fail(const std::string& key, const std::string& problem) const;
    // Refuses the first key the object holds that is not among those allowed: a misspelt
    // optional key would otherwise be dropped without a word.
    void OnlyKeys(std::initializer_list<const char*> allowed) const;
    void OnlyKeys(const std::function<bool(const std::string&)>& known) const;

  private:
    const nlohmann::json& Field(const std::string& key) const;

    // A reference member also means a reader can be copied but not assigned.
    const nlohmann::json& json_;
    std::string file_;
    std::string path_;
};

}  // namespace engine
