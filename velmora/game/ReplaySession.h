#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Connection.h"
#include "velmora/game/Replay.h"
#include "velmora/game/StepLog.h"

namespace engine {
class App;
struct WindowedRunOptions;
}  // namespace engine

namespace velmora {

struct LaunchOptions;

// A run's replay: every run records itself (so the debug console can save it at any
// time and --record writes it at the end), and with --replay a run plays back a file's
// frames and input instead of the window's.
class ReplaySession {
  public:
    // With --replay: reads the file (DataError on any fault) and makes the run's options
    // those of the recorded run.
    static std::optional<Replay> Prepare(LaunchOptions& options,
                                         const std::filesystem::path& assetsDir);
    // The save file of saveDir as a run about to start there finds it; none when there is
    // no file or the game could not read it (it would start from defaults).
    static std::optional<nlohmann::json> ReadStartSave(const std::filesystem::path& saveDir);
    // Puts the playback's starting save into saveDir before the run. A folder that already
    // holds another save is left as it is: DataError naming its file.
    static void PlaceStartSave(const Replay& playback, const std::filesystem::path& saveDir);

    // startSave: what ReadStartSave found before the app started, for the recording.
    ReplaySession(engine::App& app, const LaunchOptions& options,
                  const std::filesystem::path& assetsDir, std::optional<Replay> playback,
                  std::optional<nlohmann::json> startSave = std::nullopt);
    ~ReplaySession();
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    static ReplaySession* Current() { return current_; }
    bool Playing() const { return playback_.has_value(); }

    // Headless playback of every recorded frame (or until the game quits).
    void RunHeadless();
    // Windowed playback: the window's frames take their steps and input from the file.
    void Configure(engine::WindowedRunOptions& windowed);

    // The run so far as a replay.
    Replay Recorded(const nlohmann::json& levels) const;
    // After the run: writes --record, and for a playback says when it went another way
    // than the recording. Returns the exit status (0, or 1 on a fault).
    int Finish(const nlohmann::json& levels);
    // The debug console's "Save Replay": into the data directory; returns the file.
    std::filesystem::path SaveToDataDirectory(const nlohmann::json& levels);

  private:
    bool FeedFrame(std::int64_t frame, float& step);
    // Hashing the assets reads every file: done only for a run that writes a replay.
    const std::string& AssetsHash() const;

    engine::App& app_;
    std::filesystem::path assetsDir_;
    std::string recordPath_;
    std::string replayPath_;
    mutable Replay header_;
    std::optional<Replay> playback_;
    std::size_t nextEvent_ = 0;
    StepLog steps_;
    std::vector<Replay::Event> events_;
    engine::Connection frameEnded_;  // logs each frame's step while the session lives
    static ReplaySession* current_;
};

// The "levels" list of a report as level numbers.
std::vector<int> LevelNumbers(const nlohmann::json& levels);

}  // namespace velmora
