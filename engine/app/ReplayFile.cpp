#include "engine/app/ReplayFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace engine {

namespace {

using Kind = InputSystem::ExternalEvent::Kind;

constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

void Fnv(std::uint64_t& h, const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        h ^= static_cast<unsigned char>(data[i]);
        h *= kFnvPrime;
    }
}

std::string Hex(std::uint64_t h) {
    return fmt::format("{:016x}", h);
}

std::string Checksum(const nlohmann::json& body) {
    const std::string text = body.dump();
    std::uint64_t h = kFnvOffset;
    Fnv(h, text.data(), text.size());
    return Hex(h);
}

struct KindName {
    Kind kind;
    const char* name;
};
constexpr KindName kKinds[] = {
    {Kind::Down, "down"},     {Kind::Move, "move"},        {Kind::Up, "up"},
    {Kind::Cancel, "cancel"}, {Kind::KeyDown, "key_down"}, {Kind::KeyUp, "key_up"},
    {Kind::Text, "text"},     {Kind::Screen, "screen"}};

const char* NameOf(Kind k) {
    for (const auto& [kind, name] : kKinds)
        if (kind == k)
            return name;
    return "?";
}

nlohmann::json ToJson(const ReplayFormat& format, const ReplayRecord& r,
                      const nlohmann::json& appFields) {
    nlohmann::json events = nlohmann::json::array();
    for (const ReplayRecord::Event& e : r.events) {
        nlohmann::json j = {{"frame", e.frame}, {"kind", NameOf(e.event.kind)}};
        switch (e.event.kind) {
            case Kind::KeyDown:
            case Kind::KeyUp:
                j["key"] = static_cast<int>(e.event.key);
                break;
            case Kind::Text:
                j["text"] = e.event.text;
                break;
            case Kind::Screen:
                j["x"] = e.event.position.x;
                j["y"] = e.event.position.y;
                break;
            case Kind::Cancel:
                j["finger"] = e.event.finger;
                break;
            default:
                j["finger"] = e.event.finger;
                j["x"] = e.event.position.x;
                j["y"] = e.event.position.y;
        }
        events.push_back(std::move(j));
    }
    nlohmann::json doc = {{"format", format.name},
                          {"format_version", format.version},
                          {"game_version", r.appVersion},
                          {"assets", r.assetsHash},
                          {"seed", r.seed},
                          {"steps", r.steps},
                          {"events", events}};
    if (r.startSave)
        doc["start_save"] = *r.startSave;
    for (const auto& [key, value] : appFields.items())
        doc[key] = value;
    return doc;
}

}  // namespace

std::string ReplayFile::AssetsHash(const std::filesystem::path& assetsDir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(assetsDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file())
            // The walk's paths start with assetsDir, so no file system look-up is needed.
            files.push_back(it->path().lexically_relative(assetsDir));
    std::sort(files.begin(), files.end());
    std::uint64_t h = kFnvOffset;
    for (const auto& f : files) {
        const std::string name = f.generic_string();
        Fnv(h, name.c_str(), name.size() + 1);
        std::ifstream in(assetsDir / f, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        const std::string bytes = content.str();
        Fnv(h, bytes.data(), bytes.size());
        Fnv(h, "", 1);
    }
    return Hex(h);
}

void ReplayFile::Write(const std::filesystem::path& file, const ReplayFormat& format,
                       const ReplayRecord& record, const nlohmann::json& appFields) {
    nlohmann::json doc = ToJson(format, record, appFields);
    doc["checksum"] = Checksum(doc);
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << doc.dump() << "\n";
        out.flush();
        if (!out)
            throw DataError(file.string(), "", "cannot write the replay there");
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw DataError(file.string(), "", "cannot write the replay there");
    }
}

std::string ReplayFile::CannotWrite(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        return "it is a folder";
    // Write puts the replay into file.tmp and renames it: that file must be possible.
    const std::string temp = file.string() + ".tmp";
    const bool existed = std::filesystem::exists(std::filesystem::symlink_status(temp, ec));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return std::strerror(errno);
    ::close(fd);
    if (!existed)
        ::unlink(temp.c_str());
    return {};
}

ReplayRecord ReplayFile::Read(const std::filesystem::path& path, const ReplayFormat& format,
                              const std::string& assetsHash, const AppFieldsReader& readAppFields) {
    const std::string file = path.string();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw DataError(file, "", "cannot read the replay file");
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        throw DataError(file, "", "the replay is damaged (it is not a whole replay file)");
    if (!doc.contains("format") || doc["format"] != format.name)
        throw DataError(file, "format", "this is not a " + format.appName + " replay");
    if (!doc.contains("checksum") || !doc["checksum"].is_string())
        throw DataError(file, "checksum", "the replay is damaged (no checksum)");
    const std::string stored = doc["checksum"].get<std::string>();
    doc.erase("checksum");
    if (Checksum(doc) != stored)
        throw DataError(file, "checksum",
                        "the replay is damaged (its checksum does not match its contents)");

    const JsonReader r(doc, file);
    if (r.Int("format_version") != format.version)
        r.Fail("format_version", fmt::format("replay format {} is not this game's ({})",
                                             r.Int("format_version"), format.version));
    ReplayRecord out;
    out.appVersion = r.String("game_version");
    if (out.appVersion != format.appVersion)
        r.Fail("game_version",
               fmt::format("the replay was made by {} {} and plays back only there; this is {} {}",
                           format.appName, out.appVersion, format.appName, format.appVersion));
    out.assetsHash = r.String("assets");
    if (out.assetsHash != assetsHash)
        r.Fail("assets", fmt::format("the replay was recorded with other assets ({}; these are "
                                     "{}) and would play another game",
                                     out.assetsHash, assetsHash));
    if (!doc["seed"].is_number_unsigned())
        r.Fail("seed", "expected a whole number of 0 or more");
    out.seed = doc["seed"].get<std::uint64_t>();
    if (readAppFields)
        readAppFields(doc, r);
    if (doc.contains("start_save")) {
        if (!doc["start_save"].is_object())
            r.Fail("start_save", "expected the save file the run started from");
        out.startSave = doc["start_save"];
    }
    for (float step : r.FloatArray("steps")) {
        if (!(step >= 0.0f && step < 10.0f))
            r.Fail("steps", fmt::format("a frame step of {} s is out of range", step));
        out.steps.push_back(step);
    }
    const auto events = r.Array("events");
    std::int64_t previous = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const JsonReader& e = events[i];
        ReplayRecord::Event ev;
        ev.frame = e.Int("frame");
        if (ev.frame < previous || ev.frame > static_cast<std::int64_t>(out.steps.size()))
            e.Fail("frame", "frames must rise and lie within the run");
        previous = ev.frame;
        const std::string kind = e.String("kind");
        const auto* found = std::find_if(std::begin(kKinds), std::end(kKinds),
                                         [&](const KindName& k) { return kind == k.name; });
        if (found == std::end(kKinds))
            e.Fail("kind", "unknown input event \"" + kind + "\"");
        ev.event.kind = found->kind;
        switch (ev.event.kind) {
            case Kind::KeyDown:
            case Kind::KeyUp:
                ev.event.key =
                    static_cast<KeyCode>(e.IntIn("key", 1, static_cast<int>(KeyCode::Count) - 1));
                break;
            case Kind::Text:
                ev.event.text = e.String("text");
                break;
            case Kind::Screen:
                ev.event.position = {e.FloatIn("x", 1.0f, 16384.0f),
                                     e.FloatIn("y", 1.0f, 16384.0f)};
                break;
            case Kind::Cancel:
                ev.event.finger = e.IntIn("finger", 0, 64);
                break;
            default:
                ev.event.finger = e.IntIn("finger", 0, 64);
                ev.event.position = {e.Float("x"), e.Float("y")};
        }
        out.events.push_back(std::move(ev));
    }
    return out;
}

}  // namespace engine
