#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "corvane/systems/analytics/AnalyticsEvent.h"
#include "engine/core/Component.h"

namespace corvane {

// The analytics service object. Reported events are buffered and, on SendEventsBuffer,
// appended to the local sink: one JSON line per event (name, parameters in order, time)
// in analytics/appmetrica.jsonl under the data directory. The lines are written into a
// kept buffer, so reporting makes no allocation once it has grown. The sink is capped: a
// send that would take it past maxSinkBytes first moves it to appmetrica.1.jsonl (over the
// one before), so the newest events stay and the folder holds at most twice the cap.
class AppMetrica : public engine::Component {
  public:
    static constexpr const char* SinkFileName = "analytics/appmetrica.jsonl";
    static constexpr const char* OlderSinkFileName = "analytics/appmetrica.1.jsonl";
    // About 1100 levels of events in each of the two files.
    static constexpr std::size_t DefaultMaxSinkBytes = 1024 * 1024;

    // Configured; the largest the sink file grows to before it is moved aside. A single
    // send larger than this still goes whole into a new file.
    std::size_t maxSinkBytes = DefaultMaxSinkBytes;

    // From the "AppMetrica" configuration; the key is kept, never logged or written.
    void Configure(std::string apiKey) { this->apiKey = std::move(apiKey); }
    bool HasApiKey() const { return !apiKey.empty(); }

    // Finds the sink and makes room for a level's events before the first is reported.
    void Awake() override;

    void ReportEvent(std::string_view name, const AnalyticsParameters& parameters);
    void SendEventsBuffer();

    // Empty when the app has no data directory; events are then only counted.
    static std::filesystem::path SinkFile();
    std::size_t SentCount() const { return sent; }

  private:
    // The sink's path for the current app, remade only when the data directory changes.
    const std::string& SinkPath();

    std::string apiKey;
    std::string pending;  // the buffered lines, each ending in a newline
    std::size_t pendingCount = 0;
    std::string sinkDir;
    std::string sinkPath;
    std::string sinkFolder;  // the folder the sink file goes in
    std::string olderSinkPath;
    std::size_t sent = 0;
    bool reportedFailure = false;
};

}  // namespace corvane
