#include "engine/core/Log.h"

#include <algorithm>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include "engine/core/AppIdentity.h"

namespace engine {

namespace {
std::shared_ptr<spdlog::logger>& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto l = std::make_shared<spdlog::logger>(AppIdentity::Current().logName, sink);
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        l->set_level(spdlog::level::info);
        return l;
    }();
    return logger;
}
}  // namespace

spdlog::logger& Log::Get() {
    return *Logger();
}

void Log::SetName(const std::string& name) {
    auto& logger = Logger();
    if (logger->name() == name)
        return;
    // A logger's name is fixed: a new one takes over the sinks, which keep their patterns.
    auto renamed =
        std::make_shared<spdlog::logger>(name, logger->sinks().begin(), logger->sinks().end());
    renamed->set_level(logger->level());
    logger = std::move(renamed);
}

// Keeps the newest 4096 lines; older ones are overwritten. With the logger at info, console sinks
// are raised to info before the logger drops to debug, so debug lines reach just the buffer.
LogCapture::LogCapture()
    : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(4096)),
      previousLevel_(Log::Get().level()) {
    sink_->set_pattern("%v");
    // The console keeps its level; only the capture sees debug lines.
    for (auto& s : Log::Get().sinks())
        if (s->level() < previousLevel_)
            s->set_level(previousLevel_);
    Log::Get().sinks().push_back(sink_);
    Log::Get().set_level(spdlog::level::debug);
}

LogCapture::~LogCapture() {
    auto& sinks = Log::Get().sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    Log::Get().set_level(previousLevel_);
}

std::vector<std::string> LogCapture::Lines() const {
    return std::static_pointer_cast<spdlog::sinks::ringbuffer_sink_mt>(sink_)->last_formatted();
}

bool LogCapture::Contains(const std::string& text) const {
    return CountContaining(text) > 0;
}

// Counts lines, not occurrences: a line holding the text twice counts once.
std::size_t LogCapture::CountContaining(const std::string& text) const {
    auto lines = Lines();
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(),
                      [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

}  // namespace engine
