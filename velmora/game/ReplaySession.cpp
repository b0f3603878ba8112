#include "velmora/game/ReplaySession.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "corvane/systems/debug/DebugConsole.h"
#include "corvane/systems/save/SaveManager.h"
#include "engine/app/App.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/WindowedRun.h"
#include "velmora/game/LaunchOptions.h"
#include "velmora/levels/LevelRun.h"

namespace velmora {

ReplaySession* ReplaySession::current_ = nullptr;

std::vector<int> LevelNumbers(const nlohmann::json& levels) {
    std::vector<int> out;
    if (levels.is_array())
        for (const auto& l : levels)
            if (l.is_object() && l.contains("level"))
                if (const auto level = engine::IntValue(l["level"]))
                    out.push_back(*level);
    return out;
}

std::optional<Replay> ReplaySession::Prepare(LaunchOptions& o,
                                             const std::filesystem::path& assetsDir) {
    if (o.replayPath.empty())
        return std::nullopt;
    Replay r = ReplayFile::Read(o.replayPath, ReplayFile::AssetsHash(assetsDir));
    o.seed = r.seed;
    o.level = r.level;
    o.race = r.race;
    o.autoplay = r.autoplay;
    o.autoplayStyle = r.autoplayStyle;
    o.levels = r.levels;
    o.maxSeconds = r.maxSeconds;
    return r;
}

namespace {
// The save file's text parsed; none when it is missing, unreadable or no JSON object.
std::optional<nlohmann::json> ParsedSave(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in)
        return std::nullopt;
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return std::nullopt;
    return doc;
}
}  // namespace

std::optional<nlohmann::json> ReplaySession::ReadStartSave(const std::filesystem::path& saveDir) {
    if (saveDir.empty())
        return std::nullopt;
    return ParsedSave(saveDir / corvane::SaveManager::FileName);
}

void ReplaySession::PlaceStartSave(const Replay& playback, const std::filesystem::path& saveDir) {
    const std::filesystem::path file = saveDir / corvane::SaveManager::FileName;
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        if (playback.startSave && ParsedSave(file) == playback.startSave)
            return;
        throw engine::DataError(
            file.string(), "",
            playback.startSave
                ? "holds another save than the one the replay starts from; leave --save-dir "
                  "out to play it in a scratch folder, or name an empty folder"
                : "holds a save, and the replay starts from none; leave --save-dir out to "
                  "play it in a scratch folder, or name an empty folder");
    }
    if (!playback.startSave)
        return;
    std::filesystem::create_directories(saveDir, ec);
    std::ofstream out(file, std::ios::trunc);
    out << playback.startSave->dump(2) << "\n";
    out.flush();
    if (!out)
        throw engine::DataError(file.string(), "", "cannot write the replay's starting save there");
}

ReplaySession::ReplaySession(engine::App& app, const LaunchOptions& o,
                             const std::filesystem::path& assetsDir, std::optional<Replay> playback,
                             std::optional<nlohmann::json> startSave)
    : app_(app),
      assetsDir_(assetsDir),
      recordPath_(o.recordPath),
      replayPath_(o.replayPath),
      playback_(std::move(playback)) {
    header_.appVersion = ReplayFile::GameVersion();
    // A playback already hashed the assets to check them; a recording hashes them as the
    // run starts, before anything could change them.
    if (playback_)
        header_.assetsHash = playback_->assetsHash;
    else if (!recordPath_.empty())
        (void)AssetsHash();
    header_.seed = o.seed;
    header_.level = o.level;
    header_.race = o.race;
    header_.autoplay = o.autoplay;
    header_.autoplayStyle = o.autoplayStyle;
    header_.levels = o.levels;
    header_.maxSeconds = o.maxSeconds;
    header_.startSave = playback_ ? playback_->startSave : std::move(startSave);
    if (auto* input = app.GetSystem<engine::InputSystem>()) {
        input->externalTap = [this](const engine::InputSystem::ExternalEvent& e) {
            // Fed before the next frame, whose index is the number of frames so far.
            events_.push_back({app_.Frames(), e});
        };
    }
    frameEnded_ = app.frameEnded.Connect(engine::ListenerLife{},
                                         [this] { steps_.Add(app_.LastFrameStep()); });
    corvane::DebugConsole::AddAction("Save Replay", [] {
        if (ReplaySession* s = Current()) {
            try {
                const auto file = s->SaveToDataDirectory(LevelRun::Levels());
                engine::Log::Info("replay saved to {}", file.string());
            } catch (const engine::DataError& e) {
                engine::Log::Error("{}", e.what());
            }
        }
    });
    current_ = this;
}

ReplaySession::~ReplaySession() {
    if (auto* input = app_.GetSystem<engine::InputSystem>())
        input->externalTap = nullptr;
    if (current_ == this)
        current_ = nullptr;
}

// Needs a playback. Sets the step of the given frame and applies the events due before it, so the
// caller must tick the frame afterwards. A false return means the recording is over: with 3 steps,
// frames 0 to 2 return true and frame 3 returns false, and events marked 3 are not applied.
bool ReplaySession::FeedFrame(std::int64_t frame, float& step) {
    const Replay& r = *playback_;
    if (frame < 0 || frame >= static_cast<std::int64_t>(r.steps.size()))
        return false;
    step = r.steps[static_cast<std::size_t>(frame)];
    if (auto* input = app_.GetSystem<engine::InputSystem>())
        while (nextEvent_ < r.events.size() && r.events[nextEvent_].frame <= frame)
            input->ApplyExternal(r.events[nextEvent_++].event);
    return true;
}

void ReplaySession::RunHeadless() {
    if (!playback_)
        return;
    float step = 0.0f;
    // The frame index is read from the app on each pass, and a quit asked for by the game ends
    // playback before the recorded steps run out.
    while (!app_.QuitRequested() && FeedFrame(app_.Frames(), step))
        app_.Tick(step);
}

void ReplaySession::Configure(engine::WindowedRunOptions& w) {
    if (!playback_)
        return;
    w.maxSeconds.reset();  // the recorded frames say when it ends
    // The game's screen as recorded, so the picture fills the window.
    for (const Replay::Event& e : playback_->events) {
        if (e.frame > 0)
            break;
        if (e.event.kind == engine::InputSystem::ExternalEvent::Kind::Screen) {
            w.window.width = static_cast<int>(e.event.position.x);
            w.window.height = static_cast<int>(e.event.position.y);
        }
    }
    // The window run calls back into this session, so the session has to outlive it.
    w.frameSource = [this](std::int64_t frame, float& step) { return FeedFrame(frame, step); };
}

// Hashes the folder on the first call and keeps the result in the header; later calls cost nothing
// and do not see files changed since.
const std::string& ReplaySession::AssetsHash() const {
    if (header_.assetsHash.empty())
        header_.assetsHash = ReplayFile::AssetsHash(assetsDir_);
    return header_.assetsHash;
}

Replay ReplaySession::Recorded(const nlohmann::json& levels) const {
    (void)AssetsHash();
    Replay r = header_;
    r.levelsPlayed = LevelNumbers(levels);
    r.steps = steps_.Expand();
    r.events = events_;
    if (playback_) {  // a replay saved again is the recording it played
        r.steps = playback_->steps;
        r.events = playback_->events;
    }
    return r;
}

// Returns 1 if a playback went through other levels than its recording, otherwise 0. The recording
// is written in either case, and a failed write throws.
int ReplaySession::Finish(const nlohmann::json& levels) {
    int status = 0;
    if (playback_ && LevelNumbers(levels) != playback_->levelsPlayed) {
        engine::Log::Error("{}: the replay played levels {} but the recording played {}",
                           replayPath_, fmt::join(LevelNumbers(levels), ","),
                           fmt::join(playback_->levelsPlayed, ","));
        status = 1;
    }
    if (!recordPath_.empty())
        ReplayFile::Write(recordPath_, Recorded(levels));
    return status;
}

std::filesystem::path ReplaySession::SaveToDataDirectory(const nlohmann::json& levels) {
    const std::filesystem::path dir = app_.Config().saveDir / "replays";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    const auto file = dir / fmt::format("replay-{}-frame{}.json", stamp, steps_.Frames());
    ReplayFile::Write(file, Recorded(levels));
    return file;
}

}  // namespace velmora
