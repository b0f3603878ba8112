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
// kept buffer, so reporting makes no allocation once it has grown.
class AppMetrica : public engine::Component {
  public:
    static constexpr const char* SinkFileName = "analytics/appmetrica.jsonl";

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
    std::size_t sent = 0;
    bool reportedFailure = false;
};

}  // namespace corvane
