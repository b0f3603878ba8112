#pragma once

#include <memory>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

namespace engine {

// The app's one logger; writes to stderr so that stdout stays free for reports.
class Log {
  public:
    static spdlog::logger& Get();
    // The logger goes by the installed AppIdentity's log name; renaming keeps its sinks
    // and level.
    static void SetName(const std::string& name);
    static void SetLevel(spdlog::level::level_enum level) { Get().set_level(level); }

    template <class... A>
    static void Debug(spdlog::format_string_t<A...> f, A&&... a) {
        Get().debug(f, std::forward<A>(a)...);
    }
    template <class... A>
    static void Info(spdlog::format_string_t<A...> f, A&&... a) {
        Get().info(f, std::forward<A>(a)...);
    }
    template <class... A>
    static void Warn(spdlog::format_string_t<A...> f, A&&... a) {
        Get().warn(f, std::forward<A>(a)...);
    }
    template <class... A>
    static void Error(spdlog::format_string_t<A...> f, A&&... a) {
        Get().error(f, std::forward<A>(a)...);
    }
};

// Collects the log lines written while it lives; for tests.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    bool Contains(const std::string& text) const;
    std::size_t CountContaining(const std::string& text) const;

  private:
    std::shared_ptr<spdlog::sinks::sink> sink_;
    spdlog::level::level_enum previousLevel_;
};

}  // namespace engine
