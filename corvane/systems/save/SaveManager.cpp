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
#include "corvane/utilities/JsonText.h"
#include "engine/app/App.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/platform/Platform.h"

namespace corvane {

namespace {

// A file numbered above this is refused, while an equal or lower number is read.
constexpr int kVersion = 1;

std::string& Format() {
    static std::string name = "corvane-save";
    return name;
}

std::string& FormatDescribed() {
    static std::string described = "corvane save";
    return described;
}

// The current app's save directory, or null when the store is memory-only.
const std::filesystem::path* CurrentDir() {
    const engine::App* app = engine::App::Current();
    if (!app || app->Config().saveDir.empty())
        return nullptr;
    return &app->Config().saveDir;
}

std::filesystem::path CurrentFile() {
    const auto* dir = CurrentDir();
    return dir ? *dir / SaveManager::FileName : std::filesystem::path();
}

// The document is written by hand into a kept buffer, byte for byte as nlohmann's
// dump(2) writes it, so a save makes no allocation once the buffer has grown.
void AppendIndent(std::string& out, int depth) {
    // Two spaces per level: entry names sit at depth 2, four spaces in, and their type and value
    // at depth 3, six in.
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

void AppendEntry(std::string& out, const SaveManager::Value& v) {
    std::visit(
        [&out](const auto& x) {
            using X = std::decay_t<decltype(x)>;
            // FromJson matches on these same names, so renaming one turns existing entries into
            // load errors.
            const char* type = std::is_same_v<X, bool>           ? "bool"
                               : std::is_same_v<X, std::int32_t> ? "int"
                               : std::is_same_v<X, float>        ? "float"
                               : std::is_same_v<X, double>       ? "double"
                                                                 : "text";
            out += "{\n";
            AppendIndent(out, 3);
            out += "\"type\": ";
            json_text::AppendString(out, type);
            out += ",\n";
            AppendIndent(out, 3);
            out += "\"value\": ";
            if constexpr (std::is_same_v<X, bool>) {
                out += x ? "true" : "false";
            } else if constexpr (std::is_same_v<X, std::int32_t>) {
                json_text::AppendNumber(out, std::int64_t{x});
            } else if constexpr (std::is_floating_point_v<X>) {
                // JSON has no NaN or infinity; they are kept as text.
                if (!std::isfinite(x))
                    json_text::AppendString(out, std::isnan(x) ? "nan" : x > 0 ? "inf" : "-inf");
                else
                    json_text::AppendNumber(out, static_cast<double>(x));
            } else {
                json_text::AppendString(out, x);
            }
            out += '\n';
            AppendIndent(out, 2);
            out += '}';
        },
        v);
}

// Returns false when some text is not valid UTF-8, which JSON cannot hold.
bool WriteDocument(std::string& out,
                   const std::map<std::string, SaveManager::Value, std::less<>>& entries) {
    out.clear();
    out += "{\n";
    AppendIndent(out, 1);
    out += "\"entries\": ";
    if (entries.empty()) {
        out += "{}";
    } else {
        out += "{\n";
        bool first = true;
        for (const auto& [key, value] : entries) {
            if (!engine::IsValidUtf8(key))
                return false;
            if (const auto* text = std::get_if<std::string>(&value);
                text && !engine::IsValidUtf8(*text))
                return false;
            if (!first)
                out += ",\n";
            first = false;
            AppendIndent(out, 2);
            json_text::AppendString(out, key);
            out += ": ";
            AppendEntry(out, value);
        }
        out += '\n';
        AppendIndent(out, 1);
        out += '}';
    }
    out += ",\n";
    AppendIndent(out, 1);
    out += "\"format\": ";
    json_text::AppendString(out, Format());
    out += ",\n";
    AppendIndent(out, 1);
    out += "\"version\": ";
    json_text::AppendNumber(out, std::int64_t{kVersion});
    out += "\n}\n";
    return true;
}

// Throws std::runtime_error naming the problem.
SaveManager::Value FromJson(const std::string& key, const nlohmann::json& j) {
    if (!j.is_object() || !j.contains("type") || !j.contains("value") || !j["type"].is_string())
        throw std::runtime_error("entry \"" + key + "\" has no type and value");
    const std::string type = j["type"];
    const auto& v = j["value"];
    if (type == "bool" && v.is_boolean())
        return v.get<bool>();
    if (type == "int")
        if (const auto i = engine::IntValue(v))
            return std::int32_t{*i};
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

// The file a save path stands for: a symlinked save is written through to its target, so
// the link keeps pointing at what is updated. The target need not exist yet.
std::filesystem::path Resolved(const std::filesystem::path& file) {
    std::filesystem::path p = file;
    std::error_code ec;
    // A relative target counts from the link's own folder: /a/s.json linking to ../b/t.json gives
    // /a/../b/t.json. The cap of 40 hops ends the loop when links point at each other.
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(p, ec); ++hops) {
        const auto target = std::filesystem::read_symlink(p, ec);
        if (ec)
            break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p;
}

// Keeps an unreadable file under a name of its own so nothing the player had is lost.
void KeepAside(const std::filesystem::path& file, const std::string& why) {
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    std::filesystem::path aside;
    // A second file set aside within the same second gets a number: save.corrupt-1700000000.json,
    // then save.corrupt-1700000000-1.json.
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

void SaveManager::SetFormatName(std::string name, std::string described) {
    Format() = std::move(name);
    FormatDescribed() = std::move(described);
}

const std::string& SaveManager::FormatName() {
    return Format();
}

SaveManager::State& SaveManager::S() {
    static State state;
    return state;
}

SaveManager::State& SaveManager::Loaded() {
    State& s = S();
    const auto* dir = CurrentDir();
    // A new app is a restart: what the file holds now is what counts.
    const bool newApp = AppScope::IsNewApp(&s);
    const bool sameFile = dir ? !s.file.empty() && s.dir.native() == dir->native() : s.file.empty();
    if (newApp || !s.loaded || !sameFile) {
        // What a batch held back belongs to the file it came from.
        if (s.held) {
            WriteFile(s);
            s.held = false;
        }
        s.entries.clear();
        s.dir = dir ? *dir : std::filesystem::path();
        s.file = dir ? *dir / FileName : std::filesystem::path();
        s.loaded = true;
        ReadFile(s);
        // Room for what was read and a few dozen new keys, so saves seldom enlarge it.
        s.text.reserve(128 * s.entries.size() + 4096);
        MakeSpares(s);
    }
    return s;
}

// Builds map nodes ahead of need. A node handle can only be taken out of a map, so each is
// emplaced into a scratch one and extracted, then given room for its key. Put uses them up on new
// names, and only a reload fills them again.
void SaveManager::MakeSpares(State& s) {
    constexpr std::size_t kSpares = 16;
    constexpr std::size_t kKeyRoom = 64;
    s.spares.reserve(kSpares);
    while (s.spares.size() < kSpares) {
        decltype(s.entries) scratch;
        auto node = scratch.extract(scratch.emplace().first);
        node.key().reserve(kKeyRoom);
        s.spares.push_back(std::move(node));
    }
}

void SaveManager::ReadFile(State& s) {
    if (s.file.empty())
        return;
    const auto file = Resolved(s.file);
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    // A link that leads back to itself holds nothing, but the player must hear of it as of
    // any save that cannot be read; the link itself is kept aside untouched.
    if (ec == std::errc::too_many_symbolic_link_levels || std::filesystem::is_symlink(file, ec)) {
        KeepAside(s.file, "its links lead round in a loop");
        return;
    }
    if (!std::filesystem::exists(status))
        return;
    // Reading a folder gives no bytes, which the parser would call a cut-off file.
    if (std::filesystem::is_directory(status)) {
        KeepAside(file, "it is a folder, not a file");
        return;
    }
    if (!std::filesystem::is_regular_file(status)) {
        KeepAside(file, "it is not a regular file");
        return;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        KeepAside(file, "it cannot be opened");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    try {
        const auto doc = nlohmann::json::parse(text.str());
        if (!doc.is_object() || doc.value("format", "") != Format() || !doc.contains("entries") ||
            !doc["entries"].is_object())
            throw std::runtime_error("it is not a " + FormatDescribed() + " file");
        // A version past the int range is a newer one too, not a small one wrapped round.
        const auto version =
            doc.contains("version") ? engine::Int64Value(doc["version"]) : std::nullopt;
        if (!version || *version < 1 || *version > kVersion)
            throw std::runtime_error("its version is unknown");
        std::map<std::string, Value, std::less<>> entries;
        for (const auto& [key, value] : doc["entries"].items())
            entries.emplace(key, FromJson(key, value));
        s.entries = std::move(entries);
    } catch (const std::exception& e) {
        std::string why = e.what();
        if (auto p = why.find("] "); p != std::string::npos)
            why = why.substr(p + 2);
        KeepAside(file, why);
    }
}

void SaveManager::Changed(State& s) {
    if (s.batchDepth > 0)
        s.held = true;
    else
        WriteFile(s);
}

SaveManager::Batch::Batch() {
    ++S().batchDepth;
}

SaveManager::Batch::~Batch() {
    State& s = S();
    if (--s.batchDepth > 0 || !s.held)
        return;
    s.held = false;
    WriteFile(s);
}

void SaveManager::WriteFile(State& s) {
    if (s.file.empty())
        return;
    ++s.writes;
    int err = WriteDocument(s.text, s.entries) ? 0 : EINVAL;
    // Written next to the target, so the rename stays within one file system. A plain
    // file (the usual case) is written without building any path.
    std::error_code ec;
    std::filesystem::path resolved;
    const std::filesystem::path* file = &s.file;
    if (std::filesystem::is_symlink(s.file, ec)) {
        resolved = Resolved(s.file);
        file = &resolved;
        // Still a link: a loop that could not be set aside. Writing over one of its links
        // would break someone else's link and still not make a save the next run can read.
        if (std::filesystem::is_symlink(resolved, ec))
            err = ELOOP;
    }
    s.temp.assign(file->native());
    s.temp += ".tmp";
    const auto openTemp = [&s] {
        return ::open(s.temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    };
    int fd = err ? -1 : openTemp();
    if (fd < 0 && !err && errno == ENOENT) {
        // The save folder is made on the first write that needs it.
        std::filesystem::create_directories(file->parent_path(), ec);
        fd = openTemp();
    }
    bool ok = fd >= 0;
    std::size_t written = 0;
    while (ok && written < s.text.size()) {
        const ssize_t n = ::write(fd, s.text.data() + written, s.text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            written += static_cast<std::size_t>(n);
    }
    if (!ok && !err)
        err = errno;
    if (fd >= 0) {
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
    }
    if (ok) {
        ok = ::rename(s.temp.c_str(), file->c_str()) == 0;
        if (!ok)
            err = errno;
    }
    if (ok) {
        s.writeFailed = false;
        engine::platform::FlushStorage();
        return;
    }
    if (fd >= 0)
        ::unlink(s.temp.c_str());
    // One line per run of failures, not one per save.
    if (!s.writeFailed) {
        s.writeFailed = true;
        engine::Log::Error("Cannot write the save file {}: {}", s.file.string(),
                           std::strerror(err ? err : EIO));
    }
}

void SaveManager::Put(std::string_view identifier, Value value) {
    State& s = Loaded();
    // The file is JSON, which holds only valid UTF-8: one bad name must not stop every
    // later save.
    if (auto* text = std::get_if<std::string>(&value); text && !engine::IsValidUtf8(*text))
        *text = engine::ValidUtf8(*text);
    const bool valid = engine::IsValidUtf8(identifier);
    const std::string repaired = valid ? std::string() : engine::ValidUtf8(identifier);
    const std::string_view key = valid ? identifier : std::string_view(repaired);
    if (auto it = s.entries.find(key); it != s.entries.end()) {
        it->second = std::move(value);
    } else if (!s.spares.empty()) {
        auto node = std::move(s.spares.back());
        s.spares.pop_back();
        node.key().assign(key);
        node.mapped() = std::move(value);
        s.entries.insert(std::move(node));
    } else {
        s.entries.emplace(key, std::move(value));
    }
    Changed(s);
}

// The pointer leads into the map. Adding other entries leaves it valid, but deleting this one, a
// reload or Reset ends it, and a Put under the same name changes the value behind it.
const SaveManager::Value* SaveManager::Find(std::string_view identifier) {
    State& s = Loaded();
    auto it = engine::IsValidUtf8(identifier) ? s.entries.find(identifier)
                                              : s.entries.find(engine::ValidUtf8(identifier));
    return it == s.entries.end() ? nullptr : &it->second;
}

void SaveManager::Delete(const std::string& identifier) {
    State& s = Loaded();
    if (s.entries.erase(engine::ValidUtf8(identifier)) > 0)
        Changed(s);
}

void SaveManager::DeleteAll() {
    State& s = Loaded();
    s.entries.clear();
    s.held = false;  // nothing is left to write: the file goes
    if (!s.file.empty()) {
        std::error_code ec;
        std::filesystem::remove(Resolved(s.file), ec);
    }
}

bool SaveManager::Exists(std::string_view identifier) {
    return Find(identifier) != nullptr;
}

std::vector<std::string> SaveManager::Keys() {
    std::vector<std::string> keys;
    for (const auto& [key, value] : Loaded().entries)
        keys.push_back(key);
    return keys;
}

std::filesystem::path SaveManager::FilePath() {
    // Worked out from the app's config without loading anything; empty when the store is
    // memory-only.
    return CurrentFile();
}

void SaveManager::Reset() {
    // An open batch still ends as it began.
    const int depth = S().batchDepth;
    S() = State{};
    S().batchDepth = depth;
}

}  // namespace corvane
