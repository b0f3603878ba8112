#include "corvane/sdk/AppMetrica.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "corvane/utilities/JsonText.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/platform/Platform.h"

namespace corvane {

namespace {

// JSON holds only valid UTF-8, and one bad name must not stop the line: bad bytes become
// U+FFFD, the rule the save store follows too.
void AppendText(std::string& out, std::string_view text) {
    if (engine::IsValidUtf8(text))
        json_text::AppendString(out, text);
    else
        json_text::AppendString(out, engine::ValidUtf8(text));
}

void AppendValue(std::string& out, const AnalyticsValue& value) {
    std::visit(
        [&out](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool>)
                out += v ? "true" : "false";
            else if constexpr (std::is_same_v<V, std::string>)
                AppendText(out, v);
            else
                json_text::AppendNumber(out, v);
        },
        value);
}

// Makes the folder and its missing parents, as create_directories does, but in place in
// the kept path, without building path objects.
void MakeFolders(std::string& folder) {
    for (std::size_t i = 1; i <= folder.size(); ++i) {
        if (i < folder.size() && folder[i] != '/')
            continue;
        const char kept = folder[i];
        folder[i] = '\0';
        ::mkdir(folder.c_str(), 0777);
        folder[i] = kept;
    }
}

// Room for the lines of a few events between sends; it grows if more come.
constexpr std::size_t kPendingRoom = 4096;

}  // namespace

void AppMetrica::Awake() {
    pending.reserve(kPendingRoom);
    SinkPath();
}

std::filesystem::path AppMetrica::SinkFile() {
    const engine::App* app = engine::App::Current();
    if (!app || app->Config().saveDir.empty())
        return {};
    return app->Config().saveDir / SinkFileName;
}

void AppMetrica::ReportEvent(std::string_view name, const AnalyticsParameters& parameters) {
    const double time =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // One compact JSON object per line: name, parameters in order, time. A key given twice
    // keeps its first place and its last value.
    std::string& out = pending;
    out += "{\"event\":";
    AppendText(out, name);
    out += ",\"parameters\":{";
    bool first = true;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::string& key = parameters[i].first;
        bool seen = false;
        for (std::size_t j = 0; j < i && !seen; ++j)
            seen = parameters[j].first == key;
        if (seen)
            continue;
        const AnalyticsValue* value = &parameters[i].second;
        for (std::size_t j = i + 1; j < parameters.size(); ++j)
            if (parameters[j].first == key)
                value = &parameters[j].second;
        if (!first)
            out += ',';
        first = false;
        AppendText(out, key);
        out += ':';
        AppendValue(out, *value);
    }
    out += "},\"time\":";
    json_text::AppendNumber(out, time);
    out += "}\n";
    ++pendingCount;
}

const std::string& AppMetrica::SinkPath() {
    const engine::App* app = engine::App::Current();
    if (!app || app->Config().saveDir.empty()) {
        sinkDir.clear();
        sinkPath.clear();
        sinkFolder.clear();
        olderSinkPath.clear();
    } else if (sinkPath.empty() || sinkDir != app->Config().saveDir.native()) {
        sinkDir = app->Config().saveDir.native();
        const std::filesystem::path path = app->Config().saveDir / SinkFileName;
        sinkPath = path.native();
        sinkFolder = path.parent_path().native();
        olderSinkPath = (app->Config().saveDir / OlderSinkFileName).native();
    }
    return sinkPath;
}

void AppMetrica::SendEventsBuffer() {
    const std::string& file = SinkPath();
    if (!file.empty() && pendingCount > 0) {
        const auto openSink = [&file] {
            return ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        };
        int fd = openSink();
        if (fd < 0 && errno == ENOENT) {
            // The analytics folder is made by the first send that needs it.
            MakeFolders(sinkFolder);
            fd = openSink();
        }
        // Full: the file becomes the older one and the lines start a new one.
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0 &&
            static_cast<std::size_t>(st.st_size) + pending.size() > maxSinkBytes) {
            ::close(fd);
            fd = ::rename(file.c_str(), olderSinkPath.c_str()) == 0 ? openSink() : -1;
        }
        bool ok = fd >= 0;
        std::size_t written = 0;
        while (ok && written < pending.size()) {
            const ssize_t n = ::write(fd, pending.data() + written, pending.size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            ok = n > 0;
            if (ok)
                written += static_cast<std::size_t>(n);
        }
        if (fd >= 0)
            ok = ::close(fd) == 0 && ok;
        if (ok)
            engine::platform::FlushStorage();
        if (!ok && !reportedFailure) {
            reportedFailure = true;
            engine::Log::Error("Cannot write analytics events to {}", file);
        }
    }
    sent += pendingCount;
    pendingCount = 0;
    pending.clear();
}

}  // namespace corvane
