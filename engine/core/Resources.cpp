#include "engine/core/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/AppIdentity.h"

namespace engine {

std::filesystem::path Resources::root_;
bool Resources::rootSet_ = false;

std::filesystem::path Resources::AssetsDirFor(const std::filesystem::path& executable,
                                              const std::string& shareDirName,
                                              const std::filesystem::path& builtFrom) {
    if (!executable.empty() && !shareDirName.empty()) {
        const std::filesystem::path installed =
            executable.parent_path().parent_path() / "share" / shareDirName;
        std::error_code ec;
        // An installed tree holds both folders; a build tree's bin/ has no share/ beside it.
        if (std::filesystem::is_directory(installed / "levels", ec) &&
            std::filesystem::is_directory(installed / "Resources", ec))
            return installed;
    }
    return builtFrom;
}

std::filesystem::path Resources::DefaultAssetsDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const AppIdentity& identity = AppIdentity::Current();
    return AssetsDirFor(ec ? std::filesystem::path() : exe, identity.shareDirName,
                        identity.builtAssetsDir);
}

std::filesystem::path Resources::AssetsRoot() {
    return rootSet_ ? root_ : DefaultAssetsDir();
}
std::map<std::string, nlohmann::json> Resources::cache_;

void Resources::SetAssetsRoot(const std::filesystem::path& assetsDir) {
    root_ = assetsDir;
    rootSet_ = true;
    cache_.clear();
}

std::filesystem::path Resources::FileFor(const std::string& resourcePath) {
    return AssetsRoot() / "Resources" / (resourcePath + ".json");
}

bool Resources::Exists(const std::string& resourcePath) {
    return std::filesystem::is_regular_file(FileFor(resourcePath));
}

namespace {

// Where the parser is, as a dotted field ("platforms[2].size"), kept up to date from the
// parser's events so that an error the parser raises can name the field it stopped in.
class ParsePosition {
  public:
    bool OnEvent(nlohmann::json::parse_event_t event, const nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        switch (event) {
            case E::object_start:
                EnterValue();
                frames_.push_back({false, "", -1});
                break;
            case E::array_start:
                EnterValue();
                frames_.push_back({true, "", -1});
                break;
            case E::object_end:
            case E::array_end:
                if (!frames_.empty())
                    frames_.pop_back();
                break;
            case E::key:
                if (!frames_.empty() && parsed.is_string())
                    frames_.back().key = parsed.get<std::string>();
                break;
            case E::value:
                EnterValue();
                break;
        }
        return true;
    }

    // The field being read when parsing stopped: in a list, the element after the last
    // one completed.
    std::string Field() const {
        std::string path;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            if (f.array) {
                const long index = f.index + (i + 1 == frames_.size() ? 1 : 0);
                path += "[" + std::to_string(index) + "]";
            } else if (!f.key.empty()) {
                path += (path.empty() ? "" : ".") + f.key;
            }
        }
        return path;
    }

  private:
    struct Frame {
        bool array;
        std::string key;
        long index;
    };
    void EnterValue() {
        if (!frames_.empty() && frames_.back().array)
            ++frames_.back().index;
    }
    std::vector<Frame> frames_;
};

}  // namespace

nlohmann::json Resources::ReadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw DataError(file.string(), "", "cannot be opened");
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    // Good files (nearly all) take the plain parser, which is the faster; only a bad
    // one is parsed again, tracking where it was, for the message.
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
    }
    ParsePosition position;
    try {
        return nlohmann::json::parse(
            text, [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
                return position.OnEvent(event, parsed);
            });
    } catch (const nlohmann::json::exception& e) {
        // Any parser error (bad syntax, bad UTF-8, a number beyond the double range) is a
        // bad data file like any other.
        std::string why = e.what();
        // nlohmann prefixes "[json.exception.parse_error.101] parse error at line ..."
        if (auto p = why.find("] "); p != std::string::npos)
            why = why.substr(p + 2);
        throw DataError(file.string(), position.Field(), "is not valid JSON (" + why + ")");
    }
}

const nlohmann::json& Resources::Load(const std::string& resourcePath) {
    auto it = cache_.find(resourcePath);
    if (it != cache_.end())
        return it->second;
    const auto file = FileFor(resourcePath);
    if (!std::filesystem::is_regular_file(file))
        throw DataError(file.string(), "", "is missing (resource \"" + resourcePath + "\")");
    return cache_.emplace(resourcePath, ReadJsonFile(file)).first->second;
}

JsonReader Resources::Reader(const std::string& resourcePath) {
    return JsonReader(Load(resourcePath), FileFor(resourcePath).string());
}

std::vector<std::string> Resources::LoadAll(const std::string& folder) {
    std::vector<std::string> paths;
    const auto dir = AssetsRoot() / "Resources" / folder;
    if (!std::filesystem::is_directory(dir))
        return paths;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        paths.push_back(folder + "/" + entry.path().stem().string());
    }
    std::sort(paths.begin(), paths.end());
    for (const auto& p : paths)
        Load(p);
    return paths;
}

}  // namespace engine
