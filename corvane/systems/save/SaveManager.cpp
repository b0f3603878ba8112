#include "corvane/systems/save/SaveManager.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "corvane/core/AppScope.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"

namespace corvane {

namespace {

constexpr const char* kFormat = "velmora-save";
constexpr int kVersion = 1;

std::filesystem::path CurrentFile() {
    const engine::App* app = engine::App::Current();
    if (!app || app->Config().saveDir.empty())
        return {};
    return app->Config().saveDir / SaveManager::FileName;
}

nlohmann::json ToJson(const SaveManager::Value& v) {
    return std::visit(
        [](const auto& x) -> nlohmann::json {
            using X = std::decay_t<decltype(x)>;
            const char* type = std::is_same_v<X, bool>           ? "bool"
                               : std::is_same_v<X, std::int32_t> ? "int"
                               : std::is_same_v<X, float>        ? "float"
                               : std::is_same_v<X, double>       ? "double"
                                                                 : "text";
            if constexpr (std::is_floating_point_v<X>) {
                // JSON has no NaN or infinity; they are kept as text.
                if (!std::isfinite(x))
                    return {{"type", type},
                            {"value", std::isnan(x) ? "nan"
                                      : x > 0       ? "inf"
                                                    : "-inf"}};
            }
            return {{"type", type}, {"value", x}};
        },
        v);
}

// Throws std::runtime_error naming the problem.
SaveManager::Value FromJson(const std::string& key, const nlohmann::json& j) {
    if (!j.is_object() || !j.contains("type") || !j.contains("value") || !j["type"].is_string())
        throw std::runtime_error("entry \"" + key + "\" has no type and value");
    const std::string type = j["type"];
    const auto& v = j["value"];
    if (type == "bool" && v.is_boolean())
        return v.get<bool>();
    if (type == "int" && v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i >= INT32_MIN && i <= INT32_MAX)
            return static_cast<std::int32_t>(i);
    }
    if ((type == "float" || type == "double") && v.is_string()) {
        const std::string t = v.get<std::string>();
        double d = 0.0;
        if (t == "nan")
            d = std::numeric_limits<double>::quiet_NaN();
        else if (t == "inf")
            d = std::numeric_limits<double>::infinity();
        else if (t == "-inf")
            d = -std::numeric_limits<double>::infinity();
        else
            throw std::runtime_error("entry \"" + key + "\" holds no valid " + type + " value");
        if (type == "float")
            return static_cast<float>(d);
        return d;
    }
    if (type == "float" && v.is_number())
        return v.get<float>();
    if (type == "double" && v.is_number())
        return v.get<double>();
    if (type == "text" && v.is_string())
        return v.get<std::string>();
    throw std::runtime_error("entry \"" + key + "\" holds no valid " + type + " value");
}

// Keeps an unreadable file under a name of its own so nothing the player had is lost.
void KeepAside(const std::filesystem::path& file, const std::string& why) {
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    std::filesystem::path aside;
    for (int n = 0;; ++n) {
        aside = file;
        aside.replace_filename(file.stem().string() + ".corrupt-" + std::to_string(stamp) +
                               (n ? "-" + std::to_string(n) : "") + file.extension().string());
        if (!std::filesystem::exists(aside))
            break;
    }
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec)
        engine::Log::Error(
            "Save file {} cannot be read ({}) nor moved aside ({}); starting from "
            "defaults",
            file.string(), why, ec.message());
    else
        engine::Log::Error(
            "Save file {} cannot be read ({}); kept it as {} and started from "
            "defaults",
            file.string(), why, aside.string());
}

}  // namespace

SaveManager::State& SaveManager::S() {
    static State state;
    return state;
}

SaveManager::State& SaveManager::Loaded() {
    State& s = S();
    const auto file = CurrentFile();
    // A new app is a restart: what the file holds now is what counts.
    const bool newApp = AppScope::IsNewApp(&s);
    if (newApp || !s.loaded || s.file != file) {
        s.entries.clear();
        s.file = file;
        s.loaded = true;
        ReadFile(s);
    }
    return s;
}

void SaveManager::ReadFile(State& s) {
    if (s.file.empty())
        return;
    std::error_code ec;
    if (!std::filesystem::exists(s.file, ec))
        return;
    std::ifstream in(s.file, std::ios::binary);
    if (!in) {
        KeepAside(s.file, "it cannot be opened");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    try {
        const auto doc = nlohmann::json::parse(text.str());
        if (!doc.is_object() || doc.value("format", "") != kFormat || !doc.contains("entries") ||
            !doc["entries"].is_object())
            throw std::runtime_error("it is not a velmora save file");
        if (!doc.contains("version") || !doc["version"].is_number_integer() ||
            doc["version"].get<int>() > kVersion)
            throw std::runtime_error("its version is unknown");
        std::map<std::string, Value> entries;
        for (const auto& [key, value] : doc["entries"].items())
            entries.emplace(key, FromJson(key, value));
        s.entries = std::move(entries);
    } catch (const std::exception& e) {
        std::string why = e.what();
        if (auto p = why.find("] "); p != std::string::npos)
            why = why.substr(p + 2);
        KeepAside(s.file, why);
    }
}

void SaveManager::WriteFile(State& s) {
    if (s.file.empty())
        return;
    nlohmann::json entries = nlohmann::json::object();
    for (const auto& [key, value] : s.entries)
        entries[key] = ToJson(value);
    const std::string text =
        nlohmann::json{{"format", kFormat}, {"version", kVersion}, {"entries", entries}}.dump(2) +
        "\n";

    std::error_code ec;
    std::filesystem::create_directories(s.file.parent_path(), ec);
    const auto temp = std::filesystem::path(s.file.string() + ".tmp");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    std::size_t written = 0;
    while (ok && written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            written += static_cast<std::size_t>(n);
    }
    const int err = ok ? 0 : errno;
    if (fd >= 0) {
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
    }
    if (ok) {
        std::filesystem::rename(temp, s.file, ec);
        ok = !ec;
    }
    if (ok) {
        s.writeFailed = false;
        return;
    }
    std::filesystem::remove(temp, ec);
    // One line per run of failures, not one per save.
    if (!s.writeFailed) {
        s.writeFailed = true;
        engine::Log::Error("Cannot write the save file {}: {}", s.file.string(),
                           std::strerror(err ? err : EIO));
    }
}

void SaveManager::Put(const std::string& identifier, Value value) {
    State& s = Loaded();
    s.entries[identifier] = std::move(value);
    WriteFile(s);
}

const SaveManager::Value* SaveManager::Find(const std::string& identifier) {
    State& s = Loaded();
    auto it = s.entries.find(identifier);
    return it == s.entries.end() ? nullptr : &it->second;
}

void SaveManager::Delete(const std::string& identifier) {
    State& s = Loaded();
    if (s.entries.erase(identifier) > 0)
        WriteFile(s);
}

void SaveManager::DeleteAll() {
    State& s = Loaded();
    s.entries.clear();
    if (!s.file.empty()) {
        std::error_code ec;
        std::filesystem::remove(s.file, ec);
    }
}

bool SaveManager::Exists(const std::string& identifier) {
    return Find(identifier) != nullptr;
}

std::filesystem::path SaveManager::FilePath() {
    return CurrentFile();
}

void SaveManager::Reset() {
    S() = State{};
}

}  // namespace corvane
