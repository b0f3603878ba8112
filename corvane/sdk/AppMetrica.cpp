#include "corvane/sdk/AppMetrica.h"

#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/core/Log.h"

namespace corvane {

std::filesystem::path AppMetrica::SinkFile() {
    const engine::App* app = engine::App::Current();
    if (!app || app->Config().saveDir.empty())
        return {};
    return app->Config().saveDir / SinkFileName;
}

void AppMetrica::ReportEvent(const std::string& name, const AnalyticsParameters& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters)
        std::visit([&, &key = key](const auto& v) { params[key] = v; }, value);
    const double time =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    nlohmann::ordered_json line;
    line["event"] = name;
    line["parameters"] = std::move(params);
    line["time"] = time;
    buffer.push_back(line.dump());
}

void AppMetrica::SendEventsBuffer() {
    const auto file = SinkFile();
    if (!file.empty() && !buffer.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream out(file, std::ios::app | std::ios::binary);
        for (const auto& l : buffer)
            out << l << '\n';
        out.flush();
        if (!out && !reportedFailure) {
            reportedFailure = true;
            engine::Log::Error("Cannot write analytics events to {}", file.string());
        }
    }
    sent += buffer.size();
    buffer.clear();
}

}  // namespace corvane
