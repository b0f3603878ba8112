#include "engine/core/JsonReader.h"

#include <cmath>
#include <limits>

namespace engine {

// Gives, for example, 'a.json: field "size": is missing'. An empty field, as for a bad top-level
// value, drops the middle part: 'a.json: must be an object'.
DataError::DataError(const std::string& file, const std::string& field, const std::string& problem)
    : std::runtime_error(file + (field.empty() ? "" : ": field \"" + field + "\"") + ": " +
                         problem),
      file_(file),
      field_(field) {}

std::optional<std::int64_t> Int64Value(const nlohmann::json& v) {
    if (v.is_number_unsigned()) {
        // Above the signed range the parser keeps the number unsigned.
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (v.is_number_integer())
        return v.get<std::int64_t>();
    return std::nullopt;
}

std::optional<int> IntValue(const nlohmann::json& v) {
    const auto i = Int64Value(v);
    if (!i || *i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*i);
}

JsonReader::JsonReader(const nlohmann::json& json, std::string file, std::string path)
    : json_(json), file_(std::move(file)), path_(std::move(path)) {
    // Checked once here so that the getters can look up keys without asking again whether the
    // value is an object.
    if (!json_.is_object())
        throw DataError(file_, path_, "must be an object");
}

// With path "items[2]" and key "size" this gives "items[2].size"; at the top level it is the key
// alone.
std::string JsonReader::PathOf(const std::string& key) const {
    return path_.empty() ? key : path_ + "." + key;
}

void JsonReader::Fail(const std::string& key, const std::string& problem) const {
    throw DataError(file_, PathOf(key), problem);
}

void JsonReader::OnlyKeys(const std::function<bool(const std::string&)>& known) const {
    if (!json_.is_object())
        return;
    for (const auto& item : json_.items())
        if (!known(item.key()))
            Fail(item.key(), "is not a known field here");
}

void JsonReader::OnlyKeys(std::initializer_list<const char*> allowed) const {
    OnlyKeys([&](const std::string& key) {
        for (const char* a : allowed)
            if (key == a)
                return true;
        return false;
    });
}

// An explicit null counts as absent, so it takes the fallback in optional reads and fails as
// missing in required ones.
bool JsonReader::Has(const std::string& key) const {
    return json_.contains(key) && !json_.at(key).is_null();
}

// The reference points into the caller's JSON, not into this reader.
const nlohmann::json& JsonReader::Field(const std::string& key) const {
    if (!Has(key))
        Fail(key, "is missing");
    return json_.at(key);
}

double JsonReader::Double(const std::string& key) const {
    const auto& v = Field(key);
    if (!v.is_number())
        Fail(key, "must be a number");
    const double d = v.get<double>();
    if (!std::isfinite(d))
        Fail(key, "must be a finite number");
    return d;
}
// The range is checked while the value is still a double: 1e39 is finite there but does not fit a
// float. Tiny values may still round to zero.
float JsonReader::Float(const std::string& key) const {
    const double d = Double(key);
    if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        Fail(key, "is out of range");
    return static_cast<float>(d);
}
// The fallback covers an absent key only. A value that is present but of the wrong type or out of
// range still throws.
float JsonReader::Float(const std::string& key, float fallback) const {
    return Has(key) ? Float(key) : fallback;
}
float JsonReader::FloatIn(const std::string& key, float min, float max) const {
    const float f = Float(key);
    if (f < min || f > max)
        Fail(key, "must be between " + std::to_string(min) + " and " + std::to_string(max));
    return f;
}

int JsonReader::Int(const std::string& key) const {
    const auto& v = Field(key);
    if (!v.is_number_integer())
        Fail(key, "must be a whole number");
    const auto i = IntValue(v);
    if (!i)
        Fail(key, "is out of range");
    return *i;
}
int JsonReader::Int(const std::string& key, int fallback) const {
    return Has(key) ? Int(key) : fallback;
}
int JsonReader::IntIn(const std::string& key, int min, int max) const {
    const int i = Int(key);
    if (i < min || i > max)
        Fail(key, "must be between " + std::to_string(min) + " and " + std::to_string(max));
    return i;
}

bool JsonReader::Bool(const std::string& key) const {
    const auto& v = Field(key);
    if (!v.is_boolean())
        Fail(key, "must be true or false");
    return v.get<bool>();
}
bool JsonReader::Bool(const std::string& key, bool fallback) const {
    return Has(key) ? Bool(key) : fallback;
}

std::string JsonReader::String(const std::string& key) const {
    const auto& v = Field(key);
    if (!v.is_string())
        Fail(key, "must be a text");
    return v.get<std::string>();
}
std::string JsonReader::String(const std::string& key, const std::string& fallback) const {
    return Has(key) ? String(key) : fallback;
}

namespace {
// Writes N floats in a row from out, so the vector getters pass the address of x and rely on the
// components lying next to each other. On failure it throws with out partly filled, but those
// getters then never return their vector.
template <int N>
void ReadNumbers(const JsonReader& r, const std::string& key, const nlohmann::json& v, float* out) {
    if (!v.is_array() || v.size() != N)
        r.Fail(key, "must be a list of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) {
        if (!v[static_cast<std::size_t>(i)].is_number())
            r.Fail(key, "must be a list of " + std::to_string(N) + " numbers");
        out[i] = v[static_cast<std::size_t>(i)].get<float>();
        // A number too large for a float ends up as infinity with IEEE conversion, so the test is
        // made on the converted value.
        if (!std::isfinite(out[i]))
            r.Fail(key, "must hold finite numbers");
    }
}
}  // namespace

glm::vec2 JsonReader::Vec2(const std::string& key) const {
    glm::vec2 v;
    ReadNumbers<2>(*this, key, Field(key), &v.x);
    return v;
}
glm::vec3 JsonReader::Vec3(const std::string& key) const {
    glm::vec3 v;
    ReadNumbers<3>(*this, key, Field(key), &v.x);
    return v;
}
glm::vec3 JsonReader::Vec3(const std::string& key, const glm::vec3& fallback) const {
    return Has(key) ? Vec3(key) : fallback;
}
glm::vec4 JsonReader::Vec4(const std::string& key) const {
    glm::vec4 v;
    ReadNumbers<4>(*this, key, Field(key), &v.x);
    return v;
}

// The child refers to the nested value inside the same document, so that document must outlive it
// too.
JsonReader JsonReader::Object(const std::string& key) const {
    const auto& v = Field(key);
    if (!v.is_object())
        Fail(key, "must be an object");
    return JsonReader(v, file_, PathOf(key));
}

// An empty list gives an empty vector. The second entry of "items" gets the path "items[1]", and
// that becomes the prefix for errors in its own fields.
std::vector<JsonReader> JsonReader::Array(const std::string& key) const {
    const auto& v = Field(key);
    if (!v.is_array())
        Fail(key, "must be a list");
    std::vector<JsonReader> out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string p = PathOf(key) + "[" + std::to_string(i) + "]";
        if (!v[i].is_object())
            throw DataError(file_, p, "must be an object");
        out.emplace_back(v[i], file_, p);
    }
    return out;
}

// Accepts a list of any length, including none. One bad entry fails the whole read, and the error
// names the list, not the entry.
std::vector<float> JsonReader::FloatArray(const std::string& key) const {
    const auto& v = Field(key);
    if (!v.is_array())
        Fail(key, "must be a list of numbers");
    std::vector<float> out;
    for (const auto& e : v) {
        if (!e.is_number())
            Fail(key, "must be a list of numbers");
        out.push_back(e.get<float>());
        if (!std::isfinite(out.back()))
            Fail(key, "must hold finite numbers");
    }
    return out;
}

std::vector<int> JsonReader::IntArray(const std::string& key) const {
    const auto& v = Field(key);
    if (!v.is_array())
        Fail(key, "must be a list of whole numbers");
    std::vector<int> out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string item = key + "[" + std::to_string(i) + "]";
        if (!v[i].is_number_integer())
            Fail(item, "must be a whole number");
        const auto n = IntValue(v[i]);
        if (!n)
            Fail(item, "is out of range");
        out.push_back(*n);
    }
    return out;
}

// Entries are not converted: a number or null among the texts throws.
std::vector<std::string> JsonReader::StringArray(const std::string& key) const {
    const auto& v = Field(key);
    if (!v.is_array())
        Fail(key, "must be a list of texts");
    std::vector<std::string> out;
    for (const auto& e : v) {
        if (!e.is_string())
            Fail(key, "must be a list of texts");
        out.push_back(e.get<std::string>());
    }
    return out;
}

}  // namespace engine
